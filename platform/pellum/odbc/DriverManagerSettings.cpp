#include "platform/pellum/odbc/DriverManagerSettings.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/odbc/ConnectionText.h"

#include <cstring>
#include <optional>

namespace Vexaro::Odbc {
namespace {

// One entry of the driver manager's lists: a driver and its library file,
// or a data source and its driver.
struct Listed {
  std::wstring name;
  std::wstring target;
};

std::wstring fromListing(const char* bytes) {
  std::wstring text;
  if (!decodeUtf8(bytes, text)) return std::wstring();
  return text;
}

// The entries of one of the driver manager's lists (SQLDrivers,
// SQLDataSources, called as list(direction, name, nameSize, detail,
// detailSize)): each name with its detail, NUL-ended texts one after the
// other, the last followed by another NUL (the buffers' last bytes stay
// NUL, so a cut text ends too).
template <typename List>
std::vector<std::pair<std::wstring, std::string>> listing(List list) {
  std::vector<std::pair<std::wstring, std::string>> entries;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    std::string name(512, '\0'), detail(8192, '\0');
    if (!SQL_SUCCEEDED(list(direction, reinterpret_cast<SQLCHAR*>(name.data()),
                            SQLSMALLINT(name.size() - 1), reinterpret_cast<SQLCHAR*>(detail.data()),
                            SQLSMALLINT(detail.size() - 2))))
      return entries;
    entries.emplace_back(fromListing(name.c_str()), std::move(detail));
  }
}

// The installed drivers with the library files their "Driver" attribute names.
std::vector<Listed> installedDrivers(const Handle& environment) {
  std::vector<Listed> drivers;
  SQLSMALLINT nameLength = 0, detailLength = 0;
  const auto list = [&](SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT nameSize,
                        SQLCHAR* detail, SQLSMALLINT detailSize) {
    return SQLDrivers(environment.get(), direction, name, nameSize, &nameLength, detail, detailSize,
                      &detailLength);
  };
  for (const auto& [name, attributes] : listing(list)) {
    Listed driver{name, std::wstring()};
    for (const char* pair = attributes.c_str(); *pair; pair += std::strlen(pair) + 1) {
      const std::wstring attribute = fromListing(pair);
      const std::size_t equals = attribute.find(L'=');
      if (equals != std::wstring::npos && sameKey(attribute.substr(0, equals), L"Driver"))
        driver.target = attribute.substr(equals + 1);
    }
    drivers.push_back(std::move(driver));
  }
  return drivers;
}

// The defined data sources with their drivers.
std::vector<Listed> definedDataSources(const Handle& environment) {
  std::vector<Listed> sources;
  SQLSMALLINT nameLength = 0, detailLength = 0;
  const auto list = [&](SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT nameSize,
                        SQLCHAR* detail, SQLSMALLINT detailSize) {
    return SQLDataSources(environment.get(), direction, name, nameSize, &nameLength, detail,
                          detailSize, &detailLength);
  };
  for (const auto& [name, driver] : listing(list))
    sources.push_back({name, fromListing(driver.c_str())});
  return sources;
}

std::optional<std::wstring> targetOf(const std::vector<Listed>& listed, const std::wstring& name) {
  for (const Listed& entry : listed)
    if (sameKey(entry.name, name)) return entry.target;
  return std::nullopt;
}

// The library of an installed driver; a data source's driver may also be
// written as a library's file in the machine's settings.
std::wstring libraryOf(const std::vector<Listed>& drivers, const std::wstring& driver) {
  return targetOf(drivers, driver).value_or(driver);
}

}  // namespace

std::vector<std::wstring> reachedDriverLibraries(const Handle& environment,
                                                 const std::wstring& text) {
  std::vector<std::wstring> drivers, sources;
  for (const Attribute& attribute : odbcAttributes(text)) {
    if (sameKey(attribute.key, L"FILEDSN"))
      throw Exception(
          "The connection may not set FILEDSN: the driver manager would read settings from a "
          "file, which may load code.",
          InvalidData);
    if (sameKey(attribute.key, L"SAVEFILE"))
      throw Exception(
          "The connection may not set SAVEFILE: the driver manager would write the connection "
          "to a file.",
          InvalidData);
    if (sameKey(attribute.key, L"DRIVER")) drivers.push_back(attribute.value);
    if (sameKey(attribute.key, L"DSN")) sources.push_back(attribute.value);
  }
  for (const std::wstring& driver : drivers)
    if (driver.find(L'/') != std::wstring::npos)
      throw Exception(
          "The connection's DRIVER may not name a file: the driver manager would load it; name "
          "an installed driver.",
          InvalidData);

  const std::vector<Listed> installed = installedDrivers(environment);
  std::vector<std::wstring> libraries;
  for (const std::wstring& driver : drivers) {
    const std::optional<std::wstring> library = targetOf(installed, driver);
    if (!library)
      throw Exception("The ODBC driver " + quoted(driver) + " is not installed.", DatabaseFailure);
    libraries.push_back(*library);
  }
  const std::vector<Listed> defined = definedDataSources(environment);
  if (drivers.empty() && sources.empty()) {
    const std::optional<std::wstring> driver = targetOf(defined, L"DEFAULT");
    if (!driver) throw Exception("No default ODBC data source is defined.", DatabaseFailure);
    return {libraryOf(installed, *driver)};
  }
  for (const std::wstring& source : sources) {
    const std::optional<std::wstring> driver = targetOf(defined, source);
    if (!driver)
      throw Exception("The ODBC data source " + quoted(source) + " is not defined.",
                      DatabaseFailure);
    libraries.push_back(libraryOf(installed, *driver));
  }
  return libraries;
}

}  // namespace Vexaro::Odbc
