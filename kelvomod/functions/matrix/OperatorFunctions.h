#pragma once
// The matrix operator functions: MATOP, a matrix product with a named
// element operator and a named folding operator, and ROWOP and COLOP, which
// fold a matrix down its columns or along its rows with a named operator.
// Operator names are read case-insensitively ("+", "sum", "max", "and",
// ...). Wrong arguments record error 83 (MATOP) or 84 (ROWOP, COLOP) at the
// current Symbol and give #N/A.

namespace kelvo {

class Value;

Value* fnMATOP(Value* result, Value* a, Value* elementOperator, Value* foldOperator, Value* b);
// One element per column: the fold of that column over its rows.
Value* fnROWOP(Value* result, Value* matrix, Value* op);
// One element per row: the fold of that row over its columns.
Value* fnCOLOP(Value* result, Value* matrix, Value* op);

}  // namespace kelvo
