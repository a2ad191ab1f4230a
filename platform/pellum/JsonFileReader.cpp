/*
 * Reads a JSON file into a frame. jsonFile loads and parses the whole text, steps into one
 * top-level member when a selection is given, and hands the result to frameFromDocument. There the
 * shape picks the form: an object is a table document, an array that starts with an object is a
 * list of records, and another non-empty array is a list of columns.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro {

WString jsonText(const web::json::value& value, const WString& path) {
  WString text;
  if (!decodeUtf8(value.is_string() ? value.as_string() : value.serialize(), text))
    throw Exception("File " + quoted(path) + " holds text that is not valid UTF-8.", InvalidData);
  return text;
}

void throwBadShape(const WString& path, const std::string& what) {
  throw Exception("File " + quoted(path) + " holds no table: " + what + ".", InvalidData);
}

namespace Reader {
namespace {

DataFrame frameFromDocument(const web::json::value& document, const WString& path) {
  // A null document, or a selected member that is null, is an empty frame and no failure.
  if (document.is_null()) return DataFrame();
  if (document.is_object()) return frameFromTableDocument(document, path);
  if (!document.is_array()) throwBadShape(path, "the document is neither an object nor an array");
  const web::json::array& items = document.as_array();
  if (items.size() == 0) throwBadShape(path, "the array is empty");
  // The first item decides for the whole array; RecordFrameBuilder rejects a later item that is no
  // object.
  if (items.at(0).is_object()) return frameFromRecords(items, path);
  return frameFromTableDocument(document, path);
}

}  // namespace

DataFrame jsonFile(const WString& path) { return jsonFile(path, WString()); }

DataFrame jsonFile(const WString& path, const WString& selection) {
  const std::string bytes = readFileBytes(path);
  // Records keep their members in the order written, so columns follow it.
  web::json::keep_object_element_order(true);
  // The order setting holds for the whole process and stays on after this call. It must precede
  // the parse, which builds the objects.
  std::error_code error;
  web::json::value document =
      web::json::value::parse(std::string(withoutByteOrderMark(bytes)), error);
  if (error)
    throw Exception("File " + quoted(path) + " is no valid JSON: " + error.message() + ".",
                    InvalidData);
  // The parse reports its failures through error; this block turns those of later access to the
  // values into an Exception that names the file.
  try {
    if (!selection.empty()) {
      const std::string member = toUtf8(selection);
      if (!document.is_object() || !document.has_field(member))
        throwBadShape(path, "it has no member " + quoted(selection));
      return frameFromDocument(document.at(member), path);
    }
    return frameFromDocument(document, path);
  } catch (const web::json::json_exception& e) {
    throwBadShape(path, e.what());
  }
}

}  // namespace Reader
}  // namespace Vexaro
