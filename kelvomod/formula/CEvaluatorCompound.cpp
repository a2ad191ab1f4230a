// Compound inputs: a formula of qor_makeinput whose second argument is
// evaluated once per unit of the input's count and summed.
#include "kelvomod/formula/CEvaluator.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolList.h"

#include <cmath>
#include <utility>

namespace kelvo {
namespace {

// The record of the formula's qor_makeinput call: the uncertain variable
// bound to one of its call precedents that has a compound argument.
UncertainVar* compoundInputOf(const Symbol& formula) {
  for (const SymbolList::Node* node = formula.list.head; node; node = node->next) {
    ModelElement* bound = node->symbol ? node->symbol->value.binding : nullptr;
    if (!bound || bound->classCode != inputclass::uncertainVariable) continue;
    auto* variable = static_cast<UncertainVar*>(bound);
    if (variable->compoundSymbol) return variable;
  }
  return nullptr;
}

// A number above the cap becomes the cap; a trial vector is lowered element
// by element.
void lowerTo(Value& v, double cap) {
  if (v.kind == kind::integer || v.kind == kind::number) {
    if (v.number > cap) v.setNumber(cap);
    return;
  }
  auto* trials = v.kind == kind::trialVector ? static_cast<VectorValue*>(v.payload.get()) : nullptr;
  if (!trials || !trials->data) return;
  for (std::int32_t i = 1; i <= trials->count; ++i)
    trials->data[static_cast<std::size_t>(i)] =
        std::fmin(trials->data[static_cast<std::size_t>(i)], cap);
}

}  // namespace

Value* CEvaluator::iterateCompound(Symbol& formula, Value* result, std::int32_t* depth) {
  UncertainVar* input = compoundInputOf(formula);
  // A count of 1 is the plain call; a sum of no repeats (a count of 0) is 0.
  if (!input || input->compoundCount == 1) return result;
  Symbol& argument = *input->compoundSymbol;
  const std::int32_t slot = context->threadIndex();
  Value sum(context);
  sum.setInteger(0);
  // Only the argument is evaluated anew: every other Symbol keeps the value
  // it has in this pass. Its draws come from the generator, each one fresh,
  // not from the numbers prepared once per trial.
  context->iterationActive = true;
  const bool preparedIgnored = std::exchange(context->ignorePreparedUniforms, true);
  for (std::int32_t k = 0; k < input->compoundCount; ++k) {
    slotFlag(argument.changed, argument.slotChanged(), slot) = 0;
    if (!evaluateSymbol(&argument, false, false, nullptr)) break;
    Value draw(context);
    draw.assign(subtract(slotValue(argument, slot, *context), input->compoundDeductible));
    if (std::isfinite(input->compoundLimit)) lowerTo(draw, input->compoundLimit);
    sum.assign(add(sum, draw));
  }
  context->iterationActive = false;
  context->ignorePreparedUniforms = preparedIgnored;
  context->setCurrentSymbol(&formula);
  if (context->threadErrorCount() != 0) return nullptr;
  input->compoundResult = &sum;
  Value* total = run(&formula, depth);
  input->compoundResult = nullptr;
  return total;
}

}  // namespace kelvo
