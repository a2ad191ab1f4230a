#pragma once
// The sampling workspace that a variate generator owns: a reference back to
// its generator, a count and two row-pointer matrices (absent until a
// sampler sizes them).

#include <cstdint>

namespace kelvo {

class CVariateGenerator;

struct SamplingWorkspace {
  explicit SamplingWorkspace(CVariateGenerator* owner) : owner(owner) {}
  ~SamplingWorkspace() { release(); }
  SamplingWorkspace(const SamplingWorkspace&) = delete;
  SamplingWorkspace& operator=(const SamplingWorkspace&) = delete;

  // Frees both matrices (allocDoubleMatrix layout) and marks them absent.
  void release();

  CVariateGenerator* owner = nullptr;  // borrowed
  std::int32_t count = 0;
  double** first = nullptr;
  double** second = nullptr;
};

}  // namespace kelvo
