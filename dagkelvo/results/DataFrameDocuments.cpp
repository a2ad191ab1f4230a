#include "dagkelvo/results/DataFrameDocuments.h"

#include "dagkelvo/engine/SharedTextOperations.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8.h"

#include <cmath>
#include <map>
#include <string>

namespace DAG::Kelvo {

namespace {

using web::json::value;

value jsonTexts(const Vexaro::StringVector& texts) {
  value list = value::array(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) list[i] = jsonText(texts[i]);
  return list;
}

}  // namespace

value dataFrameCellToJson(const Vexaro::DataFrame& frame, std::size_t row, std::size_t col) {
  const Vexaro::DataFrameElement element = frame(row, col);
  if (element.getTypeCode() == Vexaro::EmptyType) return value::null();
  switch (frame.getTypeCode(col)) {
    case Vexaro::IntegerType: return value::number(element.toInt());
    case Vexaro::NumberType: {
      const double number = element.toDouble();
      return std::isfinite(number) ? value::number(number) : value::null();
    }
    default: {
      const Vexaro::WString text = element.toString();
      return text == L"nan" ? value::null() : jsonText(text);
    }
  }
}

value dataFrameToJson(const Vexaro::DataFrame& frame) {
  if (frame.empty()) return value::null();
  const std::size_t rows = frame.getNumRows();
  const std::size_t cols = frame.getNumCols();
  web::json::keep_object_element_order(true);
  value document = value::object(true);
  document[U("objectType")] = value::string(U("dataFrame"));
  document[U("name")] = jsonText(frame.getName());
  document[U("order")] = value::string(U("col"));
  value rowNames = value::array(rows);
  for (std::size_t i = 0; i < rows; ++i) rowNames[i] = jsonText(frame.getRowName(i));
  document[U("rowNames")] = std::move(rowNames);
  value colNames = value::array(cols);
  value colTypes = value::array(cols);
  for (std::size_t j = 0; j < cols; ++j) {
    colNames[j] = jsonText(frame.getColName(j));
    colTypes[j] = jsonText(frame.getTypeName(j));
  }
  document[U("colNames")] = std::move(colNames);
  document[U("colTypes")] = std::move(colTypes);
  const Vexaro::StringVector indexCols = frame.getIndexedColNames();
  document[U("indexCols")] = indexCols.empty() ? value::null() : jsonTexts(indexCols);
  value data = value::array(cols);
  for (std::size_t j = 0; j < cols; ++j) {
    value column = value::array(rows);
    for (std::size_t i = 0; i < rows; ++i) column[i] = dataFrameCellToJson(frame, i, j);
    data[j] = std::move(column);
  }
  document[U("data")] = std::move(data);
  return document;
}

value dataFrameVectorToJson(const Vexaro::DataFrameVector& frames) {
  web::json::keep_object_element_order(true);
  if (frames.empty()) return value::null();
  value document = value::object(true);
  document[U("objectType")] = value::string(U("dataFrameVector"));
  document[U("name")] = jsonText(frames.getName());
  value members = value::object(true);
  std::map<Vexaro::WString, std::size_t> occurrences;
  for (const Vexaro::DataFrame& frame : frames) {
    const std::size_t count = ++occurrences[frame.getName()];
    Vexaro::WString key = frame.getName();
    if (count > 1) key = Vexaro::WString(key + L" - " + std::to_wstring(count));
    members[Vexaro::toUtf8(key)] = dataFrameToJson(frame);
  }
  document[U("data")] = std::move(members);
  return document;
}

}  // namespace DAG::Kelvo
