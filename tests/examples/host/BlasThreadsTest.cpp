// The host's BLAS thread count: one unless the user's environment asks for a
// number, in force although the BLAS is loaded only when first used. Each
// case runs in a process of its own, where nothing has loaded the BLAS yet.

#include "examples/host/BlasThreads.h"
#include "platform/lapack/Lapack.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The loaded BLAS's thread count, or -1 when no OpenBLAS is loaded.
int loadedBlasThreads() {
  void* blas = ::dlopen("libopenblas.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!blas) return -1;
  const auto threads = reinterpret_cast<int (*)()>(::dlsym(blas, "openblas_get_num_threads"));
  return threads ? threads() : -1;
}

// Sets the two variables (null: unset), makes the host's setting, multiplies
// through the BLAS and exits with the BLAS's thread count.
[[noreturn]] void exitWithBlasThreads(const char* openblasThreads, const char* ompThreads) {
  const auto put = [](const char* name, const char* value) {
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  };
  put("OPENBLAS_NUM_THREADS", openblasThreads);
  put("OMP_NUM_THREADS", ompThreads);
  if (loadedBlasThreads() != -1) std::exit(100);  // the case would prove nothing
  limitBlasThreadsToOne();
  const double a[] = {1, 2, 3, 4}, identity[] = {1, 0, 0, 1};
  double product[4];
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.0, a, 2, identity, 2, 0.0,
              product, 2);
  std::exit(product[3] == 4 ? loadedBlasThreads() : 101);
}

// The threads the BLAS may start for a requested two: no more than the cores
// the process may run on.
int twoThreadsAtMost() {
  cpu_set_t cores;
  return ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? std::min(2, CPU_COUNT(&cores)) : 1;
}

TEST(BlasThreads, OneUnlessTheEnvironmentAsksForANumber) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exitWithBlasThreads(nullptr, nullptr), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(exitWithBlasThreads("2", nullptr), testing::ExitedWithCode(twoThreadsAtMost()), "");
  EXPECT_EXIT(exitWithBlasThreads(nullptr, "2"), testing::ExitedWithCode(twoThreadsAtMost()), "");
}

}  // namespace
