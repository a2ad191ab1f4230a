// The JSON forms of frames: the table and row documents, and a frame's own
// JSON members.
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/NamedList.h"
#include "platform/pellum/Utf8.h"

#include <cmath>
#include <utility>

namespace Vexaro {
namespace {

using web::json::value;

// Null stands for an empty cell and, as JSON has no NaN or infinity, for a number that is not
// finite. The asText test comes before the number is looked at, so with asText such a number is
// written as its text instead, and only empty cells become null.
value cellValue(const DataFrameElement& element, bool asText) {
  if (element.getTypeCode() == EmptyType) return value::null();
  if (asText || element.getTypeCode() == TextType) return value::string(toUtf8(element.toString()));
  if (element.getTypeCode() == IntegerType) return value::number(element.toInt());
  const double number = element.toDouble();
  return std::isfinite(number) ? value::number(number) : value::null();
}

value textArray(const StringVector& texts) {
  value array = value::array(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) array[i] = value::string(toUtf8(texts.items()[i]));
  return array;
}

// The frame of a JSON text read from source (named in failures), named name.
DataFrame frameFromJsonText(const WString& json, const WString& source, const WString& name) {
  value document;
  try {
    // Only the parse sits inside the try; a document that parses but has the wrong shape is
    // reported by frameFromWrittenDocument under the same source.
    document = value::parse(toUtf8(json));
  } catch (const web::json::json_exception& e) {
    throw Exception("The frame's JSON text in " + quoted(source) + " does not parse: " + e.what(),
                    InvalidData);
  }
  DataFrame read = frameFromWrittenDocument(document, source);
  // Replaces whatever name the document carried.
  read.setName(name);
  return read;
}

}  // namespace

// A frame without columns is written with an empty "data" array, and such a document is read back
// here as a default frame without consulting its other members. The tests run in this order so
// that at("data") is reached only when the member exists.
DataFrame frameFromWrittenDocument(const value& document, const WString& path) {
  const bool withoutColumns = document.is_object() && document.has_array_field("data") &&
                              document.at("data").as_array().size() == 0;
  return withoutColumns ? DataFrame() : frameFromTableDocument(document, path);
}

WString serializedJson(const value& document) {
  WString text;
  decodeUtf8(document.serialize(), text);
  return text;
}

// Writes the cells column by column: a frame of 3 rows and 2 columns gives a "data" array of two
// arrays with three cells each, matching "colTypes" and "colNames" position by position.
value frameTableDocument(const DataFrame& frame, bool asTexts) {
  const std::size_t rows = frame.getNumRows();
  const std::size_t cols = frame.getNumCols();
  // The argument true keeps the members in the order they are added, where an object would
  // otherwise sort them by name.
  value document = value::object(true);
  document["objectType"] = value::string("dataFrame");
  document["name"] = value::string(toUtf8(frame.getName()));
  document["order"] = value::string("col");
  value types = value::array(cols);
  value data = value::array(cols);
  for (std::size_t col = 0; col < cols; ++col) {
    // With asTexts the declared type must be text for every column, because cellValue then writes
    // the cells as strings.
    types[col] = value::string(toUtf8(asTexts ? typeNameOf(TextType) : frame.getTypeName(col)));
    value column = value::array(rows);
    for (std::size_t row = 0; row < rows; ++row) column[row] = cellValue(frame(row, col), asTexts);
    data[col] = std::move(column);
  }
  document["colTypes"] = std::move(types);
  document["colNames"] = textArray(frame.getColNames());
  // Only a frame that has index columns names them, so that a reader
  // (a later stage) tells them from its values whatever their type.
  const StringVector index = frame.getIndexedColNames();
  if (!index.empty()) document["indexCols"] = textArray(index);
  document["data"] = std::move(data);
  return document;
}

// Writes the cells row by row, without types or frame name: 3 rows and 2 columns give three arrays
// of two cells, or four arrays with the header, which takes position 0 and moves row 0 to position
// 1.
value frameRowsDocument(const DataFrame& frame, bool withHeader) {
  const std::size_t rows = frame.getNumRows();
  const std::size_t cols = frame.getNumCols();
  const std::size_t offset = withHeader ? 1 : 0;
  value table = value::array(rows + offset);
  if (withHeader) table[0] = textArray(frame.getColNames());
  for (std::size_t row = 0; row < rows; ++row) {
    value cells = value::array(cols);
    for (std::size_t col = 0; col < cols; ++col) cells[col] = cellValue(frame(row, col), false);
    table[row + offset] = std::move(cells);
  }
  return table;
}

WString DataFrame::toJsonCoerce(bool asTexts) const {
  return serializedJson(frameTableDocument(*this, asTexts));
}

WString DataFrame::toJsonArray(bool withHeader) const {
  return serializedJson(frameRowsDocument(*this, withHeader));
}

// The new frame is complete before it is assigned, so a text that fails to read leaves this frame
// as it was. Passing getName() makes the frame keep its name.
void DataFrame::fromJsonString(const WString& json) {
  *this = frameFromJsonText(json, L"(JSON text)", getName());
}

void DataFrame::load(const WString& path) {
  *this = frameFromJsonText(loadListFile(path), path, getName());
}

void DataFrame::save(const WString& path) const { saveListFile(path, toJson()); }

}  // namespace Vexaro
