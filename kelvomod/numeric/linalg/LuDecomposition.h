#pragma once
// LU decomposition with implicit partial pivoting, back substitution,
// determinants, inverses and solves of square row-pointer matrices, and
// Gauss-Jordan elimination with full pivoting. Above 100 rows, and for 0-based
// matrices, determinants, inverses and solves go to LAPACK.

namespace kelvo {

// Crout's method in place (L below the diagonal with a unit diagonal, U on and
// above it); index[1..n] records the row interchanges and sign their parity.
// False for a singular matrix (a zero row or a zero pivot).
bool luDecompose(double** m, int n, int* index, double& sign);

// Solves with a decomposition from luDecompose; b[1..n] in and out.
void luBackSubstitute(double** lu, int n, const int* index, double* b);

// The determinant; the matrix is overwritten; 0 when singular.
double luDeterminant(int n, double** m, bool zeroBased);

// The inverse written over m; false (m unchanged) when singular.
bool luInverse(int n, double** m, bool zeroBased);

// The solution of m x = b written over b; false when singular.
bool luSolve(double** m, int n, double* b, bool zeroBased);

// Gauss-Jordan elimination in place: m becomes its inverse and b the solution.
bool gaussJordanSolve(double** m, int n, double* b);

}  // namespace kelvo
