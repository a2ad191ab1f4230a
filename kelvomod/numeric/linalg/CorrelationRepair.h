#pragma once
// Repair of a correlation matrix that is not positive definite, and the
// optional weighting of the matrix before the repair.

namespace kelvo {

// Checks C (1-based n x n) and writes the repaired matrix into R. status: 0
// positive definite with margin (R a copy), 1 repaired to
// (C + s I)/(1 + s) with s = 1.4901161193848e-8 - (smallest eigenvalue),
// 2 not symmetric, 3 a diagonal element not 1. False when the eigenvalues
// cannot be computed.
bool repairCorrelationMatrix(int n, double** c, double** r, int& status);

// Multiplies the elements of M (only the off-diagonal ones when skipDiagonal
// is set) by W[j][i] and divides them by the largest |M[i][j]|; nothing for
// rows or cols <= 0 or both below 2, and no division when every element is 0.
void weightAndNormalizeMatrix(int rows, int cols, double** m, double** w, bool skipDiagonal,
                              bool zeroBased);

}  // namespace kelvo
