/*
 * Stateless helpers that turn engine values into text and back, and do small file work for the
 * engine. Wide text is converted to UTF-8 on its way into files and JSON, and decoded again by
 * wideText and objectTypeText. Times come from two clocks: a steady one for durations and a
 * calendar one for the stamps in run ids.
 */
#include "dagkelvo/engine/SharedTextOperations.h"

#include "dagkelvo/engine/WorkflowExceptions.h"
#include "platform/os/Clock.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/Utf8.h"

#include <boost/filesystem/operations.hpp>
#include <cpprest/json.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string_view>
#include <utility>

namespace DAG::Kelvo {

bool writeTextFile(const Vexaro::WString& path, const Vexaro::WString& text) {
  if (path.empty()) return true;
  std::ofstream file(Vexaro::pathBytes(path), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const std::string bytes = Vexaro::toUtf8(text);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the state is tested afterwards; a full disk may show up
  // only here.
  file.close();
  return !file.fail();
}

std::int64_t steadyNanoseconds() {
  return static_cast<std::int64_t>(platform::os::highResolutionCounter());
}

std::int64_t millisecondsSince(std::int64_t start) {
  // Integer division drops the remainder: 1999999 ns counts as 1 ms.
  return (steadyNanoseconds() - start) / 1000000;
}

Vexaro::WString makeTimeStamp() {
  const std::int64_t micros = platform::os::calendarMicroseconds();
  std::int64_t seconds = micros / 1000000;
  std::int64_t fraction = micros % 1000000;
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder. For -1
  // microsecond, seconds is 0 and fraction -1, which become -1 and 999999: the last microsecond of
  // 1969.
  if (fraction < 0) {
    fraction += 1000000;
    --seconds;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  std::array<wchar_t, 64> text{};
  std::swprintf(text.data(), text.size(), L"%04d-%02d-%02d-%02d-%02d-%02d-%06lld",
                parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, static_cast<long long>(fraction));
  return Vexaro::WString(text.data());
}

// Without a name only one "+" separates the user from the stamp, as in "u+" followed by the stamp;
// with name "m" the id starts "u+m+".
Vexaro::WString makeRunId(const Vexaro::WString& userID, const Vexaro::WString& name) {
  Vexaro::WString id = userID + L"+";
  if (!name.empty()) id += name + L"+";
  return id + makeTimeStamp();
}

Vexaro::WString resolveModelText(const Vexaro::WString& reference, const Vexaro::WString& value) {
  boost::system::error_code error;
  // The error code overload reports false instead of throwing when the value cannot be examined as
  // a path, for instance because long model text exceeds the name limit. Such a value is returned
  // as model text.
  if (!boost::filesystem::exists(boost::filesystem::path(Vexaro::pathBytes(value)), error))
    return value;
  try {
    return Vexaro::Util::readFile(value);
  } catch (const std::exception&) {
    // The entry exists, so a read failure is reported under the reference the caller knows instead
    // of treating the path as model text.
    throw UnableToLocateReusableModel(Vexaro::toUtf8(reference).c_str());
  }
}

Vexaro::WString customHeaderText(const EngineState::TextMap& customHeaders) {
  Vexaro::WString text;
  for (const auto& [name, value] : customHeaders) text += L"@Header=" + name + L":" + value;
  return text;
}

Vexaro::WString problemTypeText(std::int32_t flags) {
  static const std::pair<std::int32_t, const wchar_t*> kProblemKinds[] = {
      {0x1, L"LP"},
      {0x2, L"QP"},
      {0x4, L"QCP"},
      {0x8, L"CVX"},
      {0x10, L"NLP"},
      {0x20, L"NSP"},
      {0x100, L"SIM_INDEPENDENT"},
      {0x200, L"SIM_CORREL"}};
  Vexaro::WString text;
  // Kinds appear in table order, and bits outside the table are ignored: 0x5 gives "LP | QCP",
  // 0x40 alone gives "NA".
  for (const auto& [bit, kind] : kProblemKinds) {
    if ((flags & bit) == 0) continue;
    if (!text.empty()) text += L" | ";
    text += kind;
  }
  return text.empty() ? Vexaro::WString(L"NA") : text;
}

Vexaro::WString fileNamePart(const Vexaro::WString& text) {
  // Both separators count on every platform: "a\b/c.json" gives "c.json", and "a/" gives ".".
  const std::size_t separator = text.find_last_of(L"/\\");
  if (separator == Vexaro::WString::npos) return text;
  if (separator + 1 == text.size()) return L".";
  return text.substr(separator + 1);
}

Vexaro::WString toLowerText(const Vexaro::WString& text) {
  Vexaro::WString lower = text;
  for (wchar_t& c : lower) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return lower;
}

web::json::value jsonText(const Vexaro::WString& text) {
  return web::json::value::string(Vexaro::toUtf8(text));
}

Vexaro::WString wideText(const std::string& utf8) {
  std::wstring text;
  if (Vexaro::decodeUtf8(utf8, text)) return text;
  // Drops whatever the failed decoding left before the bytes are taken one by one.
  text.clear();
  // The cast to unsigned keeps bytes from 0x80 up positive where char is signed: 0xE9 becomes
  // character 0xE9, not a negative value.
  for (const char byte : utf8) text.push_back(static_cast<unsigned char>(byte));
  return text;
}

Vexaro::WString objectTypeText(const web::json::value& value) {
  if (value.is_object()) {
    const auto& object = value.as_object();
    const auto member = object.find(U("objectType"));
    if (member != object.end() && member->second.is_string()) {
      Vexaro::WString text;
      // A type name that is not valid UTF-8 falls through to "unknown", unlike wideText, which
      // would decode it byte by byte.
      if (Vexaro::decodeUtf8(member->second.as_string(), text)) return text;
    }
  }
  return L"unknown";
}

void removeFile(const Vexaro::WString& path) {
  boost::filesystem::remove(boost::filesystem::path(Vexaro::pathBytes(path)));
}

// The emptiness checks must come first, because front() on an empty list is undefined. Only the
// first cell decides; later cells are not looked at.
bool hasNoValueTable(const Vexaro::InlineRows& lists) {
  if (lists.empty()) return true;
  if (lists.front().empty()) return true;
  return lists.front().front().type == Vexaro::InlineCell::Empty;
}

bool isOtherLoadStatus(std::int32_t optimizeStatus) {
  switch (optimizeStatus) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 10:
    case 12:
      return false;
    default:
      return true;
  }
}

}  // namespace DAG::Kelvo
