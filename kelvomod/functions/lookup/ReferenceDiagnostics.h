#pragma once
// The model-structure diagnosis of the functions whose ranges are found at
// run time (INDEX, INDIRECT, OFFSET and the ":" operator): the structure
// analysis cannot follow them, so they are reported as unsupported elements
// (diagnostic 24), and in the degree-map analysis the formula they run in
// loses its fixed-structure flag.

#include <cstdint>

namespace kelvo {

class FunctionCall;
class Value;

// In the degree-map analysis (evaluation mode 20) with no caller Symbol,
// the current formula-table entry loses entryflag::fixedStructure.
void clearFixedStructureFlag(FunctionCall &call);

// INDEX, when the context diagnoses the structure of compiled functions:
// the formula's diagnosis marks are cleared and diagnostic 24 is recorded
// with "INDEX" for the current Symbol.
void diagnoseIndexCall(FunctionCall &call);

// INDEX in the degree-map analysis under diagnosis, after the first
// evaluation of the record: when an argument (or an element of one) is a
// degree map, the result is an empty degree map. True when it produced the
// result.
bool indexDegreeMapShortcut(FunctionCall &call, std::int32_t count,
                            const Value *args);

// The ":" operator in the first evaluation of the record under diagnosis:
// the formula's diagnosis marks are cleared, the fixed-structure flag step
// runs and diagnostic 24 is recorded with "':' oper" for the current Symbol.
void diagnoseRangeOperator(FunctionCall &call);

} // namespace kelvo
