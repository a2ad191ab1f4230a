#pragma once
// The LAPACKE and CBLAS functions that the numeric core and the stand-ins
// call, as the LAPACK engine module (platform/engines/lapack) hands them
// over. Callers include platform/lapack/Lapack.h instead.

#include "platform/os/EngineModule.h"

#include <cblas.h>
#include <lapacke.h>

// X(name) for each function handed over.
#define KELVO_LAPACK_FUNCTIONS(X) \
  X(LAPACKE_dgehrd)               \
  X(LAPACKE_dgeqp3)               \
  X(LAPACKE_dgeqrf_work)          \
  X(LAPACKE_dgesdd)               \
  X(LAPACKE_dgetrf)               \
  X(LAPACKE_dgetri)               \
  X(LAPACKE_dgetrs)               \
  X(LAPACKE_dhseqr)               \
  X(LAPACKE_dorghr)               \
  X(LAPACKE_dorgqr)               \
  X(LAPACKE_dorgtr)               \
  X(LAPACKE_dormqr)               \
  X(LAPACKE_dormqr_work)          \
  X(LAPACKE_dpotrf)               \
  X(LAPACKE_dpotrf_work)          \
  X(LAPACKE_dpotri)               \
  X(LAPACKE_dpotri_work)          \
  X(LAPACKE_dpotrs)               \
  X(LAPACKE_dpotrs_work)          \
  X(LAPACKE_dsteqr)               \
  X(LAPACKE_dsterf)               \
  X(LAPACKE_dsyev)                \
  X(LAPACKE_dsyevr)               \
  X(LAPACKE_dsygst)               \
  X(LAPACKE_dsygv)                \
  X(LAPACKE_dsytrd)               \
  X(LAPACKE_dsytrf)               \
  X(LAPACKE_dsytri)               \
  X(LAPACKE_dtrevc)               \
  X(LAPACKE_dtrtri_work)          \
  X(LAPACKE_dtrtrs)               \
  X(LAPACKE_dtrtrs_work)          \
  X(cblas_dgemm)                  \
  X(cblas_dgemv)                  \
  X(cblas_dtrmm)                  \
  X(cblas_dtrsm)

namespace platform::lapack {

struct LapackEngine {
  KELVO_LAPACK_FUNCTIONS(KELVO_ENGINE_FUNCTION_SLOT)
};

}  // namespace platform::lapack
