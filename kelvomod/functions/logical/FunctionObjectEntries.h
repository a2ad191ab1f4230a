#pragma once
// The built-in entries that turn a function-object handle back into an
// evaluation (the lazy IF and ANCHORARRAY; LET and LAMBDA live with the
// compiler's function objects), and containsInt, which the FEEL runtime
// uses.

namespace kelvo {

class Value;

// The lazily evaluated IF whose handle is the handle Value's number,
// truncated. The compiler builds no IF objects, so no handle names one:
// #N/A.
Value* findFunctionObjectByHandle(Value* result, const Value& handle);

// The whole array that the referenced anchor cell spilled (its linked
// Value), else the argument itself; either with its cell location.
Value* fnANCHORARRAY(Value* result, Value* a0);

// Whether x is in the list ended by 0 (null: an empty list); 0 itself is
// never found.
bool containsInt(int x, const int* list);

}  // namespace kelvo
