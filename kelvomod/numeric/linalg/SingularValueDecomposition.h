#pragma once
// The Golub-Reinsch singular value decomposition A = U W V^T.

namespace kelvo {

// a: 1-based m x n matrix, replaced by U; w: 1-based n singular values
// (unsorted, non-negative); v: 1-based n x n matrix V. At most 30 QR sweeps
// per singular value: after the 30th the current value is accepted.
void svdDecompose(double** a, int m, int n, double* w, double** v);

}  // namespace kelvo
