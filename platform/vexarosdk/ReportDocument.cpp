#include "platform/vexarosdk/ReportDocument.h"

#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>
#include <fstream>

namespace Vexaro::Kelvo {
namespace {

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
  return asDataFrame ? frameTableDocument(frame, false) : frameRowsDocument(frame, withHeader);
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
