#pragma once
// The BLAS library's thread count for the host process.

// The BLAS library (OpenBLAS) starts a worker per core when it is loaded and
// keeps them waiting; one formula or model run gains nothing from them. Sets
// the count to one unless the user's environment asks for a number
// (OPENBLAS_NUM_THREADS or OMP_NUM_THREADS set). A process-wide setting: the
// host makes it, never a library, before anything loads the BLAS (it is
// loaded on first use, platform/lapack), which reads it then.
void limitBlasThreadsToOne();
