#pragma once
// The matrix worksheet functions: MMULT, MINVERSE, MDETERM, MSOLVE, MUNIT,
// MEIGENVAL, MEIGENVEC, MTRACE and MNORM. Numeric arrays go to the numeric
// toolkit's 1-based matrices (large systems and eigenproblems to LAPACK);
// MMULT, MTRACE and MNORM also combine any kind through the operators. Each
// returns the Value that holds its result, normally the calling thread's
// scratch Value; result is not written.

namespace kelvo {

class Value;

Value* fnMMULT(Value* result, Value* a0, Value* a1);
Value* fnMINVERSE(Value* result, Value* a0);
Value* fnMDETERM(Value* result, Value* a0);
// Solves a0 x = a1; the solution is a column.
Value* fnMSOLVE(Value* result, Value* a0, Value* a1);
Value* fnMUNIT(Value* result, Value* a0);
// Eigenvalues as a row: real ones as numbers, complex ones as texts "1+2i".
Value* fnMEIGENVAL(Value* result, Value* a0);
Value* fnMEIGENVEC(Value* result, Value* a0);
Value* fnMTRACE(Value* result, Value* a0);
// Norm type 1 (largest column sum), 2 (Frobenius, also 0 or omitted) or 3
// (largest row sum).
Value* fnMNORM(Value* result, Value* a0, Value* a1);

}  // namespace kelvo
