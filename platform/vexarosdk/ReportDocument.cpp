#include "platform/vexarosdk/ReportDocument.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>
#include <fstream>

namespace Vexaro::Kelvo {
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

DataFrame evaluationTable(const Evaluation& value) {
  if (const DataFrame* frame = std::get_if<DataFrame>(&value)) return *frame;
  return numberColumnFrame(L"value", {std::get<double>(value)});
}

// A CSV field, quoted when it holds a separator, quote or line break.
std::string csvField(const DataFrameElement& element) {
  const std::string text = toUtf8(element.toString());
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quotedText = "\"";
  for (char c : text) quotedText += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quotedText + "\"";
}

void writeEvaluationFile(const ExportInfo& info, const DataFrame& table) {
  std::string bytes;
  if (info.dataKind == Keyword::DATA_TYPE_CSV) {
    for (std::size_t col = 0; info.withHeader && col < table.getNumCols(); ++col) {
      if (col) bytes += ',';
      bytes += csvField(DataFrameElement::text(toUtf8(table.getColName(col))));
    }
    if (info.withHeader) bytes += "\n";
    for (std::size_t row = 0; row < table.getNumRows(); ++row) {
      for (std::size_t col = 0; col < table.getNumCols(); ++col) {
        if (col) bytes += ',';
        bytes += csvField(table(row, col));
      }
      bytes += "\n";
    }
  } else {
    bytes = frameDocument(table, info.asDataFrame, info.withHeader).serialize();
  }
  std::ofstream out(toUtf8(info.connection), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw Exception("The evaluation file " + quoted(info.connection) + " cannot be written.", FileAccess);
}

}  // namespace

void throwUnknownEvaluation(const WString& name) {
  throwBadModelInput("Unknown evaluation: " + toUtf8(name) + ".");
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
    document["colNames"] = jsonTexts(frame.getColNames());
    document["data"] = data;
    return document;
  }
  const std::size_t offset = withHeader ? 1 : 0;
  web::json::value table = web::json::value::array(rows + offset);
  if (withHeader) table[0] = jsonTexts(frame.getColNames());
  for (std::size_t row = 0; row < rows; ++row) {
    web::json::value cells = web::json::value::array(cols);
    for (std::size_t col = 0; col < cols; ++col) cells[col] = cellValue(frame(row, col));
    table[row + offset] = cells;
  }
  return table;
}

WString evaluationReport(const ExportList& exports, const WString& reportName, Database::IDatabase* database,
                         const EvaluationSource& evaluate) {
  if (exports.empty()) return L"null";
  web::json::value report = web::json::value::object(true);
  for (const auto& [name, info] : exports) {
    const Evaluation value = evaluate(name);
    const bool isTable = std::holds_alternative<DataFrame>(value);
    if (isTable) {
      report[toUtf8(name)] = frameDocument(std::get<DataFrame>(value), info.asDataFrame, info.withHeader);
    } else {
      const double number = std::get<double>(value);
      report[toUtf8(name)] = std::isfinite(number) ? web::json::value::number(number) : web::json::value::null();
    }
    if (info.store && database && database->isOpen()) {
      database->create(reportName + L"." + name, evaluationTable(value), false);
    }
    if (!info.connection.empty() && (info.dataKind == Keyword::DATA_TYPE_CSV || info.dataKind == Keyword::DATA_TYPE_JSON)) {
      writeEvaluationFile(info, evaluationTable(value));
    }
  }
  return serializedDocument(report);
}

}  // namespace Vexaro::Kelvo
