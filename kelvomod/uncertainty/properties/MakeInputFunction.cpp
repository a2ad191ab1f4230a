/*
 * Writes a call's compound count, deductible and limit straight into its uncertain variable, then
 * returns the variable's compound result when it has one that is not empty, and the second
 * argument otherwise.
 */
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/uncertainty/frame/PropertyElements.h"
#include "kelvomod/uncertainty/properties/PropertyFunctions.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <limits>

namespace kelvo {
namespace {

// The number of an integer or number argument; the fallback otherwise.
double numberOr(const Value& v, double fallback) {
  return v.kind == kind::integer || v.kind == kind::number ? v.number : fallback;
}

}  // namespace

Value* QorMakeInput(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  FunctionCall call(ctx);
  UncertainVar* variable = uncertainVariableAt(*ctx, variableIndex);
  if (!variable || count < 2) return call.error(errorvalue::na);
  std::int32_t compound = 1;
  if (!integerPartOf(numberOr(args[0], 1), compound)) compound = 1;
  // Counts below 1 are all stored as 0, while 3.7 is stored as 3 and an argument that is no number
  // as 1.
  variable->compoundCount = compound < 1 ? 0 : compound;
  // With fewer arguments the variable keeps the deductible and limit it already had.
  if (count >= 3) variable->compoundDeductible = numberOr(args[2], 0);
  if (count >= 4)
    variable->compoundLimit = numberOr(args[3], std::numeric_limits<double>::infinity());
  const Value* input = variable->compoundResult;
  return call.copyOf(input && input->kind != kind::empty ? *input : args[1]);
}

}  // namespace kelvo
