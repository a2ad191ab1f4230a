/*
 * Runs a simulation over a built model and leaves the trials of each uncertain variable and output
 * in one array per element. The constructor checks the settings and fixes the plan. For each
 * simulation, run evaluates the whole model once to register its distribution calls, samples their
 * uniforms, evaluates the uncertain entries block by block and collects the numbers; the formulas
 * are computed once at the end. The steps share state through the model's context: the registry
 * with its uniform rows, the simulation record and the generator's trial streams. Registration
 * comes first because the number of registered variables sizes the rows and the reserved streams.
 */
#include "brennix/problem/SimulationRun.h"

#include "brennix/problem/SimulationErrors.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/runtime/Symbol.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>

namespace Corvane::DAG {
namespace {

// Marks a trial without a number, such as an error or a text; storeOutputTrials counts these NaNs
// as failed trials.
constexpr double kNoTrial = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kSimulationRunKind = 6;
constexpr std::int32_t kOutputRole = 10;
constexpr std::int32_t kRegistrationMode = kelvo::kind::degreeMap;
constexpr std::int32_t kTrialVectorMode = kelvo::kind::trialVector;
constexpr std::int32_t kSingleValueMode = kelvo::kind::number;

// Unlike ==, this takes a NaN as equal to the same NaN and keeps 0.0 and -0.0 apart, which agrees
// with the memcmp in collectVariable.
bool sameBits(double x, double y) {
  return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

// Both bounds are included. NaN and the infinities are refused, so a value that passes with bounds
// in the int32 range can be cast to it without loss.
bool isWholeIn(double x, double low, double high) {
  return std::isfinite(x) && x == std::trunc(x) && x >= low && x <= high;
}

// The refusal of a setting that takes the codes 0 to last: the setting, the
// value given and the codes it takes.
CSolverException refusedCode(const wchar_t* setting, double value, int last) {
  std::wstring given;
  kelvo::numberToShortText(value, given);
  std::wstring detail =
      std::wstring(L"engineSettings.") + setting + L": " + given + L"; accepted: ";
  for (int code = 0; code <= last; ++code) detail += (code ? L", " : L"") + std::to_wstring(code);
  return simulationError(kelvo::kErrorInvalidEnumerationValue, detail);
}

// The number of trial j (1-based) of a value evaluated over a block.
double trialNumber(const kelvo::Value& v, std::int32_t j) {
  if (v.kind == kelvo::kind::trialVector) {
    const auto* trials = static_cast<const kelvo::VectorValue*>(v.payload.get());
    return trials && j <= trials->size() ? trials->element(j) : kNoTrial;
  }
  // A single number or boolean counts for every trial of the block, whatever j is; the test relies
  // on the kinds between boolean and number being contiguous.
  if (v.kind >= kelvo::kind::boolean && v.kind <= kelvo::kind::number) return v.number;
  return kNoTrial;
}

// The trials 1..count of a value evaluated over a block, as one array when
// it holds them (a trial vector of at least count trials), else null.
const double* blockTrials(const kelvo::Value& v, std::int32_t count) {
  // Element 0 of a trial vector is skipped, so index 0 of the result is trial 1. On null the
  // callers read trial by trial through trialNumber.
  if (v.kind != kelvo::kind::trialVector) return nullptr;
  const auto* trials = static_cast<const kelvo::VectorValue*>(v.payload.get());
  return trials && trials->size() >= count ? trials->data.get() + 1 : nullptr;
}

// Takes the context generator's trial streams away once the trials are
// done, also when a trial fails.
struct TrialStreamsRemoved {
  kelvo::CVariateGenerator& generator;
  ~TrialStreamsRemoved() { generator.trialStreams.reset(); }
};

}  // namespace

// The elements keep pointers to the model's entries, so the model must outlive the run and its
// entries must not move. Settings are checked first, so a bad setting is reported before a lack of
// outputs.
SimulationRun::SimulationRun(SimulationModel& model, const Overrides& overrides) : model_(model) {
  checkSettings(overrides);
  for (const SimulationModelEntry& e : model.entries()) {
    if (e.section == SimulationSection::uncertainVariables) variables_.push_back({&e, 0, {}, {}});
    if (e.section == SimulationSection::uncertainFunctions) outputs_.push_back({&e, 0, {}, {}});
  }
  if (outputs_.empty()) throw simulationError(kErrorNoUncertainFunctions);
}

// An override replaces the model text's trials or seed before the check, so both sources meet the
// same limits. The casts to integers come only after the range tests, and the first failure
// throws.
void SimulationRun::checkSettings(const Overrides& overrides) {
  const SimulationSettings& s = model_.settings();
  const double trials = overrides.hasTrials ? overrides.trials : s.trials;
  if (!isWholeIn(trials, 1, kMaxTrials)) throw simulationError(kErrorTrialCountRange);
  const double seed = overrides.hasSeed ? overrides.seed : s.seed;
  if (!isWholeIn(seed, std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max()))
    throw simulationError(kelvo::kErrorInvalidJsonDataType, L"engineSettings.seed");
  if (!isWholeIn(s.randomGenerator, 0, kLastRandomGenerator))
    throw refusedCode(L"randomGenerator", s.randomGenerator, kLastRandomGenerator);
  if (!isWholeIn(s.samplingMethod, 0, kLastSamplingMethod))
    throw refusedCode(L"samplingMethod", s.samplingMethod, kLastSamplingMethod);
  if (!isWholeIn(s.simulations, 1, kMaxSimulations))
    throw simulationError(kelvo::kErrorInvalidJsonDataType, L"engineSettings.simulations");
  simulations_ = static_cast<std::int32_t>(s.simulations);
  // The block loop in runSimulation advances by this size, so a size below 1 would never reach the
  // last trial.
  if (overrides.blockTrials < 1)
    throw simulationError(kelvo::kErrorPartiallySupported, L"block size");
  blockTrials_ = overrides.blockTrials;
  plan_.trials = static_cast<std::int32_t>(trials);
  plan_.seed = static_cast<std::int32_t>(seed);
  plan_.generatorKind = static_cast<std::int32_t>(s.randomGenerator);
  const auto method = static_cast<std::int32_t>(s.samplingMethod);
  // Codes 0 and 1 both sample as Monte Carlo; the simulation record still gets the code as given.
  plan_.method = method == 2   ? SamplingMethod::latinHypercube
                 : method == 3 ? SamplingMethod::sobol
                               : SamplingMethod::monteCarlo;
}

// Returns the number of simulations completed. afterEach gets the 0-based index of the one just
// finished and stops the run by returning true: of 5 planned, true at index 2 gives 3. afterBlock
// gets the number of trials done so far in the current simulation.
std::int32_t SimulationRun::run(const std::function<bool(std::int32_t)>& afterEach,
                                const std::function<void(std::int32_t)>& afterBlock) {
  kelvo::Context& c = model_.context();
  c.runKind = kSimulationRunKind;
  c.reuseValues = false;  // every pass computes every formula it reaches once
  c.simulation = std::make_unique<kelvo::SimulationRecord>();
  c.simulation->trialCount = plan_.trials;
  c.simulation->seed = plan_.seed;
  c.simulation->generatorKind = plan_.generatorKind;
  c.simulation->samplingMethod = static_cast<std::int32_t>(model_.settings().samplingMethod);
  kelvo::Dimension& simulations = *c.dimensions->builtIn[1];
  simulations.count = simulations_;
  std::int32_t done = 0;
  {
    // The inner scope ends the trial streams before evaluateFormulas runs.
    const TrialStreamsRemoved removed{*c.variateGenerator};
    while (done < simulations_) {
      simulations.index = done;
      runSimulation(afterBlock);
      ++done;
      if (afterEach && afterEach(done - 1)) break;
    }
  }
  // Lowered only after the loop, because runSimulation tests the planned number to decide whether
  // to keep each simulation's stores.
  simulations_ = done;
  evaluateFormulas();
  return done;
}

// The order matters: the uniforms, the reserved streams and the lookup of each variable's call all
// read the registry filled by registrationPass, and the blocks need the stores and streams in
// place.
void SimulationRun::runSimulation(const std::function<void(std::int32_t)>& afterBlock) {
  kelvo::Context& c = model_.context();
  c.simulation->trialCompleted.clear();
  registrationPass();
  prepareUniforms();
  seedContextGenerator();
  startStores();
  c.formulaTable->tracking = 0;
  // The last block may be shorter: 1000 trials in blocks of 300 run at offsets 0, 300, 600 and 900
  // with counts 300, 300, 300 and 100.
  for (std::int32_t offset = 0; offset < plan_.trials; offset += blockTrials_) {
    const std::int32_t count = std::min(blockTrials_, plan_.trials - offset);
    runBlock(offset, count);
    if (afterBlock) afterBlock(offset + count);
  }
  storeOutputTrials();
  shareRecordedDraws();
  // With one simulation the element's store is enough. Otherwise the handles are kept per
  // simulation, without copying the numbers, after shareRecordedDraws has filled in the variables'
  // stores.
  if (simulations_ == 1) return;
  for (ElementTrials& e : variables_) e.simulations.push_back(e.store);
  for (ElementTrials& e : outputs_) e.simulations.push_back(e.store);
}

void SimulationRun::registrationPass() {
  kelvo::Context& c = model_.context();
  model_.startPass(kRegistrationMode, plan_.trials, 0);
  ++c.model->registry().registrationPasses;
  c.registrationPass = true;
  // Data entries get their values here only, since the blocks evaluate just the uncertain sections
  // and the last pass just the formulas.
  for (const SimulationModelEntry* e : model_.evaluationOrder()) model_.evaluate(*e);
  c.registrationPass = false;
  for (const ElementTrials& o : outputs_) {
    if (o.entry->entry) o.entry->entry->role = kOutputRole;
    // An output that is an error value whatever the draws fails the run,
    // naming its cell and the error (and why its formula does not compile,
    // or the function it calls that nothing serves).
    const kelvo::Value& v = o.entry->symbol->value;
    const std::wstring failure = model_.failureOf(*o.entry);
    if (v.kind == kelvo::kind::error)
      throw CSolverException(
          kSolverErrorBadArgument,
          model_.labelOf(*o.entry) + L": " +
              kelvo::errorValueText(kelvo::errorValueFromNumber(v.number), false) +
              (failure.empty() ? L"" : L" (" + failure + L")"));
  }
}

void SimulationRun::prepareUniforms() {
  kelvo::UncertainVarTable& registry = model_.context().model->registry();
  const std::int32_t n = registry.uncertainVarCount();
  blockReadVariables_.clear();
  // Slot i - 1 belongs to variable i and stays empty unless its numbers are copied below.
  uniforms_.assign(static_cast<std::size_t>(n), {});
  // The numbers are drawn straight into the registry's rows.
  UniformRows rows;
  if (n > 0) {
    // The rows of the previous simulation are released before new ones are allocated.
    kelvo::freeDoubleMatrix(registry.uniformTrials);
    if (!kelvo::allocDoubleRows(n, plan_.trials, registry.uniformTrials))
      throw simulationError(kelvo::kErrorNotEnoughMemory);
    registry.trialCount = plan_.trials;
    for (std::int32_t i = 1; i <= n; ++i)
      rows.emplace_back(registry.uniformTrials[i] + 1, static_cast<std::size_t>(plan_.trials));
  }
  sampleUniforms(plan_, registry, rows, [&](std::int32_t i) { return variableName(i); });
  for (std::int32_t i = 1; i <= n; ++i) {
    const kelvo::UncertainVar* variable = registry.at(i);
    // These variables need a copy because runBlock overwrites their registry rows: in blocks of
    // 300, trials 301 to 600 land on positions 1 to 300.
    if (variable && variable->definingFamily >= 1 && variable->definingFamily <= 3) {
      blockReadVariables_.push_back(i);
      uniforms_[i - 1].assign(rows[i - 1].begin(), rows[i - 1].end());
    }
  }
}

// Must follow the registration pass, as the reserve depends on the variable count: 3 variables
// reserve 4 streams.
void SimulationRun::seedContextGenerator() {
  kelvo::Context& c = model_.context();
  kelvo::CVariateGenerator& generator = *c.variateGenerator;
  // The streams after the variables' and the dependence stream.
  const std::int32_t reserved = c.model->registry().uncertainVarCount() + 1;
  generator.trialStreams =
      std::make_unique<kelvo::TrialStreams>(plan_.seed, plan_.generatorKind, reserved);
  generator.trialStreams->seedRunStream(*generator.mainGenerator);
}

// Takes a 1-based variable number and returns its uniforms with trial 1 at index 0. The kept copy
// comes first, because the registry row of such a variable holds block numbers once blocks have
// run.
std::vector<double> SimulationRun::preparedUniforms(std::int32_t i) const {
  const std::vector<double>& kept = uniforms_[i - 1];
  if (!kept.empty()) return kept;
  const double* row = model_.context().model->registry().uniformTrials[i] + 1;
  return {row, row + plan_.trials};
}

std::wstring SimulationRun::variableName(std::int32_t i) const {
  const SimulationModelEntry* e = entryOfVariable(i);
  return e ? e->name : std::wstring();
}

// Variables are searched before outputs, so a variable wins when both have the name. Null when
// nothing matches.
const ElementTrials* SimulationRun::elementNamed(std::wstring_view name) const {
  for (const std::vector<ElementTrials>* elements : {&variables_, &outputs_})
    for (const ElementTrials& e : *elements)
      if (kelvo::equalsIgnoringAsciiCase(e.entry->name, name)) return &e;
  return nullptr;
}

// The element is recognised by its address, so it must be the one held in variables_; a copy or an
// output gives null. So does a variable without a distribution call, or any element before
// startStores has filled callOfVariable_.
const kelvo::CDist* SimulationRun::distributionOf(const ElementTrials& element) const {
  if (variables_.empty() || &element < variables_.data() ||
      &element >= variables_.data() + variables_.size())
    return nullptr;
  const auto k = static_cast<std::size_t>(&element - variables_.data());
  if (k >= callOfVariable_.size() || callOfVariable_[k] == 0) return nullptr;
  const kelvo::UncertainVar* variable = model_.context().model->registry().at(callOfVariable_[k]);
  return variable ? variable->keptDist.get() : nullptr;
}

// Finds the entry whose cell range holds the cell of the distribution call, edges included: a call
// in row 3 belongs to an entry spanning rows 2 to 4 of the same sheet and column. The first match
// wins.
const SimulationModelEntry* SimulationRun::entryOfVariable(std::int32_t i) const {
  const kelvo::UncertainVar* variable = model_.context().model->registry().at(i);
  if (!variable) return nullptr;
  const kelvo::CellRef& cell = variable->cell;
  for (const SimulationModelEntry& e : model_.entries()) {
    const kelvo::CellLocation* at = e.symbol ? e.symbol->value.location.get() : nullptr;
    if (at && at->sheet == cell.sheet && cell.row >= at->row && cell.row <= at->lastRow &&
        cell.column >= at->column && cell.column <= at->lastColumn)
      return &e;
  }
  return nullptr;
}

void SimulationRun::startStores() {
  const auto newStore = [&](ElementTrials& e) {
    e.count = plan_.trials;
    // One element more than the trials, so that trial j sits at index j; all start as NaN.
    e.store = kelvo::tryAllocateNumbers(static_cast<std::size_t>(plan_.trials) + 1, kNoTrial);
    if (!e.store) throw simulationError(kelvo::kErrorNotEnoughMemory);
  };
  for (ElementTrials& e : outputs_) newStore(e);
  if (callOfVariable_.empty()) {
    // Each variable's first distribution call, the same in every simulation.
    callOfVariable_.assign(variables_.size(), 0);
    std::unordered_map<const SimulationModelEntry*, std::size_t> variableOf;
    for (std::size_t k = 0; k < variables_.size(); ++k) variableOf[variables_[k].entry] = k;
    // Counting down lets the lowest call number be written last: for a variable with calls 2 and
    // 5, 5 is stored first and then replaced by 2.
    for (std::int32_t i = model_.context().model->registry().uncertainVarCount(); i >= 1; --i)
      if (const auto at = variableOf.find(entryOfVariable(i)); at != variableOf.end())
        callOfVariable_[at->second] = i;
  }
  // Each simulation starts by assuming that a variable's value is exactly the draw of its first
  // call. collectVariable sets the number to 0 once a block disproves it; a variable without a
  // call gets its own store at once.
  drawnBy_ = callOfVariable_;
  for (std::size_t k = 0; k < variables_.size(); ++k) {
    ElementTrials& e = variables_[k];
    e.store.reset();
    e.count = plan_.trials;
    if (drawnBy_[k] == 0) newStore(e);
  }
}

void SimulationRun::runBlock(std::int32_t offset, std::int32_t count) {
  kelvo::UncertainVarTable& registry = model_.context().model->registry();
  model_.context().variateGenerator->trialStreams->openBlock(offset, count);
  // A block of one trial is evaluated as that trial alone, which reads the
  // numbers prepared for its trial number; in a block of several trials
  // RAND, RANDBETWEEN and the generator functions read position j whatever
  // the block's offset.
  const bool oneTrial = count == 1;
  // At offset 300, a block of several trials puts the number of trial 301 at position 1, while a
  // block of one trial puts it at position 301.
  for (std::int32_t i : blockReadVariables_)
    std::copy_n(uniforms_[i - 1].begin() + offset, count,
                registry.uniformTrials[i] + (oneTrial ? offset + 1 : 1));
  model_.startPass(kTrialVectorMode, count, offset);
  if (oneTrial) model_.context().dimensions->vecTrial().index = offset + 1;
  model_.context().registrationPass = offset == 0;
  for (const SimulationModelEntry* e : model_.evaluationOrder())
    if (e->section == SimulationSection::uncertainVariables ||
        e->section == SimulationSection::uncertainFunctions)
      model_.evaluate(*e);
  model_.context().registrationPass = false;
  for (std::size_t k = 0; k < variables_.size(); ++k) collectVariable(k, offset, count);
  for (ElementTrials& e : outputs_) collect(e, offset, count);
}

void SimulationRun::collect(ElementTrials& element, std::int32_t offset, std::int32_t count) const {
  const kelvo::Value& v = element.entry->symbol->value;
  // Shifted by the offset so that index j is trial j of the block: at offset 300, j = 1 writes
  // element 301 of the store.
  double* trials = element.store.get() + offset;
  if (const double* block = blockTrials(v, count)) {
    std::copy_n(block, count, trials + 1);
    return;
  }
  for (std::int32_t j = 1; j <= count; ++j) trials[j] = trialNumber(v, j);
}

// Saves a second array while the variable's value equals the recorded draws bit for bit. A formula
// that adds 10 to its draw differs in the first block and gets its own store from there on.
void SimulationRun::collectVariable(std::size_t k, std::int32_t offset, std::int32_t count) {
  ElementTrials& e = variables_[k];
  if (const std::int32_t i = drawnBy_[k]; i > 0) {
    const kelvo::Value& v = e.entry->symbol->value;
    const double* drawn = recordedDraws(i);
    bool same = drawn != nullptr;
    if (const double* block = blockTrials(v, count); block && same)
      same = std::memcmp(block, drawn + offset + 1,
                         static_cast<std::size_t>(count) * sizeof(double)) == 0;
    else
      for (std::int32_t j = 1; j <= count && same; ++j)
        same = sameBits(trialNumber(v, j), drawn[offset + j]);
    if (same) return;
    e.store = kelvo::tryAllocateNumbers(static_cast<std::size_t>(plan_.trials) + 1, kNoTrial);
    if (!e.store) throw simulationError(kelvo::kErrorNotEnoughMemory);
    // The earlier blocks matched the recorded draws, so their trials are restored from these
    // before the current block is collected.
    if (drawn) std::copy_n(drawn + 1, offset, e.store.get() + 1);
    drawnBy_[k] = 0;
  }
  collect(e, offset, count);
}

// Gives the registry's own array, with trial j at index j, or null when its recorded length is not
// the planned number of trials.
double* SimulationRun::recordedDraws(std::int32_t i) const {
  const kelvo::UncertainVar* variable = model_.context().model->registry().at(i);
  return variable && variable->recordedLength == plan_.trials ? variable->trialValues.get()
                                                              : nullptr;
}

// A call number still above 0 means that every block matched, so the variable takes the registry's
// array itself instead of a copy.
void SimulationRun::shareRecordedDraws() {
  for (std::size_t k = 0; k < variables_.size(); ++k)
    if (drawnBy_[k] > 0)
      variables_[k].store = model_.context().model->registry().at(drawnBy_[k])->trialValues;
}

void SimulationRun::storeOutputTrials() {
  kelvo::Context& c = model_.context();
  for (const ElementTrials& o : outputs_) {
    // The output's own value holds all trials too, for formulas that read it.
    kelvo::Value& value = o.entry->symbol->value;
    value.setContext(&c);
    if (!value.setKind(kelvo::kind::trialVector) || !value.payload) model_.throwPendingError();
    // The store, the symbol's value and the formula entry's value share one array, so a write
    // through one of them would show in the others.
    static_cast<kelvo::VectorValue&>(*value.payload).share(plan_.trials, o.store, &c);
    std::int32_t failed = 0;
    for (std::int32_t j = 1; j <= plan_.trials; ++j)
      if (std::isnan(o.store[j])) {
        std::vector<std::uint8_t>& completed = c.simulation->trialCompleted;
        // The flags are created at the first failed trial, so an empty vector means that none
        // failed. They are shared by the outputs: if one fails trial 3 and another trial 7, both
        // trials are marked 0, yet each output counts one failure.
        if (completed.empty()) completed.assign(static_cast<std::size_t>(plan_.trials) + 1, 1);
        completed[static_cast<std::size_t>(j)] = 0;
        ++failed;
      }
    // An output that is an error value in every trial fails the run.
    if (failed == plan_.trials)
      throw CSolverException(kSolverErrorBadArgument,
                             model_.labelOf(*o.entry) + L": an error value in every trial.");
    kelvo::FormulaEntry* entry = o.entry->entry;
    if (!entry) continue;
    entry->value.setContext(&c);
    // The trial statistics read the entry's trials, held packed.
    if (!entry->value.setKind(kelvo::kind::valueVector) || !entry->value.payload)
      model_.throwPendingError();
    static_cast<kelvo::CVarVec&>(*entry->value.payload).shareNumbers(plan_.trials, o.store, &c);
  }
}

// Runs once after the last completed simulation, so formulas over the outputs read that
// simulation's trials.
void SimulationRun::evaluateFormulas() {
  model_.startPass(kSingleValueMode, 1, 0);
  // The blocks' values of what they computed stay in place.
  for (const ElementTrials& e : variables_) e.entry->symbol->changed = 1;
  for (const ElementTrials& e : outputs_) e.entry->symbol->changed = 1;
  for (const SimulationModelEntry* e : model_.evaluationOrder())
    if (e->section == SimulationSection::formulas) model_.evaluate(*e);
}

}  // namespace Corvane::DAG
