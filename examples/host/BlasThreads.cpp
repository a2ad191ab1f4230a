#include "examples/host/BlasThreads.h"

#include <dlfcn.h>

#include <cstdlib>

void limitBlasThreadsToOne() {
  if (std::getenv("OPENBLAS_NUM_THREADS") || std::getenv("OMP_NUM_THREADS")) return;
  // Looked up rather than linked: the host does not pick the BLAS.
  using SetThreadCount = void (*)(int);
  const auto setThreadCount =
      reinterpret_cast<SetThreadCount>(::dlsym(RTLD_DEFAULT, "openblas_set_num_threads"));
  if (setThreadCount) setThreadCount(1);
}
