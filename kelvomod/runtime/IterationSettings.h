#pragma once
// How a run calculates a circle among its formulas: refused (error 23), or,
// with iterate set, each formula of the circle evaluated again until two
// values differ by less than maxChange, error 45 beyond maxIterations.

#include <cstdint>

namespace kelvo {

struct IterationSettings {
  bool iterate = false;
  std::int32_t maxIterations = 100;
  double maxChange = 0.001;
};

}  // namespace kelvo
