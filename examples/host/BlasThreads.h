#pragma once
// The BLAS library's thread count for the host process.

// The BLAS library starts a worker per core in every process and keeps them
// waiting; one formula or model run gains nothing from them. Sets the count
// to one unless the user's environment asks for a number
// (OPENBLAS_NUM_THREADS or OMP_NUM_THREADS set). A process-wide setting: the
// host makes it, never a library. Nothing happens when the BLAS in use is
// not OpenBLAS.
void limitBlasThreadsToOne();
