#pragma once
// The truncation window of one inverse-transform draw: steps 3 to 5 of the
// common draw rules, shared by every family's draw function.

#include "kelvomod/numeric/special/EvaluatorStatus.h"

#include <cstdint>

namespace kelvo {

// A truncation bound at or beyond this magnitude is not in force.
inline constexpr double kBoundNotInForce = 1e30;

class DrawWindow {
 public:
  // With boundShift, bounds that may be in force (above -1e30, below 1e30)
  // are reduced by the shift so that they limit the shifted result. A bound
  // is then in force when it lies inside (-1e30, 1e30).
  DrawWindow(double lower, double upper, double shift, bool boundShift)
      : lower_(lower),
        upper_(upper),
        shift_(shift),
        givenLower_(lower),
        givenUpper_(upper),
        boundShift_(boundShift) {
    if (boundShift) {
      if (mayBeInForceBelow(lower_)) lower_ -= shift;
      if (mayBeInForceAbove(upper_)) upper_ -= shift;
    }
    lowerInForce_ = mayBeInForceBelow(lower_);
    upperInForce_ = mayBeInForceAbove(upper_);
  }

  double lower() const { return lower_; }
  double upper() const { return upper_; }
  bool lowerInForce() const { return lowerInForce_; }
  bool upperInForce() const { return upperInForce_; }
  // A family whose Part tests the bounds otherwise (against its support)
  // replaces the default tests.
  void setInForce(bool lowerInForce, bool upperInForce) {
    lowerInForce_ = lowerInForce;
    upperInForce_ = upperInForce;
  }

  // With a bound in force, maps u into [F(lower), F(upper)], F from
  // cdf(x, &F) -> status (F(lower) = 0 and F(upper) = 1 for a bound not in
  // force). False, and the draw gives NaN, when the bounds cross, an
  // evaluator status is not 0, or the probabilities are not ordered inside
  // [0, 1]. A family may weigh the lower bound by its own rule (a discrete
  // family counts the mass on the bound in).
  template <typename LowerCdf, typename UpperCdf>
  bool narrow(double& u, LowerCdf lowerCdf, UpperCdf upperCdf) const {
    if (!lowerInForce_ && !upperInForce_) return true;
    if (upper_ < lower_) return false;
    double fLo = 0.0;
    double fHi = 1.0;
    if (lowerInForce_ && lowerCdf(lower_, &fLo) != kEvalOk) return false;
    if (upperInForce_ && upperCdf(upper_, &fHi) != kEvalOk) return false;
    if (!(fLo >= 0.0 && fLo <= 1.0 && fHi >= 0.0 && fHi <= 1.0 && fLo <= fHi)) return false;
    u = fLo + u * (fHi - fLo);
    return true;
  }
  template <typename Cdf>
  bool narrow(double& u, Cdf cdf) const {
    return narrow(u, cdf, cdf);
  }

  // The variate clamped into the bounds in force (the quantile may round
  // just past them), plus the shift; with boundShift the shifted result is
  // also kept inside the caller's own bounds.
  double finish(double x) const {
    const double result = clampInto(x, lowerInForce_, lower_, upperInForce_, upper_) + shift_;
    if (!boundShift_) return result;
    return clampInto(result, lowerInForce_, givenLower_, upperInForce_, givenUpper_);
  }

 private:
  static bool mayBeInForceBelow(double lower) { return lower > -kBoundNotInForce; }
  static bool mayBeInForceAbove(double upper) { return upper < kBoundNotInForce; }
  // NaN stays NaN.
  static double clampInto(double x, bool lowerInForce, double lower, bool upperInForce,
                          double upper) {
    if (lowerInForce && x < lower) x = lower;
    if (upperInForce && x > upper) x = upper;
    return x;
  }

  double lower_;
  double upper_;
  double shift_;
  double givenLower_;
  double givenUpper_;
  bool boundShift_;
  bool lowerInForce_;
  bool upperInForce_;
};

}  // namespace kelvo
