/*
 * Turns the three kinds of list into JSON and plain text, and JSON back into lists. The public
 * functions pass to one template per direction, and overloads on the element type do the part that
 * differs: listItemJson, readListItem and appendListItemText. A new element type needs an overload
 * of each. The JSON form is meant to be read back, while the plain text has no reader here.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/FrameText.h"
#include "platform/pellum/NamedList.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <cmath>
#include <cstdio>

namespace Vexaro {

namespace {

web::json::value listItemJson(const WString& item) {
  return web::json::value::string(toUtf8(item));
}
web::json::value listItemJson(std::int32_t item) { return web::json::value::number(item); }
web::json::value listItemJson(double item) {
  // JSON has no NaN or infinity, so both are written as null. Null is read back as NaN, so an
  // infinity does not survive the round trip.
  return std::isfinite(item) ? web::json::value::number(item) : web::json::value::null();
}

void readListItem(const web::json::value& json, WString& item) {
  if (!json.is_string())
    throw Exception("A text list holds a JSON value that is no text.", InvalidData);
  if (!decodeUtf8(json.as_string(), item))
    throw Exception("A JSON text is not valid UTF-8.", InvalidData);
}
void readListItem(const web::json::value& json, std::int32_t& item) {
  // is_integer comes first because as_number throws the JSON library's own exception for a value
  // that is no number. 3000000000 is an integer but fails is_int32.
  if (!json.is_integer() || !json.as_number().is_int32())
    throw Exception("An integer list holds a JSON value that is no 32-bit integer.", InvalidData);
  item = json.as_number().to_int32();
}
void readListItem(const web::json::value& json, double& item) {
  if (json.is_null()) {
    item = std::nan("");
    return;
  }
  if (!json.is_number())
    throw Exception("A number list holds a JSON value that is no number.", InvalidData);
  // Whole numbers are accepted too and converted to double.
  item = json.as_double();
}

template <typename T>
WString writeListJson(const std::vector<T>& items) {
  std::vector<web::json::value> values;
  values.reserve(items.size());
  for (const T& item : items) values.push_back(listItemJson(item));
  WString text;
  decodeUtf8(web::json::value::array(std::move(values)).serialize(), text);
  return text;
}

template <typename T>
void readListJson(const WString& json, std::vector<T>& items) {
  web::json::value parsed;
  // The library's parse error becomes an InvalidData exception, so callers need not know the JSON
  // library.
  try {
    parsed = web::json::value::parse(toUtf8(json));
  } catch (const web::json::json_exception& e) {
    throw Exception(std::string("The list's JSON text does not parse: ") + e.what(), InvalidData);
  }
  if (!parsed.is_array()) throw Exception("The list's JSON text is no array.", InvalidData);
  const web::json::array& values = parsed.as_array();
  // Elements are read into a separate list and moved over only when all have passed. A bad element
  // therefore leaves the caller's list as it was. checkedCount refuses an array that is too long
  // before memory is taken for it.
  std::vector<T> read(checkedCount(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) readListItem(values.at(i), read[i]);
  items = std::move(read);
}

// Text goes in without quotes or escapes, so an element containing ", " looks like two.
void appendListItemText(WString& text, const WString& item) { text += item; }
void appendListItemText(WString& text, std::int32_t item) { text += std::to_wstring(item); }
void appendListItemText(WString& text, double item) {
  if (std::isnan(item)) {
    text += L"NaN";
  } else if (std::isinf(item)) {
    text += item > 0 ? L"Infinity" : L"-Infinity";
  } else {
    wchar_t buffer[32];
    // Fifteen significant digits show 0.1 as 0.1 but do not always identify the exact double. The
    // longest result, with sign, point and exponent, fits well within 32 characters.
    std::swprintf(buffer, 32, L"%.15g", item);
    text += buffer;
  }
}

template <typename T>
WString writeListText(const WString& name, const std::vector<T>& items) {
  WString text;
  // A list named A holding 1 and 2 gives "A: [1, 2]"; without a name and elements it is "[]".
  if (!name.empty()) text += name + L": ";
  text += L'[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += L", ";
    appendListItemText(text, items[i]);
  }
  text += L']';
  return text;
}

}  // namespace

WString listJson(const std::vector<WString>& items) { return writeListJson(items); }
WString listJson(const std::vector<std::int32_t>& items) { return writeListJson(items); }
WString listJson(const std::vector<double>& items) { return writeListJson(items); }
void listFromJson(const WString& json, std::vector<WString>& items) { readListJson(json, items); }
void listFromJson(const WString& json, std::vector<std::int32_t>& items) {
  readListJson(json, items);
}
void listFromJson(const WString& json, std::vector<double>& items) { readListJson(json, items); }
WString listText(const WString& name, const std::vector<WString>& items) {
  return writeListText(name, items);
}
WString listText(const WString& name, const std::vector<std::int32_t>& items) {
  return writeListText(name, items);
}
WString listText(const WString& name, const std::vector<double>& items) {
  return writeListText(name, items);
}

// The bytes written are the UTF-8 form of the JSON text, with nothing added here.
void saveListFile(const WString& path, const WString& json) { writeFileBytes(path, toUtf8(json)); }

WString loadListFile(const WString& path) { return Util::readFile(path); }

}  // namespace Vexaro
