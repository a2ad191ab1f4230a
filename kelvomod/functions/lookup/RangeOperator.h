#pragma once
// The range operator ':' of formulas (built with INDIRECT and OFFSET in
// RangeReferences.cpp).

namespace kelvo {

class Context;
class Value;
struct CellLocation;

// Combines two reference Values into the Value of the range that encloses
// both and fills location with that range. Returns the Value that holds
// the result.
Value* rangeOperator(Value* result, Value* left, Value* right, Context* context,
                     CellLocation* location);

}  // namespace kelvo
