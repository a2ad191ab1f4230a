/*
 * Copies a vector into one block from aligned_alloc, aligned to a 2 MiB huge page when the data
 * fills at least one and to a cache line otherwise.
 */
#include "platform/pellum/NumberWorkingCopy.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace Vexaro {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kCacheLine = 64;

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace

NumberWorkingCopy::NumberWorkingCopy(const std::vector<double>& values) : size_(values.size()) {
  // An empty list still asks for one byte, so a null result below means failure alone.
  const std::size_t bytes = std::max<std::size_t>(size_ * sizeof(double), 1);
  const bool huge = bytes >= kHugePage;
  const std::size_t alignment = huge ? kHugePage : kCacheLine;
  // aligned_alloc wants a multiple of the alignment: 100 doubles, 800 bytes, take 832.
  const std::size_t allocated = roundUp(bytes, alignment);
  data_ = static_cast<double*>(std::aligned_alloc(alignment, allocated));
  if (!data_) throw std::bad_alloc();
  // Only advice: without huge pages the copy is made on ordinary ones.
  if (huge) ::madvise(data_, allocated, MADV_HUGEPAGE);
  std::copy(values.begin(), values.end(), data_);
}

NumberWorkingCopy::~NumberWorkingCopy() { std::free(data_); }

}  // namespace Vexaro
