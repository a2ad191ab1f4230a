#pragma once
// Writes rows into a table in one transaction: a row whose key columns
// match a stored row updates that row, any other row is inserted. Names are
// quoted as identifiers and every value is bound, never spliced.

#include "platform/falwick/ObjectMatrix.h"

#include <string>
#include <vector>

struct sqlite3;

namespace Falwick {

// The number of rows written (inserted or updated). Throws, with nothing
// written, for a key column that is not among the columns, a cell matrix of
// another width, or a database failure.
int updateTable(sqlite3* connection, const std::wstring& table,
                const std::vector<std::wstring>& columns, const ObjectMatrix& cells,
                const std::vector<std::wstring>& keyColumns);

}  // namespace Falwick
