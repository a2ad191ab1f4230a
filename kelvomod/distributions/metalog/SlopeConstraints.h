#pragma once
// The data side and the density conditions of the constrained parity-order
// fit. With Q(y) = P(u) + G(u) L(y) (u = y - 1/2, L = ln(y / (1 - y))) the
// density is positive where the scaled slope s(y) = y (1 - y) Q'(y) is; s
// stays finite up to both ends, s(0) = G(-1/2) and s(1) = G(1/2). A
// constraint row r at probability x satisfies r . a = s(x) for every
// parity-order coefficient vector a.
//
// p and q are the lengths of the polynomial part P and the logit part G;
// layout is the term layout table of buildTermLayout for the same k and q.
// Arrays are zero-based; NaN marks a probability outside [0, 1] or a
// missing array.

#include <cstdint>
#include <vector>

namespace kelvo {

// X[j][t] = term t of the parity order at y[j], for n rows and k columns.
void parityDesignMatrix(std::int32_t n, const double *y, std::int32_t k, double **X);

// One row per point, in order; no rows at all when a point lies outside
// [0, 1] or is NaN.
void slopeConstraintRows(const std::vector<double> &points, std::int32_t p, std::int32_t q,
                         double ***layout, std::vector<std::vector<double>> &rows);
// The row at 0 < x < 1, and at x = 0 or x = 1.
void slopeRowInterior(std::int32_t p, std::int32_t q, double ***layout, double x,
                      std::vector<double> &row);
void slopeRowEndpoint(std::int32_t p, std::int32_t q, double x, std::vector<double> &row);

// s(y), s'(y) and s''(y) on [0, 1]; s'' needs a layout built for k >= 5.
double scaledSlope(std::int32_t p, const double *P, std::int32_t q, const double *G,
                   double ***layout, double y);
double scaledSlopeD1(std::int32_t p, const double *P, std::int32_t q, const double *G,
                     double ***layout, double y);
double scaledSlopeD2(std::int32_t p, const double *P, std::int32_t q, const double *G,
                     double ***layout, double y);
// s(y) for the parity-order coefficients a[0..k-1].
double scaledSlopeParity(std::int32_t k, const double *a, double ***layout, double y);

// Probabilities where a local minimum of s on a grid dense at both ends is
// negative (each refined by Newton's method on s'), then 0 and 1 when s
// falls towards that end to a negative limit.
void findNegativeSlopePoints(std::int32_t k, const double *a, double ***layout,
                             std::vector<double> &points);

using ScaledSlopeFunction = double (*)(std::int32_t p, const double *P, std::int32_t q,
                                       const double *G, double ***layout, double y);
// Newton's method for f = 0 from the middle of [lo, hi]: NaN when a callback
// is missing, an iterate leaves the bracket or 100 steps do not settle.
double newtonInBracket(double lo, double hi, ScaledSlopeFunction f, ScaledSlopeFunction fprime,
                       std::int32_t p, const double *P, std::int32_t q, const double *G,
                       double ***layout);

}  // namespace kelvo
