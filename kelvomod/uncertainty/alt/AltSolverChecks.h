#pragma once
// The first and the last check of every solver of the alternate-parameter
// entries: the percentile pairs that a call gives must rise together, and
// every solved natural parameter must be a usable number.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace kelvo {

// Probabilities of percentile pairs lie in [0.01, 0.99].
inline constexpr double kMinPercentileProbability = 0.01;
inline constexpr double kMaxPercentileProbability = 0.99;
// What a quantity that a call does not give holds; "given" means finite.
inline constexpr double kAltAbsent = std::numeric_limits<double>::quiet_NaN();
// What a routine writes into a parameter that it could not find: the
// largest finite double, as the root finders leave it.
inline constexpr double kAltUnsolved = std::numeric_limits<double>::max();

// A quantity counts as given when it is finite.
inline bool isGiven(double v) { return std::isfinite(v); }

// Whether p lies in the range of percentile probabilities (NaN does not).
inline bool isPercentileProbability(double p) {
  return p >= kMinPercentileProbability && p <= kMaxPercentileProbability;
}

// True when the pairs (pk, xk) are acceptable: every pair with a finite
// probability has it in [0.01, 0.99], and any two such pairs rise strictly
// together, (pi - pk) * (xi - xk) > 0. A pair with a NaN probability is
// absent; a comparison that involves a NaN passes.
bool checkPercentilePairs(double p1, double x1, double p2 = kAltAbsent, double x2 = kAltAbsent,
                          double p3 = kAltAbsent, double x3 = kAltAbsent, double p4 = kAltAbsent,
                          double x4 = kAltAbsent);

// False when a solved parameter is not finite (NaN from 0/0, an infinity
// from x/0) or holds kAltUnsolved; a finite parameter outside the family's
// domain (a negative scale) is usable here and left to the distribution.
bool solutionIsUsable(std::initializer_list<double> solved);

// AltSolverStatus::solved when solutionIsUsable, else unusableSolution.
AltSolverStatus statusOfSolution(std::initializer_list<double> solved);

}  // namespace kelvo
