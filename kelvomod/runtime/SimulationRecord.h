#pragma once
// What a simulation run leaves for the statistics over its trials: the
// number of trials of the run and, per trial, whether it completed; and the
// settings of the run that the simulation information functions report.

#include <cstdint>
#include <vector>

namespace kelvo {

struct SimulationRecord {
  std::int32_t trialCount = 0;
  // Entry i (1..trialCount) is non-zero when trial i completed; entry 0 is
  // not used. Empty when every trial completed.
  std::vector<std::uint8_t> trialCompleted;
  std::int32_t seed = 0;
  // 0 Park-Miller, 1 Lecuyer CMRG, 2 WELL, 3 Mersenne Twister, 4 HDR.
  std::int32_t generatorKind = 1;
  // 0 custom, 1 Monte Carlo, 2 Latin Hypercube, 3 Sobol RQMC.
  std::int32_t samplingMethod = 1;
  std::int32_t singleSimulation = 0;  // above 0: reported as one simulation
};

}  // namespace kelvo
