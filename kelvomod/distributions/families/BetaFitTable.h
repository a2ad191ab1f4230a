#pragma once
// The table of the beta geometric-mean fit: rows in eleven groups by the
// smaller geometric mean g (0.01 to 0.49); within a group the larger mean h
// rises from g to 0.99 - g; (c, d) are the beta shapes whose geometric means
// of X and 1 - X are g and h.

namespace kelvo {

struct BetaFitRow {
  double g;
  double h;
  double c;
  double d;
};

inline constexpr int kBetaFitRows = 122;
extern const BetaFitRow kBetaFitTable[kBetaFitRows];

// The shapes of the beta distribution fitted to values[1..count] (each in
// [0, 1]) by their geometric means G1 of x and G2 of 1 - x, interpolated in
// the table; exchanged when G1 > G2. False, and the shapes unchanged, when
// no row reaches the larger mean or a mean is not a number.
bool betaGeometricMeanFit(int count, const double* values, double& alpha1, double& alpha2);

}  // namespace kelvo
