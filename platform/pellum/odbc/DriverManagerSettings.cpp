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

std::wstring fromListing(const SQLCHAR* bytes) {
  std::wstring text;
  if (!decodeUtf8(reinterpret_cast<const char*>(bytes), text)) return std::wstring();
  return text;
}

// The installed drivers with the library files their "Driver" attribute names.
std::vector<Listed> installedDrivers(const Handle& environment) {
  std::vector<Listed> drivers;
  SQLCHAR name[512];
  SQLCHAR attributes[8192];
  SQLSMALLINT nameLength = 0, attributesLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST; SQL_SUCCEEDED(
           SQLDrivers(environment.get(), direction, name, SQLSMALLINT(sizeof name), &nameLength,
                      attributes, SQLSMALLINT(sizeof attributes), &attributesLength));
       direction = SQL_FETCH_NEXT) {
    Listed driver{fromListing(name), std::wstring()};
    // "key=value" texts, each ended by a NUL, the list by another.
    for (const char* pair = reinterpret_cast<const char*>(attributes); *pair;
         pair += std::strlen(pair) + 1) {
      const std::wstring attribute = fromListing(reinterpret_cast<const SQLCHAR*>(pair));
      const std::size_t equals = attribute.find(L'=');
      if (equals != std::wstring::npos && sameKey(attribute.substr(0, equals), L"Driver"))
        driver.target = attribute.substr(equals + 1);
    }
    drivers.push_back(std::move(driver));
  }
  return drivers;
}

std::vector<Listed> definedDataSources(const Handle& environment) {
  std::vector<Listed> sources;
  SQLCHAR name[512];
  SQLCHAR driver[512];
  SQLSMALLINT nameLength = 0, driverLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST; SQL_SUCCEEDED(
           SQLDataSources(environment.get(), direction, name, SQLSMALLINT(sizeof name), &nameLength,
                          driver, SQLSMALLINT(sizeof driver), &driverLength));
       direction = SQL_FETCH_NEXT)
    sources.push_back({fromListing(name), fromListing(driver)});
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
