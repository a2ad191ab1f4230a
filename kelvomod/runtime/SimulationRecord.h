#pragma once
// What a simulation run leaves for the statistics over its trials: the
// number of trials of the run and, per trial, whether it completed.

#include <cstdint>
#include <vector>

namespace kelvo {

struct SimulationRecord {
  std::int32_t trialCount = 0;
  // Entry i (1..trialCount) is non-zero when trial i completed; entry 0 is
  // not used.
  std::vector<std::uint8_t> trialCompleted;
};

}  // namespace kelvo
