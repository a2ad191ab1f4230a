/*
 * Keeps one loaded model and the results of its latest finished run, and hands those results out
 * by index. Load must succeed before Simulate, which builds a fresh run from the model and the
 * recorded overrides; the counts and element getters read that run alone. With no run kept, the
 * counts are 0 and asking for an element throws. A trial count or seed set here takes effect at
 * the next Simulate and stays in force across loads.
 */
#include "platform/brennix/problem/CDAGProblem.h"

#include "kelvomod/runtime/ErrorCode.h"
#include "platform/brennix/problem/SimulationErrors.h"
#include "platform/brennix/problem/TrialSummary.h"
#include "platform/brennix/solvers/NotSupported.h"

namespace Corvane::DAG {
namespace {

// Static, so the reference stays valid after the call; being empty, it makes elementAt refuse
// every index.
const std::vector<ElementTrials>& noElements() {
  static const std::vector<ElementTrials> none;
  return none;
}

CDAGElement elementAt(const std::vector<ElementTrials>& elements, std::int32_t type,
                      std::int32_t i) {
  if (type != Element_Type_Uncertain || i < 0 || i >= static_cast<std::int32_t>(elements.size()))
    throw CSolverException(kSolverErrorBadArgument, L"No such element.");
  return CDAGElement(elements[static_cast<std::size_t>(i)]);
}

}  // namespace

std::vector<double> CDAGElement::get_Percentiles() const {
  std::vector<double> levels;
  // Level p lands at index p - 1, so the 25% percentile is at index 24.
  for (int p = 1; p <= 99; ++p) levels.push_back(p / 100.0);
  return summarizeTrials(trials_->trials, levels).percentiles;
}

CDAGProblem::CDAGProblem() = default;
CDAGProblem::~CDAGProblem() = default;

void CDAGProblem::Load(const std::wstring& source, std::int32_t format, const std::wstring&) {
  // Dropped before the format check, so a refused format or a text that fails to build leaves no
  // model and no results.
  run_.reset();
  model_.reset();
  status_ = Simulate_Status_NotRun;
  if (format != Load_Format_Simulation)
    throw CSolverException(kSolverErrorNotSupported, L"Only simulation model text can be loaded.");
  model_ = std::make_unique<SimulationModel>(source);
}

void CDAGProblem::set_Trials(std::int32_t trials) {
  overrides_.hasTrials = true;
  overrides_.trials = trials;
}

void CDAGProblem::set_Seed(std::int32_t seed) {
  overrides_.hasSeed = true;
  overrides_.seed = seed;
}

void CDAGProblem::Simulate(std::int32_t simulation) {
  run_.reset();
  // Thrown outside the try block, so status_ keeps its earlier value here and for a bad simulation
  // number.
  if (!model_) throw simulationError(kelvo::kErrorMissingModel);
  if (simulation != -1 && simulation != 0)
    throw CSolverException(kSolverErrorBadArgument, L"No such simulation.");
  try {
    // Kept local until run() returns: a run that throws never becomes run_, and the getters answer
    // as if nothing ran.
    auto run = std::make_unique<SimulationRun>(*model_, overrides_);
    run->run();
    run_ = std::move(run);
    status_ = Simulate_Status_Finished;
  } catch (const CSolverException& e) {
    status_ = e.get_ErrorCode();
    throw;
  }
}

void CDAGProblem::Optimize(std::int32_t, std::int32_t) {
  throw CSolverException(kSolverErrorNotSupported, L"Optimization is not supported.");
}

void CDAGProblem::Save(const std::wstring&, std::int32_t) {
  throwNotSupported(L"Saving a problem");
}

void CDAGProblem::SaveExternalResults() { throwNotSupported(L"Saving external results"); }

std::int32_t CDAGProblem::get_NumVariables(std::int32_t type) const {
  return type == Element_Type_Uncertain && run_
             ? static_cast<std::int32_t>(run_->variables().size())
             : 0;
}

std::int32_t CDAGProblem::get_NumFunctions(std::int32_t type) const {
  return type == Element_Type_Uncertain && run_ ? static_cast<std::int32_t>(run_->outputs().size())
                                                : 0;
}

CDAGElement CDAGProblem::get_Variable(std::int32_t type, std::int32_t i) const {
  return elementAt(run_ ? run_->variables() : noElements(), type, i);
}

CDAGElement CDAGProblem::get_Function(std::int32_t type, std::int32_t i) const {
  return elementAt(run_ ? run_->outputs() : noElements(), type, i);
}

}  // namespace Corvane::DAG
