/*
 * Sends one finished table to the stage document, the result database, both or neither, as two
 * independent checks decide.
 */
#include "dagkelvo/results/StageDocumentContext.h"

#include "dagkelvo/results/DataFrameDocuments.h"
#include "dagkelvo/results/JsonTextWriter.h"
#include "platform/pellum/Utf8.h"

namespace DAG::Kelvo {

void StageDocumentContext::writeTable(DocumentMembers& document, const std::wstring& member,
                                      const Vexaro::DataFrame& table,
                                      const std::wstring& tableName) const {
  if (toDocument()) {
    std::string json;
    JsonTextWriter writer(json);
    if (table.empty())
      writer.null();
    else if (simplify)
      writeCompactFrame(writer, table);
    else
      writeDataFrame(writer, table, false);
    document.setWritten(Vexaro::toUtf8(member), std::move(json));
  }
  // With storage 2 and a database, an intermediate stage whose results are kept writes to both
  // places.
  if (toDatabase()) database->create(tableName, table, false);
}

}  // namespace DAG::Kelvo
