#pragma once
// Real and complex roots of a polynomial of degree up to 50, as the
// eigenvalues of its balanced companion matrix.

namespace kelvo {

inline constexpr int kMaxPolynomialDegree = 50;

// c[0..n] for c[0] + c[1] x + ... + c[n] x^n; roots into re[1..n], im[1..n],
// sorted by real part (of a complex pair the negative imaginary part first).
// False for absent arrays, a negative degree or one above 50, c[n] = 0, a
// coefficient that is not finite, or a QR failure.
bool polynomialRoots(const double* c, int n, double* re, double* im);

// Radix-2 balancing of a 1-based n x n matrix in place.
void balanceMatrix(double** m, int n);

// Eigenvalues of a 1-based upper Hessenberg matrix (destroyed) by the Francis
// double-shift QR algorithm; false after 30 iterations without deflation.
bool hessenbergEigenvalues(double** h, int n, double* re, double* im);

}  // namespace kelvo
