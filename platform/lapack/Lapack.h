#pragma once
// LAPACKE and CBLAS for the numeric core and the stand-ins. The library is
// large (OpenBLAS alone brings tens of thousands of symbols to bind, and
// starts its worker threads when it is loaded), so it is an engine module,
// loaded the first time one of its functions is called: a file includes this
// header in place of <lapacke.h> and <cblas.h> and calls the functions by
// their usual names, which the definitions below turn into calls through the
// module's table (as a loader of graphics functions does).

#include "platform/lapack/LapackEngine.h"

namespace platform::lapack {

// Loads the module once per process; throws platform::os::EngineModuleMissing
// when it cannot be loaded.
const LapackEngine& lapackEngine();

}  // namespace platform::lapack

#define LAPACKE_dgehrd(...) (::platform::lapack::lapackEngine().LAPACKE_dgehrd)(__VA_ARGS__)
#define LAPACKE_dgeqp3(...) (::platform::lapack::lapackEngine().LAPACKE_dgeqp3)(__VA_ARGS__)
#define LAPACKE_dgeqrf_work(...) \
  (::platform::lapack::lapackEngine().LAPACKE_dgeqrf_work)(__VA_ARGS__)
#define LAPACKE_dgesdd(...) (::platform::lapack::lapackEngine().LAPACKE_dgesdd)(__VA_ARGS__)
#define LAPACKE_dgetrf(...) (::platform::lapack::lapackEngine().LAPACKE_dgetrf)(__VA_ARGS__)
#define LAPACKE_dgetri(...) (::platform::lapack::lapackEngine().LAPACKE_dgetri)(__VA_ARGS__)
#define LAPACKE_dgetrs(...) (::platform::lapack::lapackEngine().LAPACKE_dgetrs)(__VA_ARGS__)
#define LAPACKE_dhseqr(...) (::platform::lapack::lapackEngine().LAPACKE_dhseqr)(__VA_ARGS__)
#define LAPACKE_dorghr(...) (::platform::lapack::lapackEngine().LAPACKE_dorghr)(__VA_ARGS__)
#define LAPACKE_dorgqr(...) (::platform::lapack::lapackEngine().LAPACKE_dorgqr)(__VA_ARGS__)
#define LAPACKE_dorgtr(...) (::platform::lapack::lapackEngine().LAPACKE_dorgtr)(__VA_ARGS__)
#define LAPACKE_dormqr(...) (::platform::lapack::lapackEngine().LAPACKE_dormqr)(__VA_ARGS__)
#define LAPACKE_dormqr_work(...) \
  (::platform::lapack::lapackEngine().LAPACKE_dormqr_work)(__VA_ARGS__)
#define LAPACKE_dpotrf(...) (::platform::lapack::lapackEngine().LAPACKE_dpotrf)(__VA_ARGS__)
#define LAPACKE_dpotrf_work(...) \
  (::platform::lapack::lapackEngine().LAPACKE_dpotrf_work)(__VA_ARGS__)
#define LAPACKE_dpotri(...) (::platform::lapack::lapackEngine().LAPACKE_dpotri)(__VA_ARGS__)
#define LAPACKE_dpotri_work(...) \
  (::platform::lapack::lapackEngine().LAPACKE_dpotri_work)(__VA_ARGS__)
#define LAPACKE_dpotrs(...) (::platform::lapack::lapackEngine().LAPACKE_dpotrs)(__VA_ARGS__)
#define LAPACKE_dpotrs_work(...) \
  (::platform::lapack::lapackEngine().LAPACKE_dpotrs_work)(__VA_ARGS__)
#define LAPACKE_dsteqr(...) (::platform::lapack::lapackEngine().LAPACKE_dsteqr)(__VA_ARGS__)
#define LAPACKE_dsterf(...) (::platform::lapack::lapackEngine().LAPACKE_dsterf)(__VA_ARGS__)
#define LAPACKE_dsyev(...) (::platform::lapack::lapackEngine().LAPACKE_dsyev)(__VA_ARGS__)
#define LAPACKE_dsyevr(...) (::platform::lapack::lapackEngine().LAPACKE_dsyevr)(__VA_ARGS__)
#define LAPACKE_dsygst(...) (::platform::lapack::lapackEngine().LAPACKE_dsygst)(__VA_ARGS__)
#define LAPACKE_dsygv(...) (::platform::lapack::lapackEngine().LAPACKE_dsygv)(__VA_ARGS__)
#define LAPACKE_dsytrd(...) (::platform::lapack::lapackEngine().LAPACKE_dsytrd)(__VA_ARGS__)
#define LAPACKE_dsytrf(...) (::platform::lapack::lapackEngine().LAPACKE_dsytrf)(__VA_ARGS__)
#define LAPACKE_dsytri(...) (::platform::lapack::lapackEngine().LAPACKE_dsytri)(__VA_ARGS__)
#define LAPACKE_dtrevc(...) (::platform::lapack::lapackEngine().LAPACKE_dtrevc)(__VA_ARGS__)
#define LAPACKE_dtrtri_work(...) \
  (::platform::lapack::lapackEngine().LAPACKE_dtrtri_work)(__VA_ARGS__)
#define LAPACKE_dtrtrs(...) (::platform::lapack::lapackEngine().LAPACKE_dtrtrs)(__VA_ARGS__)
#define LAPACKE_dtrtrs_work(...) \
  (::platform::lapack::lapackEngine().LAPACKE_dtrtrs_work)(__VA_ARGS__)
#define cblas_dgemm(...) (::platform::lapack::lapackEngine().cblas_dgemm)(__VA_ARGS__)
#define cblas_dgemv(...) (::platform::lapack::lapackEngine().cblas_dgemv)(__VA_ARGS__)
#define cblas_dtrmm(...) (::platform::lapack::lapackEngine().cblas_dtrmm)(__VA_ARGS__)
#define cblas_dtrsm(...) (::platform::lapack::lapackEngine().cblas_dtrsm)(__VA_ARGS__)
