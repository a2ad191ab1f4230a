// Component paths, subscripts and selections are not built yet: until they
// are, each handler records that it is not supported at the Symbol it was
// given and gives #N/A; the recorded error ends the run.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

void notSupported(Context& context, Symbol* symbol, Value& out) {
  context.setErrorForSymbol(kErrorNotYetSupported, nullptr, symbol);
  out.setError(errorvalue::na);
}

}  // namespace

void CEvaluator::pathComponent(EvalStack& /*stack*/, Symbol* symbol, Value& out) {
  notSupported(*context, symbol, out);
}

void CEvaluator::subscript(EvalStack& /*stack*/, Symbol* symbol, Value& out) {
  notSupported(*context, symbol, out);
}

void CEvaluator::select(EvalStack& /*stack*/, Symbol* symbol, Value& out) {
  notSupported(*context, symbol, out);
}

}  // namespace kelvo
