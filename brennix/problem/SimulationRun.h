#pragma once
// The simulations of a compiled model, each with the registration pass
// over all trials, the prepared uniform numbers (the same seed in every
// simulation), the trials in blocks of at most 10^4 evaluated at once and
// the outputs' trials stored in their formula entries; then a last single
// evaluation of the other formulas.
#include "brennix/problem/SimulationModel.h"
#include "brennix/problem/UniformSampling.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::DAG {

// The trials of an uncertain variable or function, trial j at j - 1 (NaN
// where the trial gave no number): of the last simulation, and, in a run of
// several simulations, of each one (simulation s at s - 1). A run of one
// simulation keeps its trials once, in `trials`.
struct ElementTrials {
  const SimulationModelEntry* entry = nullptr;
  std::vector<double> trials;
  std::vector<std::vector<double>> simulations;

  // The trials of simulation s (0-based); null when there is no such
  // simulation.
  const std::vector<double>* simulation(std::int32_t s) const {
    if (simulations.empty()) return s == 0 && !trials.empty() ? &trials : nullptr;
    return s >= 0 && s < static_cast<std::int32_t>(simulations.size())
               ? &simulations[static_cast<std::size_t>(s)]
               : nullptr;
  }
};

class SimulationRun {
 public:
  static constexpr std::int32_t kBlockTrials = 10000;
  static constexpr std::int32_t kMaxTrials = 1000000;
  static constexpr std::int32_t kMaxSimulations = 1000;

  // The trial count and the seed, when given, replace the model's
  // settings; blockTrials is the most trials evaluated at once.
  struct Overrides {
    bool hasTrials = false;
    std::int32_t trials = 0;
    bool hasSeed = false;
    std::int32_t seed = 0;
    std::int32_t blockTrials = kBlockTrials;
  };

  SimulationRun(SimulationModel& model, const Overrides& overrides);

  // Runs every pass of every simulation; throws CSolverException at the
  // first error, leaving no statistics behind. afterEach is called after
  // simulation s (0-based) and ends the run early when it answers true;
  // afterBlock after each block of trials with the trials of the current
  // simulation done so far. Returns the simulations run.
  std::int32_t run(const std::function<bool(std::int32_t)>& afterEach = {},
                   const std::function<void(std::int32_t)>& afterBlock = {});

  std::int32_t trials() const { return plan_.trials; }
  std::int32_t simulations() const { return simulations_; }
  const std::vector<ElementTrials>& variables() const { return variables_; }
  const std::vector<ElementTrials>& outputs() const { return outputs_; }
  // The numbers prepared for uncertain variable i (1-based), trial j at j - 1.
  std::vector<double> preparedUniforms(std::int32_t i) const;

 private:
  void checkSettings(const Overrides& overrides);
  // One simulation: every pass and the outputs' trials kept.
  void runSimulation(const std::function<void(std::int32_t)>& afterBlock);
  void registrationPass();
  void prepareUniforms();
  // The entry that defines registry variable i; empty when none does.
  std::wstring variableName(std::int32_t i) const;
  void runBlock(std::int32_t offset, std::int32_t count);
  void storeOutputTrials();
  void evaluateFormulas();
  // Evaluates the entry (and what it reads); throws the pending error.
  void collect(ElementTrials& element, std::int32_t offset, std::int32_t count) const;

  SimulationModel& model_;
  SamplingPlan plan_;
  std::int32_t blockTrials_ = kBlockTrials;
  std::int32_t simulations_ = 1;
  std::vector<ElementTrials> variables_;
  std::vector<ElementTrials> outputs_;
  // The prepared numbers of the generator variables, which each block reads
  // from its start; the other variables' rows are released once the
  // registry holds them.
  UniformRows uniforms_;
  std::vector<std::int32_t> generatorVariables_;  // read positions 1..B in every block
};

}  // namespace Corvane::DAG
