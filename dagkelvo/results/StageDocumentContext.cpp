#include "dagkelvo/results/StageDocumentContext.h"

#include "dagkelvo/results/TableConversions.h"
#include "platform/pellum/Utf8.h"

namespace DAG::Kelvo {

void StageDocumentContext::writeTable(DocumentMembers& document, const std::wstring& member,
                                      const Vexaro::DataFrame& table,
                                      const std::wstring& tableName) const {
  if (documentMode()) {
    document[Vexaro::toUtf8(member)] =
        simplify ? frameToCompactJson(table) : dataFrameToJsonWithoutRowNames(table);
  } else {
    database->create(tableName, table, false);
  }
}

}  // namespace DAG::Kelvo
