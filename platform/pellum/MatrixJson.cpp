// The JSON and file forms of a matrix.
#include "platform/pellum/Exception.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/NamedList.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <cmath>

namespace Vexaro {
namespace {

// Turns a matrix into a JSON object and back, with the file members passing that same text through
// the list file helpers. Reading checks each field and gathers the values in locals, and changes
// the matrix only at the end, so text that fails those checks leaves it as it was.
[[noreturn]] void throwJson(const std::string& message) {
  throw Exception("The matrix's JSON text " + message, InvalidData);
}

int sizeMember(const web::json::value& document, const char* name) {
  // The order of the tests matters: at() throws on a missing field and as_number() on a value that
  // is no number. A size of 3000000000 fails is_int32 instead of being cut to 32 bits.
  if (!document.has_field(name) || !document.at(name).is_integer() ||
      !document.at(name).as_number().is_int32()) {
    throwJson(std::string("has no whole number \"") + name + "\".");
  }
  return document.at(name).as_number().to_int32();
}

}  // namespace

WString Matrix::toJson() const {
  // The argument true keeps the fields in the order they are added.
  web::json::value document = web::json::value::object(true);
  document["name"] = web::json::value::string(toUtf8(getName()));
  document["rows"] = web::json::value::number(rows_);
  document["cols"] = web::json::value::number(cols_);
  document["order"] = web::json::value::string(order_ == ColumnMajor ? "col" : "row");
  std::vector<web::json::value> data;
  data.reserve(values_.size());
  // JSON has no NaN or infinity. Since null is read back as NaN, an infinite element does not
  // survive a round trip.
  for (double value : values_)
    data.push_back(std::isfinite(value) ? web::json::value::number(value)
                                        : web::json::value::null());
  document["data"] = web::json::value::array(std::move(data));
  WString text;
  decodeUtf8(document.serialize(), text);
  return text;
}

void Matrix::fromJsonString(const WString& json) {
  web::json::value document;
  try {
    document = web::json::value::parse(toUtf8(json));
  } catch (const web::json::json_exception& e) {
    throwJson(std::string("does not parse: ") + e.what());
  }
  if (!document.is_object()) throwJson("is no object.");
  const int rows = sizeMember(document, "rows");
  const int cols = sizeMember(document, "cols");
  // Text without an order is read as column-major, so [1, 2, 3, 4] for a 2 x 2 matrix gives the
  // rows (1, 3) and (2, 4).
  MatrixOrderType order = ColumnMajor;
  if (document.has_field("order")) {
    const web::json::value& text = document.at("order");
    if (!text.is_string() || (text.as_string() != "col" && text.as_string() != "row")) {
      throwJson("has an \"order\" other than \"col\" and \"row\".");
    }
    order = text.as_string() == "col" ? ColumnMajor : RowMajor;
  }
  if (!document.has_field("data") || !document.at("data").is_array())
    throwJson("has no \"data\" array.");
  Vector values;
  for (const web::json::value& item : document.at("data").as_array()) {
    if (!item.is_number() && !item.is_null()) throwJson("holds an element that is no number.");
    values.push_back(item.is_null() ? std::nan("") : item.as_double());
  }
  // Stays empty when the field is missing, and then replaces the matrix's earlier name.
  WString name;
  if (document.has_field("name")) {
    if (!document.at("name").is_string() || !decodeUtf8(document.at("name").as_string(), name)) {
      throwJson("has a \"name\" that is no text.");
    }
  }
  reshape(rows, cols, std::move(values), order);
  setName(name);
}

void Matrix::save(const WString& path) const { saveListFile(path, toJson()); }

void Matrix::load(const WString& path) { fromJsonString(loadListFile(path)); }

}  // namespace Vexaro
