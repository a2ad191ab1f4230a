#pragma once
// The value of a sensitivity parameter at the current sensitivity point:
// spread over the range kept in its record, or taken from its table, at
// the point's position in the parameter's bound dimension.

namespace kelvo {

class FunctionCall;
class Value;
struct CalcParameterRecord;

// Leaves the value in the call's scratch Value; the table is null for the
// range form. #N/A when a point is asked for that does not exist (point 0
// outside the evaluation of every point at once) or a vector or
// dimensioned array cannot be had.
void sensitivityValue(FunctionCall& call, const CalcParameterRecord& record, const Value* table);

}  // namespace kelvo
