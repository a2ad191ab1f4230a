#pragma once
// The rational functions of the error function over its middle range, of
// its inverse up to 0.85 and of the normal quantile's nearer tail (the
// range near 0 is erfcNearZero, ErrorFunctions.h). They are inline so that
// loops over blocks of numbers take them in vector registers and give the
// same numbers as erfcScaled, erfInv and normalQuantileTail, which use them
// one number at a time.

#include "kelvomod/numeric/special/Elementary.h"

#include <cmath>

namespace kelvo::erf_rationals {

inline constexpr double kErfcMidNum[] = {
    0.9999999999999892,    2.016719098695491,    2.0334493038775228,  1.3036192048424995,
    0.5780986302521861,    0.18275463061854574,  0.04110260172693343, 0.006348969040437286,
    0.0006138066387309207, 2.853892058798777e-05};
inline constexpr double kErfcMidDen[] = {1.0,
                                         3.1450982657907907,
                                         4.582312665466074,
                                         4.081359865933331,
                                         2.4670163186997796,
                                         1.0605339943111198,
                                         0.3295256097389463,
                                         0.07339642799281594,
                                         0.011278547023686922,
                                         0.0010879439261419052,
                                         5.058391992671494e-05};
inline constexpr double kErfInv1Num[] = {
    0.886226925452758,  -3.3766357514145087, 5.1435404286931545,   -3.9757965734067304,
    1.6281100544846556, -0.3322941145347177, 0.027356373384411086, -0.0004330290706835211};
inline constexpr double kErfInv1Den[] = {1.0,
                                         -4.0719248245651825,
                                         6.7259595602369355,
                                         -5.758642552888369,
                                         2.7010353983086173,
                                         -0.6700174948333386,
                                         0.07626943316586525,
                                         -0.002646479498649158};
inline constexpr double kErfInv2Num[] = {
    0.275023361607254,  7.990196417932504,   5.408036523806584,   -39.367053299570436,
    30.976557991052122, -3.0532108554060295, -2.3976335414463774, 0.25847255069830466};
inline constexpr double kErfInv2Den[] = {1.0,
                                         14.39632192561636,
                                         -6.567659888139633,
                                         -43.13381861299162,
                                         47.829918125451506,
                                         -13.421522241839597};

// Wichura's Algorithm AS 241 (PPND16), Applied Statistics 37 (1988): the
// normal quantile's tail for r = sqrt(-ln q) <= 5, in r - 1.6.
inline constexpr double kAs241C[] = {1.42343711074968357734,    4.63033784615654529590,
                                     5.76949722146069140550,    3.64784832476320460504,
                                     1.27045825245236838258,    2.41780725177450611770e-1,
                                     2.27238449892691845833e-2, 7.74545014278341407640e-4};
inline constexpr double kAs241D[] = {1.0,
                                     2.05319162663775882187,
                                     1.67638483018380384940,
                                     6.89767334985100004550e-1,
                                     1.48103976427480074590e-1,
                                     1.51986665636164571966e-2,
                                     5.47593808499534494600e-4,
                                     1.05075007164441684324e-9};

// The inverse error function at 0 <= m <= 0.85 with m^2 > 0.5, from
// logOneMinusM = ln(1 - m).
inline double erfInvMiddle(double m, double logOneMinusM) {
  const double z = m * m;
  return polyEval(kErfInv2Num, 7, z) / polyEval(kErfInv2Den, 5, z) * std::sqrt(-logOneMinusM);
}

// The standard normal quantile's magnitude at r = sqrt(-ln q) <= 5, q the
// smaller tail probability.
inline double normalQuantileTailNear(double r) {
  const double t = r - 1.6;
  return polyEval(kAs241C, 7, t) / polyEval(kAs241D, 7, t);
}

// e^(m^2) erfc(m) for 0.5 <= m <= 4.
inline double erfcScaledMiddle(double m) {
  return polyEvalEstrin(kErfcMidNum, m) / polyEvalEstrin(kErfcMidDen, m);
}

// The inverse error function at m >= 0 with m^2 <= 0.5.
inline double erfInvNearZero(double m) {
  const double z = m * m;
  return m * polyEval(kErfInv1Num, 7, z) / polyEval(kErfInv1Den, 7, z);
}

}  // namespace kelvo::erf_rationals
