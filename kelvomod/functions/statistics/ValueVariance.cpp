/*
 * Computes the variance of a list of Values and, as its square root, the standard deviation.
 * varianceOfValues refuses a list that is too short, then takes plain double arithmetic when
 * allPlainNumbers holds and the runtime operators otherwise. standardDeviationOfValues builds on
 * that result and does not test the count itself.
 */
#include "kelvomod/functions/statistics/ValueVariance.h"

#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <cstddef>

namespace kelvo {
namespace {

bool allPlainNumbers(const std::vector<const Value*>& values) {
  for (const Value* v : values)
    if (v->kind != kind::integer && v->kind != kind::number) return false;
  return true;
}

// Needs a list that is not empty, which the count test in varianceOfValues ensures. The values 2,
// 4 and 6 have the mean 4 and give 4 + 0 + 4 = 8, so the sample variance is 8 / 2 = 4.
double plainSquaredDeviations(const std::vector<const Value*>& values) {
  double sum = 0;
  for (const Value* v : values) sum += v->number;
  const double mean = sum / static_cast<double>(values.size());
  double squares = 0;
  for (const Value* v : values) squares += (v->number - mean) * (v->number - mean);
  return squares;
}

// The sum of squared deviations of Values of any kind, into squares.
void valueSquaredDeviations(Context* context, const std::vector<const Value*>& values,
                            Value& squares) {
  RunningTotal sum(context, Accumulation::sum);
  for (const Value* v : values) sum.combine(*v);
  Value mean(context);
  mean.assign(divide(sum.value(), static_cast<double>(values.size())));
  RunningTotal total(context, Accumulation::sum);
  Value deviation(context);
  Value square(context);
  for (const Value* v : values) {
    deviation.assign(subtract(*v, mean));
    square.assign(*squareValue(nullptr, &deviation));
    total.combine(square);
  }
  squares.assign(total.value());
}

}  // namespace

Value* varianceOfValues(FunctionCall& call, const std::vector<const Value*>& values,
                        VarianceKind how) {
  const std::size_t n = values.size();
  const std::size_t least = how == VarianceKind::sample ? 2 : 1;
  if (n < least) return call.error(errorvalue::div0);
  // Worked out after the count test, so that neither n - 1 nor n can be 0 here.
  const double divisor = static_cast<double>(how == VarianceKind::sample ? n - 1 : n);
  if (allPlainNumbers(values)) return call.number(plainSquaredDeviations(values) / divisor);
  Value squares(call.context);
  valueSquaredDeviations(call.context, values, squares);
  return call.copyOf(divide(squares, divisor));
}

Value* standardDeviationOfValues(FunctionCall& call, const std::vector<const Value*>& values,
                                 VarianceKind how) {
  // The variance comes back in the call's scratch Value, which copyOf fills again below, so the
  // root is taken from a separate copy. An error from too few values is not tested here but goes
  // to fnSQRT as its argument.
  Value variance(call.context);
  variance.assign(*varianceOfValues(call, values, how));
  return call.copyOf(*fnSQRT(nullptr, &variance));
}

}  // namespace kelvo
