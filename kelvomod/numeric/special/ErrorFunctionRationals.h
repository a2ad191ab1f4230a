#pragma once
// The rational functions of the error function over its ranges near 0 and
// in the middle, and of its inverse near 0. They are inline so that loops
// over blocks of numbers take them in vector registers and give the same
// numbers as erfRational, erfcScaled and erfInv (ErrorFunctions.h), which
// use them one number at a time.

#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo::erf_rationals {

inline constexpr double kErfNum[] = {1.1170334248975802, 0.14068131264228023, 0.04481917077177939,
                                     0.0018052212007856519, 0.00019223877368396887};
inline constexpr double kErfDen[] = {0.9899450977749467,    0.4546572664299418,
                                     0.09227786828023543,   0.010463519793879432,
                                     0.0006725141344930594, 1.9975156139294637e-05};
inline constexpr double kErfcMidNum[] = {
    0.9999999999999892,  2.016719098695491,    2.0334493038775228,
    1.3036192048424995,  0.5780986302521861,   0.18275463061854574,
    0.04110260172693343, 0.006348969040437286, 0.0006138066387309207,
    2.853892058798777e-05};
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
    0.886226925452758,  -3.3766357514145087, 5.1435404286931545,  -3.9757965734067304,
    1.6281100544846556, -0.3322941145347177, 0.027356373384411086, -0.0004330290706835211};
inline constexpr double kErfInv1Den[] = {
    1.0,                -4.0719248245651825, 6.7259595602369355,  -5.758642552888369,
    2.7010353983086173, -0.6700174948333386, 0.07626943316586525, -0.002646479498649158};

// erf(m) for 0 <= m < 0.5.
inline double erfNearZero(double m) {
  const double z = m * m;
  return m * polyEvalEstrin(kErfNum, z) / polyEvalEstrin(kErfDen, z);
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
