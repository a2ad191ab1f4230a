#pragma once
// Cuts an engine frame down to one result: its primary-index columns and the
// columns of one name.

#include "platform/brennix/solvers/CMemoryDataFrame.h"

#include <string>

namespace DAG::Kelvo {

// Keeps, in their order, the primary-index columns and the columns named
// columnName (exactly, or without regard to case when exact is false); the
// frame keeps its name and row count.
void keepIndexAndNamedColumns(Corvane::Data::CMemoryDataFrame& frame,
                              const std::wstring& columnName, bool exact);

}  // namespace DAG::Kelvo
