#pragma once
// Cholesky factorisation of a symmetric positive definite matrix.

namespace kelvo {

// In place for a 1-based n x n matrix read from its diagonal and upper
// triangle: on success the lower triangle (diagonal included) holds L with
// M = L L^T and the upper triangle is cleared. False when a pivot is not
// positive (M is then partly overwritten). The same algorithm serves every n.
bool choleskyFactor(double** m, int n);

}  // namespace kelvo
