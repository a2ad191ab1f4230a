/*
 * Folds values one at a time into total_, choosing the route by kind: plain arithmetic while both
 * sides are numbers, growth in place for derivative sums, and the runtime operators otherwise.
 * Starting from 0 or 1 leaves the first number unchanged.
 */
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
  // False means the value was not taken in place, so the operator below adds it and it is combined
  // once.
  if (how_ == Accumulation::sum && addDerivativesInPlace(total_, v)) return;
  total_.assign(how_ == Accumulation::sum ? add(total_, v) : multiply(total_, v));
}

bool RunningTotal::combineScaled(double scale, const Value& v) {
  return how_ == Accumulation::sum && addScaledDerivativesInPlace(total_, scale, v);
}

void RunningTotal::expectTerms(std::size_t terms) {
  if (how_ == Accumulation::sum) reserveDerivativeEntries(total_, terms);
}

void RunningTotal::combineNumbers(const double* numbers, std::int32_t n) {
  // A total that is no longer a plain number needs combine for each element; the loops below work
  // on a bare double.
  if (total_.kind != kind::number) {
    Value number(total_.context);
    for (std::int32_t j = 0; j < n; ++j) {
      number.setNumber(numbers[j]);
      combine(number);
    }
    return;
  }
  double total = total_.number;
  if (how_ == Accumulation::sum)
    for (std::int32_t j = 0; j < n; ++j) total += numbers[j];
  else
    for (std::int32_t j = 0; j < n; ++j) total *= numbers[j];
  total_.number = total;
}

void RunningTotal::subtractValue(const Value& v) { total_.assign(subtract(total_, v)); }

}  // namespace kelvo
