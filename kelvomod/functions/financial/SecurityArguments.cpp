/*
 * Opens a plain-number financial call in two steps: the first settles analysis, dependency and
 * error arguments, the second turns the remaining kinds into doubles or refuses them.
 */
#include "kelvomod/functions/financial/SecurityArguments.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

Value* openPlainFinancial(FunctionCall& call, std::int32_t count, const Value* args,
                          const wchar_t* name) {
  if (openArgumentList(count, args, true, name)) return call.result();
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  return nullptr;
}

bool readPlainNumbers(std::int32_t count, const Value* args, double* out) {
  for (std::int32_t i = 0; i < count; ++i) {
    const ValueKind k = args[i].kind;
    // On a refusal out already holds the numbers before i, so it counts only when the result is
    // true.
    if (k == kind::boolean || k > kind::number) return false;
    out[i] = k == kind::empty || k == kind::missing ? 0.0 : args[i].number;
  }
  return true;
}

}  // namespace kelvo
