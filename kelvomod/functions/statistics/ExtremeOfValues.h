#pragma once
// The larger (smaller) of two Values of any kind, which MAX and MIN, the
// evaluator and the reductions over dimensions use: errors pass (x's
// first); scalars (kinds 0 to 4) give the larger kind and the larger
// number (#NUM! when it is not finite); the payload kinds go to their
// kernels; texts typed into a formula are converted, texts read from cells
// are not. The result is in the calling thread's scratch Value, which is
// returned; result is not written.

namespace kelvo {

class Value;

Value* maxOfValues(Value* result, Value* x, Value* y);
Value* minOfValues(Value* result, Value* x, Value* y);

}  // namespace kelvo
