#pragma once
// A table of the result database as an engine frame.

#include "platform/brennix/solvers/CMemoryDataFrame.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/IDatabase.h"

namespace DAG::Kelvo {

// The table as an engine frame of the same name: integer columns as 32-bit
// integers (real with NaN where a cell is empty), real columns as doubles,
// other columns as wide texts (absent where empty); the table's index
// columns become the frame's primary index in their order.
Corvane::Data::CMemoryDataFrame toMemoryDataFrame(const Vexaro::DataFrame& table);

// The database's table name read as an engine frame (readDataFrame, then
// toMemoryDataFrame); the database's exceptions pass unchanged. A table
// made with index columns (a predictions table's scored columns) keeps
// them; one made without any (a table of an earlier run, a stage's result
// table) takes its integer and text columns (run, trial and cell numbers,
// dimension element names) for its index, as its values are reals.
Corvane::Data::CMemoryDataFrame readBrennixDataFrame(const Vexaro::Database::IDatabase& database,
                                                     const Vexaro::WString& name);

}  // namespace DAG::Kelvo
