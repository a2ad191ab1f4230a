#pragma once
// Closed-form integrals over 0 < y < 1 of u^p L^q (u = y - 1/2,
// L = ln(y / (1 - y))) for q = 0, 1, 2, and from them the mean and the
// variance of an unbounded metalog in the parity order. I(p, q) vanishes when
// p + q is odd; the integral routines give NaN for that parity. Coefficients
// are read through the address of a_1 (a[j - 1] = a_j).

#include <cstdint>

namespace kelvo {

// s(n, k), the signed Stirling number of the first kind: the coefficient of
// x^k in x (x - 1) ... (x - n + 1). 0 for n > 20, where values leave the
// 64-bit range, and for negative arguments.
std::int64_t stirlingFirstKind(std::int32_t n, std::int32_t k);

// A zeroed (rows + 1) x (cols + 1) matrix of 64-bit integers laid out as
// allocDoubleMatrix lays out doubles; false (out null) when it cannot be had.
bool allocIntMatrix(std::int32_t rows, std::int32_t cols, std::int64_t**& out);
void freeIntMatrix(std::int64_t**& matrix);

double basisIntegralPower(std::int32_t p);       // I(p, 0), p even
double basisIntegralLog(std::int32_t p);         // I(p, 1), p odd
double basisIntegralLogSquared(std::int32_t p);  // I(p, 2), p even

// Variance of parity-order term j, and covariances of two even-numbered or
// two odd-numbered terms (0 for any other pair).
double basisTermVariance(std::int32_t j);
double evenTermCovariance(std::int32_t j, std::int32_t l);
double oddTermCovariance(std::int32_t j, std::int32_t l);

// E[X] and Var[X] of X = M(Y), Y uniform; NaN for a null a.
double metalogMean(std::int32_t k, const double* a);
double metalogVariance(std::int32_t k, const double* a);

}  // namespace kelvo
