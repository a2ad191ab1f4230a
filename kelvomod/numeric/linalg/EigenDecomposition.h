#pragma once
// Eigenvalues and eigenvectors: cyclic Jacobi rotations for small symmetric
// matrices, and the LAPACK route of the matrix worksheet functions.

namespace kelvo {

// Symmetric 1-based n x n matrix; eigenvalues into d[1..n] (unsorted),
// eigenvectors as the columns of v when v is given, the rotation count into
// *rotations when given. The upper triangle of m is destroyed. False after 50
// sweeps without convergence.
bool jacobiEigen(double** m, int n, double* d, double** v, int* rotations);

// Real parts (and imaginary parts, eigenvectors, each when given) through
// the symmetric LAPACK route when m is exactly symmetric, else the general one.
bool eigenDecompose(int n, double** m, double* re, double* im, double** vectors, bool zeroBased);

}  // namespace kelvo
