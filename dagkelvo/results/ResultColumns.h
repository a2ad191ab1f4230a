#pragma once
// Value columns of result tables, and the warnings of a run in a document.

#include "platform/brennix/solvers/CDoubleMatrix.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Vector.h"

#include <string>
#include <vector>

namespace web::json {
class value;
}

namespace DAG::Kelvo {

// Appends values as the last column, named name.
void appendNamedColumn(Vexaro::DataFrame& table, const Vexaro::Vector& values,
                       const Vexaro::WString& name);

// The same, and the table is named tableName and its rows prefix1,
// prefix2, ….
void appendValueColumn(Vexaro::DataFrame& table, const Vexaro::WString& tableName,
                       const Vexaro::Vector& values, const Vexaro::WString& name,
                       const Vexaro::WString& rowPrefix);

// The matrix's elements in storage order.
Vexaro::Vector matrixToVector(const Corvane::CDoubleMatrix& matrix);

// Sets "warnings" to the warnings in their order; nothing without any.
void addWarnings(web::json::value& document, const std::vector<std::wstring>& warnings);

}  // namespace DAG::Kelvo
