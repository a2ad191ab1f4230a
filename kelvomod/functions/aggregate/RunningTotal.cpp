#include "kelvomod/functions/aggregate/RunningTotal.h"

#include "kelvomod/derivatives/DerivativeAccumulation.h"
#include "kelvomod/runtime/RuntimeOperators.h"

namespace kelvo {

RunningTotal::RunningTotal(Context* context, Accumulation how) : how_(how), total_(context) {
  total_.setNumber(how == Accumulation::sum ? 0 : 1);
}

void RunningTotal::combine(const Value& v) {
  if (total_.kind == kind::number && v.kind == kind::number) {
    if (how_ == Accumulation::sum) total_.number += v.number;
    else total_.number *= v.number;
    return;
  }
  if (how_ == Accumulation::sum && addDerivativesInPlace(total_, v)) return;
  total_.assign(how_ == Accumulation::sum ? add(total_, v) : multiply(total_, v));
}

void RunningTotal::subtractValue(const Value& v) { total_.assign(subtract(total_, v)); }

}  // namespace kelvo
