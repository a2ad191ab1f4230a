#include "platform/pellum/FrameText.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <cmath>
#include <fstream>

namespace Vexaro {
namespace {

web::json::value cellValue(const DataFrameElement& element) {
  switch (element.getTypeCode()) {
    case IntegerType: return web::json::value::number(element.toInt());
    case NumberType: {
      const double value = element.toDouble();
      return std::isfinite(value) ? web::json::value::number(value) : web::json::value::null();
    }
    case TextType: return web::json::value::string(toUtf8(element.toString()));
    default: return web::json::value::null();
  }
}

web::json::value textArray(const StringVector& values) {
  web::json::value array = web::json::value::array(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) array[i] = web::json::value::string(toUtf8(values[i]));
  return array;
}

// A CSV field, quoted when it holds a separator, quote or line break.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quotedText = "\"";
  for (char c : text) quotedText += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quotedText + "\"";
}

}  // namespace

std::string frameCsv(const DataFrame& frame, bool withHeader) {
  std::string bytes;
  for (std::size_t col = 0; withHeader && col < frame.getNumCols(); ++col) {
    if (col) bytes += ',';
    bytes += csvField(toUtf8(frame.getColName(col)));
  }
  if (withHeader) bytes += "\n";
  for (std::size_t row = 0; row < frame.getNumRows(); ++row) {
    for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
      if (col) bytes += ',';
      bytes += csvField(toUtf8(frame(row, col).toString()));
    }
    bytes += "\n";
  }
  return bytes;
}

web::json::value frameDocument(const DataFrame& frame, bool asDataFrame, bool withHeader) {
  const std::size_t rows = frame.getNumRows();
  const std::size_t cols = frame.getNumCols();
  if (asDataFrame) {
    web::json::value document = web::json::value::object(true);
    document["objectType"] = web::json::value::string("dataFrame");
    document["name"] = web::json::value::string(toUtf8(frame.getName()));
    document["order"] = web::json::value::string("col");
    web::json::value types = web::json::value::array(cols);
    web::json::value data = web::json::value::array(cols);
    for (std::size_t col = 0; col < cols; ++col) {
      types[col] = web::json::value::string(toUtf8(frame.getTypeName(col)));
      web::json::value column = web::json::value::array(rows);
      for (std::size_t row = 0; row < rows; ++row) column[row] = cellValue(frame(row, col));
      data[col] = column;
    }
    document["colTypes"] = types;
    document["colNames"] = textArray(frame.getColNames());
    document["data"] = data;
    return document;
  }
  const std::size_t offset = withHeader ? 1 : 0;
  web::json::value table = web::json::value::array(rows + offset);
  if (withHeader) table[0] = textArray(frame.getColNames());
  for (std::size_t row = 0; row < rows; ++row) {
    web::json::value cells = web::json::value::array(cols);
    for (std::size_t col = 0; col < cols; ++col) cells[col] = cellValue(frame(row, col));
    table[row + offset] = cells;
  }
  return table;
}

void writeFileBytes(const WString& path, std::string_view bytes) {
  std::ofstream out(toUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw Exception("The file " + quoted(path) + " cannot be written.", FileAccess);
}

}  // namespace Vexaro
