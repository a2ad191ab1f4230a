#pragma once
// The workbook pivot table that a cell reference points into: the one read
// already at the reference's location, else one read from the host there.

namespace kelvo {

class Context;
class PivotTable;
class Value;

// Null without a host workbook, a location or a pivot table there.
PivotTable* pivotTableAt(Context& context, const Value& cell);

}  // namespace kelvo
