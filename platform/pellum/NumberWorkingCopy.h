#pragma once
// A copy of a list of numbers to select or reorder in, the caller's list
// left as it is. A large copy is placed on transparent huge pages where the
// system offers them: the copy then costs a few hundred page faults instead
// of one per 4 KiB, and the selection that follows fewer TLB misses.

#include <cstddef>
#include <vector>

namespace Vexaro {

class NumberWorkingCopy {
 public:
  // Throws std::bad_alloc when the memory is not there.
  explicit NumberWorkingCopy(const std::vector<double>& values);
  ~NumberWorkingCopy();
  NumberWorkingCopy(const NumberWorkingCopy&) = delete;
  NumberWorkingCopy& operator=(const NumberWorkingCopy&) = delete;

  double* begin() { return data_; }
  double* end() { return data_ + size_; }
  double& operator[](std::size_t i) { return data_[i]; }

 private:
  double* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace Vexaro
