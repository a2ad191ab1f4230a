#pragma once
// Runs a piece of work in a child process whose address space may grow by
// at most a given number of bytes beyond what the process holds when it
// starts (as `ulimit -v` bounds a program), so that a test can show that
// reading a large input stays within a memory bound. AddressSanitizer's
// shadow memory makes such a bound meaningless: its builds leave these
// tests out (see KELVO_TEST_ADDRESS_SANITIZER).

#include "support/AddressSanitizer.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>

namespace kelvo::test {

// The exit status of a child that ran work within the bound: 0 when work
// returned true, 1 when it returned false, 2 when it threw (out of memory
// included), 3 when the bound could not be set, -1 when the child could not
// be made or ended otherwise.
inline int runWithinAddressSpace(std::uint64_t growth, const std::function<bool()>& work) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    unsigned long long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t bound = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + growth;
    const rlimit limit{bound, bound};
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    int status = 2;
    try {
      status = work() ? 0 : 1;
    } catch (...) {
    }
    _exit(status);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace kelvo::test
