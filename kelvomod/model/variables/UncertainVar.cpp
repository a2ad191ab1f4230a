/*
 * Keeps the fixed value, sample and bounds of an uncertain variable, which starts at use mode 3
 * and moves to mode 0, the one hasFixedValue looks for, when setBaseValue receives a finite
 * number.
 */
#include "kelvomod/model/variables/UncertainVar.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/fit/DataFitCache.h"
#include "kelvomod/distributions/fit/MomentFitCache.h"
#include "kelvomod/distributions/sip/SipPacket.h"

#include <cmath>

namespace kelvo {
namespace {

// The left operand only when it is strictly greater (smaller); otherwise,
// and with NaN on either side, the right one.
double clipMaxKeepingLeft(double left, double right) { return left > right ? left : right; }
double clipMinKeepingLeft(double left, double right) { return left < right ? left : right; }

}  // namespace

UncertainVar::UncertainVar() {
  classCode = inputclass::uncertainVariable;
  useMode = 3;
}

// Defined here, where the types behind the unique_ptr members are complete, as deleting them
// requires.
UncertainVar::~UncertainVar() = default;

bool UncertainVar::hasFixedValue() const { return useMode == 0 && std::isfinite(fixedValue); }

void UncertainVar::setSampleValues(std::int32_t count, const double* values, bool zeroBased) {
  sampleCount = values && count > 0 ? count : 0;
  sampleValues.assign(static_cast<std::size_t>(sampleCount) + 1, 0.0);
  // Points at the first real value, so one loop serves both layouts: zero-based {7, 8} gives
  // sampleValues {0, 7, 8}.
  const double* first = zeroBased ? values : values + 1;
  for (std::int32_t i = 0; i < sampleCount; ++i) sampleValues[i + 1] = first[i];
}

void UncertainVar::setBaseValue(double x) {
  fixedValue = x;
  // A NaN or infinite x is stored but leaves the use mode as it was.
  if (std::isfinite(x)) useMode = 0;
}

void UncertainVar::clipToSupport(const CDist* dist, double lower1, double upper1, double lower2,
                                 double upper2) {
  // A NaN also discards the bound before it: with lowerBound 1, lower1 NaN and lower2 0, the inner
  // call yields NaN and the outer one 0.
  lowerBound = clipMaxKeepingLeft(clipMaxKeepingLeft(lowerBound, lower1), lower2);
  upperBound = clipMinKeepingLeft(clipMinKeepingLeft(upperBound, upper1), upper2);
  if (!dist) return;
  lowerBound = clipMaxKeepingLeft(lowerBound, dist->supportLower);
  upperBound = clipMinKeepingLeft(upperBound, dist->supportUpper);
}

}  // namespace kelvo
