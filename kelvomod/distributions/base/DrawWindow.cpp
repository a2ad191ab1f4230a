/*
 * Keeps the bounds on the scale of the unshifted draw, clamps a drawn value to them and then adds
 * the shift.
 */
#include "kelvomod/distributions/base/DrawWindow.h"

namespace kelvo {

namespace {

bool mayBeInForceBelow(double lower) { return lower > -kBoundNotInForce; }
bool mayBeInForceAbove(double upper) { return upper < kBoundNotInForce; }

// NaN stays NaN.
double clampInto(double x, bool lowerInForce, double lower, bool upperInForce, double upper) {
  if (lowerInForce && x < lower) x = lower;
  if (upperInForce && x > upper) x = upper;
  return x;
}

}  // namespace

DrawWindow::DrawWindow(double lower, double upper, double shift, bool boundShift)
    : lower_(lower),
      upper_(upper),
      shift_(shift),
      givenLower_(lower),
      givenUpper_(upper),
      boundShift_(boundShift) {
  if (boundShift) {
    // A bound not in force stays as given, so the shift cannot bring it into force.
    if (mayBeInForceBelow(lower_)) lower_ -= shift;
    if (mayBeInForceAbove(upper_)) upper_ -= shift;
  }
  lowerInForce_ = mayBeInForceBelow(lower_);
  upperInForce_ = mayBeInForceAbove(upper_);
}

double DrawWindow::finish(double x) const {
  const double result = clampInto(x, lowerInForce_, lower_, upperInForce_, upper_) + shift_;
  if (!boundShift_) return result;
  // Subtracting and re-adding the shift can round past a given bound. With lower 2 and shift 5, x
  // = -4 becomes -3, then 2.
  return clampInto(result, lowerInForce_, givenLower_, upperInForce_, givenUpper_);
}

}  // namespace kelvo
