/*
 * Calculates a model once and keeps what each entry of its formulas section gives. Execute builds
 * its own model from text and the parameters and pairs set before, then calls Calculate, which
 * prefers that model over the linked problem's. Observations and warnings are cleared first and
 * replaced only at the end, so a pass that throws leaves none and the status stays at not run.
 */
#include "platform/brennix/problem/CJSONCalculator.h"

#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/Symbol.h"
#include "platform/brennix/problem/CDAGProblem.h"
#include "platform/brennix/problem/SimulationModel.h"
#include "platform/brennix/solvers/NotSupported.h"

#include <limits>

namespace Corvane::DAG {
namespace {

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

// A boolean carries both a number and a text; a value of a kind not listed here ends in the throw.
CDAGObservation observe(const SimulationModelEntry& entry) {
  using Kind = CDAGObservation::Kind;
  const kelvo::Value& v = entry.symbol->value;
  if (v.kind == kelvo::kind::boolean)
    return {entry.name, Kind::boolean, v.number, v.number != 0 ? L"TRUE" : L"FALSE"};
  if (v.kind == kelvo::kind::integer || v.kind == kelvo::kind::number)
    return {entry.name, Kind::number, v.number, L""};
  // An error value keeps its code in number, so the code is turned into text and the number
  // reported as NaN.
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
  observations_.Clear();
  warnings_.clear();
  status_ = Calculate_Status_NotRun;
  model_.reset();
  // Parameters set after this point do not reach the model; a later Calculate reuses it as built.
  model_ = std::make_unique<SimulationModel>(
      model, ModelTextKind::calculation, modelInputsOf(runtimeParams_, pairs_, inputParams_));
  Calculate();
}

void CJSONCalculator::Calculate() {
  SimulationModel* model = model_ ? model_.get() : problem_ ? problem_->get_Model() : nullptr;
  if (!model) throw CSolverException(kSolverErrorBadArgument, L"No model to calculate.");
  observations_.Clear();
  warnings_.clear();
  status_ = Calculate_Status_NotRun;
  CDAGObservationCollection observations;
  std::vector<std::wstring> warnings;
  model->startPass(kelvo::kind::number, 1, 0);
  for (const SimulationModelEntry* e : model->evaluationOrder()) {
    model->evaluate(*e);
    // Entries of the other sections are evaluated too, because formulas may read them, but they
    // are not observed.
    if (e->section != SimulationSection::formulas) continue;
    CDAGObservation seen = observe(*e);
    // An error value does not stop the pass: it is observed like other results, and the warning it
    // adds changes the final status.
    if (seen.get_Kind() == CDAGObservation::Kind::error)
      warnings.push_back(L"The formula '" + e->name + L"' gives " + seen.get_Text() + L".");
    observations.Add(std::move(seen));
  }
  observations_ = std::move(observations);
  status_ = warnings.empty() ? Calculate_Status_Finished : Calculate_Status_ErrorValues;
  warnings_ = std::move(warnings);
  calculationIndex_ = 0;
}

std::wstring CJSONCalculator::get_StatusText() const {
  switch (get_Status()) {
    case Calculate_Status_Finished: return L"Calculation finished.";
    case Calculate_Status_ErrorValues: return L"Calculation finished: some formulas give error values.";
    default: return L"Not run.";
  }
}

void CJSONCalculator::SaveResults(const std::wstring&) {
  throwNotSupported(L"Saving a calculation's results");
}

}  // namespace Corvane::DAG
