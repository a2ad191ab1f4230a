#include "platform/vexarosdk/ReportDocument.h"

#include "platform/pellum/ConnectionString.h"
#include "platform/pellum/FrameText.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Writer.h"
#include "platform/pellum/xlsx/SheetRewrite.h"
#include "platform/pellum/xlsx/SheetSelection.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>

namespace Vexaro::Kelvo {
namespace {

DataFrame evaluationTable(const Evaluation& value) {
  if (const DataFrame* frame = std::get_if<DataFrame>(&value)) return *frame;
  return numberColumnFrame(L"value", {std::get<double>(value)});
}

void writeEvaluationFile(const ExportInfo& info, const DataFrame& table) {
  writeFileBytes(info.connection,
                 info.dataKind == Keyword::DATA_TYPE_CSV
                     ? frameCsv(table, info.withHeader)
                     : frameDocument(table, info.asDataFrame, info.withHeader).serialize());
}

// A workbook binding's selection names the sheet (a range after "!" is
// refused: the sheet is written whole); without one the evaluation's name
// does. Other sheets of the workbook are kept; the header row is written
// as the record says.
void writeEvaluationSheet(const WString& name, const ExportInfo& info, const DataFrame& table) {
  const Xlsx::SheetSelection parsed = Xlsx::parseSheetSelection(info.selection);
  if (!parsed.rest.empty())
    throwBadModelInput("Evaluation " + toUtf8(name) +
                       " is written to a whole sheet; its selection " + quoted(info.selection) +
                       " names a range.");
  Xlsx::writeSheet(table, info.connection, parsed.sheet.empty() ? name : parsed.sheet,
                   info.withHeader);
}

// Writes the record where its binding says: a CSV, JSON or XML file, a
// sheet of a workbook, the table of an ODBC, SQL Server or Oracle database
// (the binding's selection, else the evaluation's name; a server's
// connection is a connection string), or fails for Access databases, which
// nothing here creates. Any other kind fails the report: an export is never
// skipped.
void writeEvaluationTarget(const ExportInfo& info, const WString& name, const DataFrame& table) {
  const WString tableName = info.selection.empty() ? name : info.selection;
  const WString& kind = info.dataKind;
  if (kind == Keyword::DATA_TYPE_CSV || kind == Keyword::DATA_TYPE_JSON) {
    writeEvaluationFile(info, table);
  } else if (kind == Keyword::DATA_TYPE_XML) {
    Writer::xmlFile(table, info.connection);
  } else if (kind == Keyword::DATA_TYPE_EXCEL) {
    writeEvaluationSheet(name, info, table);
  } else if (kind == Keyword::DATA_TYPE_ODBC) {
    Writer::odbcDatabase(table, info.connection, tableName);
  } else if (kind == Keyword::DATA_TYPE_MSSQL) {
    const ConnectionSettings server = parseConnectionString(info.connection);
    Writer::msSQLDatabase(table, server.server, server.database, server.trustedConnection,
                          server.userId, server.password, tableName);
  } else if (kind == Keyword::DATA_TYPE_ORACLE) {
    const ConnectionSettings server = parseConnectionString(info.connection);
    Writer::oracleDatabase(table, server.server, server.database, server.userId, server.password,
                           tableName);
  } else if (kind == Keyword::DATA_TYPE_ACCESS || kind == Keyword::DATA_TYPE_MSACCESS) {
    Writer::msAccessDatabase(table, info.connection, tableName);
  } else {
    throwBadModelInput("Evaluation " + toUtf8(name) + " cannot be written to a " + toUtf8(kind) +
                       " source.");
  }
}

}  // namespace

void throwUnknownEvaluation(const WString& name) {
  throwBadModelInput("Unknown evaluation: " + toUtf8(name) + ".");
}

WString evaluationReport(const ExportList& exports, const WString& reportName,
                         Database::IDatabase* database, const EvaluationSource& evaluate) {
  if (exports.empty()) return L"null";
  web::json::value report = web::json::value::object(true);
  for (const auto& [name, info] : exports) {
    const Evaluation value = evaluate(name);
    const bool isTable = std::holds_alternative<DataFrame>(value);
    if (isTable) {
      report[toUtf8(name)] =
          frameDocument(std::get<DataFrame>(value), info.asDataFrame, info.withHeader);
    } else {
      const double number = std::get<double>(value);
      report[toUtf8(name)] =
          std::isfinite(number) ? web::json::value::number(number) : web::json::value::null();
    }
    if (info.store && database && database->isOpen()) {
      database->create(reportName + L"." + name, evaluationTable(value), false);
    }
    if (!info.connection.empty()) writeEvaluationTarget(info, name, evaluationTable(value));
  }
  return serializedDocument(report);
}

}  // namespace Vexaro::Kelvo
