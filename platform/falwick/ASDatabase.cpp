#include "platform/falwick/ASDatabase.h"

#include "platform/falwick/ASDatabases.h"
#include "platform/falwick/QuerySnapshot.h"
#include "platform/falwick/TableUpdate.h"

namespace Falwick {

int ASDatabase::CreateQuery(const std::wstring& queryText) {
  return ASDatabases::Databases().AddQuery(snapshotQuery(connection_.get(), queryText));
}

int ASDatabase::UpdateTable(const std::wstring& table, const std::vector<std::wstring>& columns,
                            const ObjectMatrix& cells,
                            const std::vector<std::wstring>& keyColumns) {
  return updateTable(connection_.get(), table, columns, cells, keyColumns);
}

}  // namespace Falwick
