#pragma once
// The metalog quantile's unbounded sum M(y) = sum a_j t_j(y) in the
// standard term order 1, L, uL, u, u^2, u^2 L, u^3, ... of the probability
// y (u = y - 1/2, L the logit), and its least-squares fit to data: the
// engine's metalog distribution and the data-mining generator's marginals
// both fit through it.

#include <cmath>
#include <cstdint>
#include <vector>

namespace kelvo {

// The logit L(y) = ln(y / (1 - y)), taken as the logarithm of the quotient.
inline double metalogLogit(double y) { return std::log(y / (1.0 - y)); }

// The k standard-order terms at probability y into row; the powers of u
// are taken by repeated products.
void metalogStandardRow(std::int32_t k, double y, double* row);

// The value that M(p) matches for the datum x: ln((x - lower) / (upper - x))
// with both bounds finite, ln(x - lower) or -ln(upper - x) with one, else x.
double metalogTransformedDatum(double x, double lower, double upper);

// (r - 0.5) / n for the datum that comes r-th in ascending order.
std::vector<double> metalogPlottingPositions(std::int32_t n, const double* x);

// The k coefficients (2 to 16) fitted to the n data x at the probabilities
// p by the normal equations (X^T X + ridge I) a = X^T z, z the transformed
// data; false when the system is singular or cannot be allocated. The data
// must lie strictly within the finite bounds.
bool metalogLeastSquares(std::int32_t k, std::int32_t n, const double* p, const double* x,
                         double lower, double upper, double ridge, double* coefficients);

}  // namespace kelvo
