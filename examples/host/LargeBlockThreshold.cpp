/*
 * Fixes glibc's mmap threshold at 131072 bytes; setting it explicitly also turns off its dynamic
 * growth.
 */
#include "examples/host/LargeBlockThreshold.h"

#include <malloc.h>

#include <cstdlib>

void keepLargeBlockThreshold() {
  if (std::getenv("MALLOC_MMAP_THRESHOLD_")) return;
  constexpr int kStartingThreshold = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kStartingThreshold);
}
