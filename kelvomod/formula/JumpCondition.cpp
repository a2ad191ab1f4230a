/*
 * Decides a conditional jump with one range test on the condition's kind, which relies on the
 * kinds from empty to number being contiguous; NaN does not jump.
 */
#include "kelvomod/formula/JumpCondition.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueKind.h"

namespace kelvo {

bool jumpIfFalseTaken(const Value& condition, Context& context, const Symbol* caller) {
  if (condition.kind >= kind::empty && condition.kind <= kind::number) return condition.number == 0;
  context.setErrorForSymbol(kErrorTypeMismatch, L"IF condition must be boolean", caller);
  return false;
}

}  // namespace kelvo
