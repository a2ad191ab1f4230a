// Draws by inverse transform between the cumulative probabilities of two
// truncation bounds, and sums of draws with a deductible and a limit.

#include <cmath>

#include "kelvomod/distributions/base/DrawWindow.h"
#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

// Keeps one remembered bound and its probability per side, so a run of draws with the same
// truncation pays for the root search behind the cdf just once. The bound is compared exactly, and
// the entry holds only for the coefficients it was computed with, which is why both fits call
// startTruncationCacheAfresh.
double CMetalog::truncationProbability(double bound, double& cachedBound, double& cachedProbability,
                                       ValueMember cdfMember) {
  if (bound == cachedBound) return cachedProbability;
  cachedProbability = (this->*cdfMember)(bound);
  cachedBound = bound;
  return cachedProbability;
}

// The probability range left by the truncation is found first, then u is stretched over it and
// sent through the quantile. The shift is added last, so the quantile and the cdf work on the
// unshifted scale.
double CMetalog::drawOf(double min, double max, double shift, double u, bool shifted,
                        QuantileMember quantileMember, ValueMember cdfMember) {
  // A u outside 0 to 1 is the caller's way to ask for a fresh uniform; a valid u is used as it
  // stands and leaves the generator untouched.
  if (!isProbability(u, true)) u = generator_->drawUniform(0.0, 1.0, false, -1.0, 0);
  const DrawWindow window(min, max, shift, shifted);
  // A truncation inside the object's own bound is active; without a bound
  // one short of +-1e30 is.
  const bool lowActive =
      std::isfinite(lowerBound_) ? window.lower() > lowerBound_ : window.lowerInForce();
  const bool highActive =
      std::isfinite(upperBound_) ? window.upper() < upperBound_ : window.upperInForce();
  // Without an active side no cdf is needed, and u is itself the probability.
  if (!lowActive && !highActive) return (this->*quantileMember)(u, nullptr) + shift;
  const double fLo = lowActive ? truncationProbability(window.lower(), truncationLowPoint_,
                                                       truncationLowProbability_, cdfMember)
                               : 0.0;
  const double fHi = highActive ? truncationProbability(window.upper(), truncationHighPoint_,
                                                        truncationHighProbability_, cdfMember)
                                : 1.0;
  // A side that is not active stands at exactly 0 or 1. Equal ends pass, and every u then maps to
  // the same quantile.
  if (!isProbability(fLo, true) || !isProbability(fHi, true) || fLo > fHi) return kNaN;
  // With fLo = 0.2, fHi = 0.7 and u = 0.5 the quantile is taken at 0.2 + 0.5 * 0.5 = 0.45.
  return (this->*quantileMember)(fLo + (fHi - fLo) * u, nullptr) + shift;
}

double CMetalog::draw(double min, double max, double shift, double u, bool shifted) {
  return drawOf(min, max, shift, u, shifted, &CMetalog::quantile, &CMetalog::cdf);
}

double CMetalog::drawUnbounded(double min, double max, double shift, double u, bool shifted) {
  return drawOf(min, max, shift, u, shifted, &CMetalog::quantileUnbounded, &CMetalog::cdfUnbounded);
}

double CMetalog::drawSpt(double min, double max, double shift, double u, bool shifted) {
  return drawOf(min, max, shift, u, shifted, &CMetalog::quantileSpt, &CMetalog::cdfSpt);
}

// The bounds and the shift stay fixed over the sum, and only the uniform g changes from draw to
// draw. It reaches drawOf as u, so no second uniform is drawn for it.
double CMetalog::sumDrawsOf(double min, double max, double shift, std::int32_t count,
                            double deductible, double limit, bool shifted, DrawMember drawMember) {
  // Each draw takes a fresh uniform from the main stream, as
  // drawUniform(0, 1, false, -1, 0) gives it.
  return generator_->sumOfDraws(count, deductible, limit, [&](double g) {
    return (this->*drawMember)(min, max, shift, g, shifted);
  });
}

// The unnamed fourth argument holds the place of u in the signature and has no effect.
double CMetalog::sumDraws(double min, double max, double shift, double, std::int32_t count,
                          double deductible, double limit, bool shifted) {
  return sumDrawsOf(min, max, shift, count, deductible, limit, shifted, &CMetalog::draw);
}

double CMetalog::sumDrawsSpt(double min, double max, double shift, double, std::int32_t count,
                             double deductible, double limit, bool shifted) {
  return sumDrawsOf(min, max, shift, count, deductible, limit, shifted, &CMetalog::drawSpt);
}

}  // namespace kelvo
