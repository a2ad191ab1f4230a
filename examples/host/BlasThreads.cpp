/*
 * Holds OpenBLAS to one thread unless the environment already names a count.
 */
#include "examples/host/BlasThreads.h"

#include <cstdlib>

void limitBlasThreadsToOne() {
  if (std::getenv("OPENBLAS_NUM_THREADS") || std::getenv("OMP_NUM_THREADS")) return;
  ::setenv("OPENBLAS_NUM_THREADS", "1", 0);
}
