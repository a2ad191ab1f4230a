#pragma once
// The error function, its complement and their inverses, and the
// standard-normal quantile. Pure functions; out-of-domain arguments give
// documented edge values (NaN, infinity).

#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {

namespace erf_detail {
// The rational form of erf(m) = m P(m^2) / Q(m^2) for |m| < 1/2.
inline constexpr double kErfNum[] = {1.1170334248975802, 0.14068131264228023,
                                     0.04481917077177939, 0.0018052212007856519,
                                     0.00019223877368396887};
inline constexpr double kErfDen[] = {0.9899450977749467,   0.4546572664299418,
                                     0.09227786828023543,  0.010463519793879432,
                                     0.0006725141344930594, 1.9975156139294637e-05};
}  // namespace erf_detail

double erfRational(double x);
double erfcRational(double x);

// erfcRational(m) for 0 <= m < 1/2, 1 - m P(m^2) / Q(m^2): inline and
// without branches, so that a loop over many m vectorises.
inline double erfcNearZero(double m) {
  const double z = m * m;
  return 1.0 - m * polyEvalEstrin(erf_detail::kErfNum, z) / polyEvalEstrin(erf_detail::kErfDen, z);
}

// e^(m^2) * erfc(m) for m >= 0, from the rational functions of erfcRational
// without forming e^(-m^2), so that it does not underflow for large m.
double erfcScaled(double m);

double erfInv(double x);   // x in [-1, 1]
double erfcInv(double x);  // x in [0, 2]

// The standard-normal quantile from the smaller of the tail probabilities p
// and q = 1 - p; q = the largest double means "not given" (q = 1 - p).
double normalQuantileTail(double p, double q);
double normalQuantileTail(double p);

// Phi^-1(p) for p in (0, 1); NaN at 0 and 1.
double normalInvStd(double p);

}  // namespace kelvo
