#pragma once
// The built-ins let (829) and lambda (830), through which compiled formulas
// reach their LET and LAMBDA objects by handle.

namespace kelvo {

class CLmdObj;
class Context;
class Value;

// The LAMBDA object registered under the handle, the number cut toward
// zero; null when there is none.
CLmdObj* lambdaObjectByHandle(Context& ctx, double handle);

// The value of the LET object whose handle is a0's number; #N/A when the
// context has no such object.
Value* fnLET(Value* result, Value* a0);
// The call of the LAMBDA object whose handle is args[0]'s number with the
// other n - 1 arguments: #VALUE! without arguments, #N/A when the context
// has no such object, #CALC! for a LAMBDA written without an argument list.
Value* fnLAMBDA(Value* result, int n, Value* args, Context* ctx);

}  // namespace kelvo
