#pragma once
// The simulations of a compiled model, each with the registration pass
// over all trials, the prepared uniform numbers and the trial streams of
// the context's generator (the same seed in every simulation), the trials
// in blocks of at most 10^4 evaluated at once and the outputs' trials
// stored in their formula entries; then a last single evaluation of the
// other formulas.
#include "brennix/problem/SimulationModel.h"
#include "brennix/problem/UniformSampling.h"
#include "kelvomod/numeric/random/GeneratorKind.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
class CDist;
}  // namespace kelvo

namespace Corvane::DAG {

// The trials of an uncertain variable or function, trial j at position j of
// its store (position 0 unused; NaN where the trial gave no number): of the
// last simulation, and, in a run of several simulations, of each one
// (simulation s at s - 1). Each store is held once and only read once its
// simulation is done: an output's store is also its symbol's trial vector
// and its formula entry's packed trials, and a variable that shows the
// draws of its distribution call as they are shares the registry's record
// of them.
struct ElementTrials {
  const SimulationModelEntry* entry = nullptr;
  std::int32_t count = 0;  // trials of each simulation
  std::shared_ptr<double[]> store;
  std::vector<std::shared_ptr<double[]>> simulations;

  // The trials of the last simulation.
  std::span<const double> trials() const { return view(store); }
  // The trials of simulation s (0-based); empty when there is no such
  // simulation.
  std::span<const double> simulation(std::int32_t s) const {
    if (simulations.empty()) return s == 0 ? trials() : std::span<const double>();
    return s >= 0 && s < static_cast<std::int32_t>(simulations.size())
               ? view(simulations[static_cast<std::size_t>(s)])
               : std::span<const double>();
  }

 private:
  std::span<const double> view(const std::shared_ptr<double[]>& numbers) const {
    if (!numbers) return {};
    return {numbers.get() + 1, static_cast<std::size_t>(count)};
  }
};

class SimulationRun {
 public:
  static constexpr std::int32_t kBlockTrials = 10000;
  static constexpr std::int32_t kMaxTrials = 1000000;
  static constexpr std::int32_t kMaxSimulations = 1000;
  // The settings' codes run from 0 to these: the generators, and the
  // sampling methods (3 shifted Sobol).
  static constexpr std::int32_t kLastRandomGenerator = kelvo::generator::hdr;
  static constexpr std::int32_t kLastSamplingMethod = 3;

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
  // The uncertain variable or output of that name (letters A to Z compared
  // without regard to case); null when the run has none.
  const ElementTrials* elementNamed(std::wstring_view name) const;
  // The distribution that the first distribution call of a variable's
  // formula keeps; null for an output, a variable without such a call, or
  // before the run.
  const kelvo::CDist* distributionOf(const ElementTrials& element) const;
  // The numbers prepared for uncertain variable i (1-based), trial j at j - 1.
  std::vector<double> preparedUniforms(std::int32_t i) const;

 private:
  void checkSettings(const Overrides& overrides);
  // One simulation: every pass and the outputs' trials kept.
  void runSimulation(const std::function<void(std::int32_t)>& afterBlock);
  void registrationPass();
  void prepareUniforms();
  // The context's generator, which the draws that take no prepared number
  // read, seeded from the plan's seed as well: each trial draws from a
  // stream of its own (TrialStreams), the rest from the run's stream.
  void seedContextGenerator();
  // The entry that defines registry variable i; empty when none does.
  std::wstring variableName(std::int32_t i) const;
  // The entry that defines registry variable i; null when none does.
  const SimulationModelEntry* entryOfVariable(std::int32_t i) const;
  // Each output's store made anew, and each variable's when no
  // distribution call of its entry records its draws.
  void startStores();
  void runBlock(std::int32_t offset, std::int32_t count);
  // Keeps the block's trials of the element in its store.
  void collect(ElementTrials& element, std::int32_t offset, std::int32_t count) const;
  // Keeps the block's trials of variable k: nothing while they are the
  // draws that its distribution call recorded; at the first one that
  // differs the variable takes a store of its own.
  void collectVariable(std::size_t k, std::int32_t offset, std::int32_t count);
  // The draws registry variable i recorded this simulation, 1-based; null
  // when it holds none for the run's trials.
  double* recordedDraws(std::int32_t i) const;
  void storeOutputTrials();
  // The variables that showed their draws share the registry's record.
  void shareRecordedDraws();
  void evaluateFormulas();

  SimulationModel& model_;
  SamplingPlan plan_;
  std::int32_t blockTrials_ = kBlockTrials;
  std::int32_t simulations_ = 1;
  std::vector<ElementTrials> variables_;
  std::vector<ElementTrials> outputs_;
  // Per variable: the registry variable of the first distribution call in
  // its entry (0: none), and the one whose recorded draws it has shown so
  // far in the current simulation (0 once it holds a store of its own).
  std::vector<std::int32_t> callOfVariable_;
  std::vector<std::int32_t> drawnBy_;
  // The prepared numbers of the variables of RAND, RANDBETWEEN and the
  // generator functions, which each block reads from its start (the other
  // variables' numbers are read from the registry's rows); empty for the
  // other variables.
  std::vector<std::vector<double>> uniforms_;
  std::vector<std::int32_t> blockReadVariables_;  // read positions 1..B in every block
};

}  // namespace Corvane::DAG
