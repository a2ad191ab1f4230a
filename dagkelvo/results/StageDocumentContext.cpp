#include "dagkelvo/results/StageDocumentContext.h"

#include "dagkelvo/results/DataFrameDocuments.h"
#include "dagkelvo/results/TableConversions.h"
#include "platform/pellum/Utf8.h"

namespace DAG::Kelvo {

namespace {

void eraseRowNames(web::json::value& tableDocument) {
  if (tableDocument.is_object() && tableDocument.has_field(U("rowNames")))
    tableDocument.erase(U("rowNames"));
}

}  // namespace

web::json::value tableDocumentWithoutRowNames(const Vexaro::DataFrame& table) {
  web::json::value document = dataFrameToJson(table);
  eraseRowNames(document);
  return document;
}

web::json::value tableListDocumentWithoutRowNames(const Vexaro::DataFrameVector& tables) {
  web::json::value document = dataFrameVectorToJson(tables);
  if (document.is_object() && document.has_field(U("data")))
    for (auto& member : document.at(U("data")).as_object()) eraseRowNames(member.second);
  return document;
}

void StageDocumentContext::writeTable(web::json::value& document, const std::wstring& member,
                                      const Vexaro::DataFrame& table,
                                      const std::wstring& tableName) const {
  if (documentMode()) {
    document[Vexaro::toUtf8(member)] =
        simplify ? frameToCompactJson(table) : tableDocumentWithoutRowNames(table);
  } else {
    database->create(tableName, table, false);
  }
}

}  // namespace DAG::Kelvo
