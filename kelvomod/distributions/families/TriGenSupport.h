#pragma once
// The ends of a general triangular distribution, whose bottom and top are
// percentiles (botperc, topperc) rather than the ends of its support.

namespace kelvo {

struct TriGenParams {
  double bottom;
  double likely;
  double top;
  double botperc;
  double topperc;
};

// A topperc above 1 means that both percentiles are percentages: both are
// divided by 100.
void scaleTriGenPercentiles(TriGenParams& p);

// r(q) = q - (1 - g)(likely - bottom) / ((1 - f)(top - likely) + (1 - g)(likely - bottom))
// with f = sqrt(botperc/q) and g = sqrt((1 - topperc)/(1 - q)): zero at the
// cumulative probability q of the most likely value.
double triGenModeResidual(const TriGenParams& p, double q);

// The root of triGenModeResidual by bisection on [botperc, topperc], to a
// bracket narrower than 1e-6 (its left end); NaN when a bracket's ends do not
// differ in sign or are not finite.
double triGenModeProbability(const TriGenParams& p);

// The support ends for the mode probability q: bottom (top) itself when the
// most likely value equals it.
void triGenSupport(const TriGenParams& p, double q, double& lo, double& hi);

}  // namespace kelvo
