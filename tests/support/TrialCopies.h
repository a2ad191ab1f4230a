#pragma once
// The trials a simulation run keeps, read where it keeps them, copied into
// a vector so that tests compare and pass them around as values.

#include <span>
#include <vector>

namespace kelvo::test {

inline std::vector<double> trialCopy(std::span<const double> trials) {
  return {trials.begin(), trials.end()};
}

}  // namespace kelvo::test
