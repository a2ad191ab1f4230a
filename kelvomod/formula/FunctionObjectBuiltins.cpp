#include "kelvomod/formula/FunctionObjectBuiltins.h"

#include "kelvomod/formula/CLetObj.h"
#include "kelvomod/formula/CLmdObj.h"
#include "kelvomod/formula/FunctionObjects.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <memory>
#include <vector>

namespace kelvo {
namespace {

// The object of the table whose handle the number gives, truncated; null
// when there is none.
template <class Object>
Object* objectByHandle(const std::vector<std::unique_ptr<Object>>& table, double handle) {
  const double n = std::trunc(handle);
  if (!(n >= 1 && n <= static_cast<double>(table.size()))) return nullptr;
  return table[static_cast<std::size_t>(n) - 1].get();
}

// The error value in the thread's scratch Value (or in result when the
// context has none).
Value* errorResult(Value* result, Context* ctx, ErrorValueCode code) {
  Value* scratch = nullptr;
  if (ctx) ctx->threadScratch(&scratch);
  Value* target = scratch ? scratch : result;
  target->setError(code);
  return target;
}

}  // namespace

CLmdObj* lambdaObjectByHandle(Context& ctx, double handle) {
  return objectByHandle(functionObjects(ctx).lambdaObjects, handle);
}

Value* fnLET(Value* result, Value* a0) {
  Context* ctx = a0->context;
  CLetObj* let = ctx ? objectByHandle(functionObjects(*ctx).letObjects, a0->number) : nullptr;
  if (!let) return errorResult(result, ctx, errorvalue::na);
  return let->evaluate();
}

Value* fnLAMBDA(Value* result, int n, Value* args, Context* ctx) {
  if (n < 1 || !ctx) return errorResult(result, ctx, errorvalue::value);
  CLmdObj* lambda = lambdaObjectByHandle(*ctx, args[0].number);
  if (!lambda) return errorResult(result, ctx, errorvalue::na);
  if (lambda->notCallable) return errorResult(result, ctx, errorvalue::calc);
  return lambda->evalIfObject(n - 1, args + 1);
}

}  // namespace kelvo
