/*
 * Runs queries and table updates over one connection, which is reopened from the stored path when
 * a query had to abandon it. Query results go to the registry as snapshots.
 */
#include "platform/falwick/ASDatabase.h"

#include "platform/falwick/ASDatabases.h"
#include "platform/falwick/QuerySnapshot.h"
#include "platform/falwick/StatementRun.h"
#include "platform/falwick/TableUpdate.h"

namespace Falwick {

const Connection& ASDatabase::connection() {
  if (!connection_) connection_ = openConnection(path_);
  return connection_;
}

int ASDatabase::CreateQuery(const std::wstring& queryText) {
  try {
    // The snapshot is complete before it is added, so a failing query takes no id.
    return ASDatabases::Databases().AddQuery(snapshotQuery(connection(), queryText));
  } catch (const StatementLeftRunning&) {
    // The statement keeps the old connection until it ends.
    connection_.reset();
    throw;
  }
}

int ASDatabase::UpdateTable(const std::wstring& table, const std::vector<std::wstring>& columns,
                            const ObjectMatrix& cells,
                            const std::vector<std::wstring>& keyColumns) {
  return updateTable(connection().get(), table, columns, cells, keyColumns);
}

}  // namespace Falwick
