#include "brennix/problem/CJSONCalculator.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/ModelRuns.h"
#include "brennix/problem/SimulationModel.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/Symbol.h"
#include "platform/brennix/solvers/NotSupported.h"

#include <limits>

namespace Corvane::DAG {
namespace {

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

// The run dimension that the calculation parameter reads, and the solve
// kind of a calculation.
constexpr std::size_t kCalculationRunDimension = 3;
constexpr std::int32_t kCalculationSolveKind = 10;

// The warning for a formula giving an error value, with its cause when the
// formula cannot be compiled, met an error while it was calculated or calls
// a function that nothing serves (for #NAME?); with several calculations
// it names the calculation (run, 0-based, of count).
std::wstring errorValueWarning(const SimulationModel& model, const SimulationModelEntry& entry,
                               const std::wstring& error, std::int32_t run, std::int32_t count) {
  const std::wstring failure = model.failureOf(entry);
  const std::wstring runFailure = model.runFailureOf(entry);
  std::wstring cause = L".";
  if (entry.failed)
    cause = L": it cannot be compiled: " + failure;
  else if (!runFailure.empty())
    cause = L": it cannot be calculated: " + runFailure;
  else if (!failure.empty() && error == L"#NAME?")
    cause = L": " + failure;
  const std::wstring warning = L"The formula '" + model.labelOf(entry) + L"' gives " + error + cause;
  return count > 1 ? L"Calculation " + std::to_wstring(run + 1) + L": " + warning : warning;
}

// The value a varying entry took in the calculation just run: a number, a
// text, a boolean as 0 or 1, nothing for an error value or an empty cell.
CDFVariant parameterValue(const SimulationModelEntry& entry) {
  const kelvo::Value& v = entry.symbol->value;
  if (v.kind == kelvo::kind::integer || v.kind == kelvo::kind::number)
    return CDFVariant::number(v.number);
  if (v.kind == kelvo::kind::boolean) return CDFVariant::integer(v.number != 0 ? 1 : 0);
  if (v.kind == kelvo::kind::text) return CDFVariant::text(v.text);
  return {};
}

CDAGObservation observe(const SimulationModelEntry& entry) {
  using Kind = CDAGObservation::Kind;
  const kelvo::Value& v = entry.symbol->value;
  if (v.kind == kelvo::kind::boolean)
    return {entry.name, Kind::boolean, v.number, v.number != 0 ? L"TRUE" : L"FALSE"};
  if (v.kind == kelvo::kind::integer || v.kind == kelvo::kind::number)
    return {entry.name, Kind::number, v.number, L""};
  if (v.kind == kelvo::kind::error)
    return {entry.name, Kind::error, kNoNumber,
            kelvo::errorValueText(kelvo::errorValueFromNumber(v.number), false)};
  if (v.kind == kelvo::kind::text) return {entry.name, Kind::text, kNoNumber, v.text};
  if (v.kind == kelvo::kind::empty) return {entry.name, Kind::empty, kNoNumber, L""};
  throw CSolverException(kSolverErrorNotSupported,
                         L"The formula '" + entry.name + L"' gives no single value.");
}

}  // namespace

const CDAGObservation& CDAGObservationCollection::operator[](std::int32_t i) const {
  if (i < 0 || i >= get_Count())
    throw CSolverException(kSolverErrorBadArgument, L"No such observation.");
  return items_[static_cast<std::size_t>(i)];
}

CJSONCalculator::CJSONCalculator() = default;
CJSONCalculator::CJSONCalculator(CDAGProblem& problem) : problem_(&problem) {}
CJSONCalculator::~CJSONCalculator() = default;

void CJSONCalculator::Execute(const std::wstring& model, const std::wstring&) {
  runs_.clear();
  warnings_.clear();
  parameters_.Clear();
  model_.reset();
  model_ = std::make_unique<SimulationModel>(
      model, ModelTextKind::calculation, modelInputsOf(runtimeParams_, pairs_, inputParams_));
  Calculate();
}

void CJSONCalculator::Calculate() {
  SimulationModel* model = model_ ? model_.get() : problem_ ? problem_->get_Model() : nullptr;
  if (!model) throw CSolverException(kSolverErrorBadArgument, L"No model to calculate.");
  runs_.clear();
  warnings_.clear();
  parameters_.Clear();
  calculationIndex_ = 0;
  const std::int32_t count = checkedRunCount(model->settings().calculations, L"calculations");
  kelvo::Context& context = model->context();
  context.runType = kCalculationSolveKind;
  kelvo::Dimension* points = context.dimensions->builtIn[kCalculationRunDimension].get();
  if (!points && count > 1)
    throw CSolverException(kSolverErrorBadArgument, L"The model has no calculation dimension.");
  std::vector<const SimulationModelEntry*> varying;
  for (const SimulationModelEntry* e : model->evaluationOrder())
    if (entryCalls(e->section, e->formula, L"qorcalcparam")) varying.push_back(e);
  std::vector<Calculation> runs;
  std::vector<std::wstring> warnings;
  std::vector<std::vector<CDFVariant>> values(varying.size());
  for (std::int32_t s = 0; s < count; ++s) {
    if (points) {
      points->count = count;
      points->index = s;
    }
    runs.push_back(calculateOnce(*model, s, count, warnings));
    for (std::size_t p = 0; p < varying.size(); ++p)
      values[p].push_back(parameterValue(*varying[p]));
  }
  runs_ = std::move(runs);
  warnings_ = std::move(warnings);
  if (count > 1)
    for (std::size_t p = 0; p < varying.size(); ++p)
      parameters_.Add(varying[p]->name, std::move(values[p]));
}

CJSONCalculator::Calculation CJSONCalculator::calculateOnce(SimulationModel& model,
                                                         std::int32_t run, std::int32_t count,
                                                         std::vector<std::wstring>& warnings) {
  Calculation calculation;
  const std::size_t warningsBefore = warnings.size();
  model.startPass(kelvo::kind::number, 1, 0);
  for (const SimulationModelEntry* e : model.evaluationOrder()) model.evaluateCell(*e);
  model.endPass();
  calculation.observations.Reserve(model.evaluationOrder().size());
  // Seen once every formula is done: a formula of a circle changes again
  // while the circle's later formulas settle.
  for (const SimulationModelEntry* e : model.evaluationOrder()) {
    if (e->section != SimulationSection::formulas) continue;
    CDAGObservation seen = observe(*e);
    if (seen.get_Kind() == CDAGObservation::Kind::error)
      warnings.push_back(errorValueWarning(model, *e, seen.get_Text(), run, count));
    calculation.observations.Add(std::move(seen));
  }
  calculation.status = warnings.size() == warningsBefore ? Calculate_Status_Finished
                                                         : Calculate_Status_ErrorValues;
  return calculation;
}

const CJSONCalculator::Calculation* CJSONCalculator::currentCalculation() const {
  if (calculationIndex_ < 0 || calculationIndex_ >= get_NumCalculations()) return nullptr;
  return &runs_[static_cast<std::size_t>(calculationIndex_)];
}

const CDAGObservationCollection& CJSONCalculator::get_Observations() const {
  static const CDAGObservationCollection none;
  const Calculation* run = currentCalculation();
  return run ? run->observations : none;
}

std::int32_t CJSONCalculator::get_Status() const {
  const Calculation* run = currentCalculation();
  return run ? run->status : Calculate_Status_NotRun;
}

std::wstring CJSONCalculator::get_StatusText() const {
  switch (get_Status()) {
    case Calculate_Status_Finished: return L"Calculation finished.";
    case Calculate_Status_ErrorValues:
      return L"Calculation finished: some formulas give error values.";
    default: return L"Not run.";
  }
}

void CJSONCalculator::SaveResults(const std::wstring& path) {
  saveResultDocument(resultDocument_, path, L"Saving a calculation's results without a document");
}

}  // namespace Corvane::DAG
