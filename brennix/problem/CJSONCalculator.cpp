#include "brennix/problem/CJSONCalculator.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CappedWarnings.h"
#include "brennix/problem/ModelRuns.h"
#include "brennix/problem/SimulationModel.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"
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

// The kind of that warning, as the line that counts the warnings of the
// kind past the cap tells it: the error value, and the cause of a formula
// that does not compile or calls a function that nothing serves.
std::wstring errorValueWarningKind(const SimulationModel& model, const SimulationModelEntry& entry,
                                   const std::wstring& error) {
  const kelvo::ErrorCode failure = model.failureCodeOf(entry);
  if (failure != kelvo::kNoError)
    return L"more formulas give " + error + L": they cannot be compiled: " +
           kelvo::plainErrorMessage(failure) + L".";
  if (error == L"#NAME?" && !model.failureOf(entry).empty())
    return L"more formulas give #NAME?: " +
           kelvo::plainErrorMessage(kelvo::kErrorUnknownFunctionName) + L".";
  return L"more formulas give " + error + L".";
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

CSolverException noSingleValue(const SimulationModelEntry& entry) {
  return CSolverException(kSolverErrorNotSupported,
                          L"The formula '" + entry.name + L"' gives no single value.");
}

// A number, a text, a boolean, an error value or nothing, as an element of
// an observation; a Value of another kind is none.
bool observedElement(const kelvo::Value& v, CDAGObservation::Element& e) {
  using Kind = CDAGObservation::Kind;
  if (v.kind == kelvo::kind::boolean)
    e = {Kind::boolean, v.number, v.number != 0 ? L"TRUE" : L"FALSE"};
  else if (v.kind == kelvo::kind::integer || v.kind == kelvo::kind::number)
    e = {Kind::number, v.number, L""};
  else if (v.kind == kelvo::kind::error)
    e = {Kind::error, kNoNumber,
         kelvo::errorValueText(kelvo::errorValueFromNumber(v.number), false)};
  else if (v.kind == kelvo::kind::text)
    e = {Kind::text, kNoNumber, v.text};
  else if (v.kind == kelvo::kind::empty)
    e = {Kind::empty, kNoNumber, L""};
  else
    return false;
  return true;
}

// The whole list a model text's formula gave: its array, or the array
// behind the first element it holds; null for one value, and for a
// workbook's cell, whose value is what the cell shows.
const kelvo::ValueArray* listOf(const SimulationModelEntry& entry) {
  if (entry.sheet != 0) return nullptr;
  const kelvo::Value& v = entry.symbol->value;
  const kelvo::Value* list = v.kind == kelvo::kind::array ? &v : v.linked.get();
  if (!list || list->kind != kelvo::kind::array || !list->array) return nullptr;
  const kelvo::ValueArray& a = *list->array;
  return a.rows * a.columns > 1 ? &a : nullptr;
}

CDAGObservation observe(const SimulationModelEntry& entry) {
  if (const kelvo::ValueArray* list = listOf(entry)) {
    std::vector<CDAGObservation::Element> elements(static_cast<std::size_t>(list->rows) *
                                                   static_cast<std::size_t>(list->columns));
    kelvo::Value scratch;
    auto element = elements.begin();
    for (std::int32_t r = 0; r < list->rows; ++r)
      for (std::int32_t c = 0; c < list->columns; ++c)
        if (!observedElement(list->read(r, c, scratch), *element++)) throw noSingleValue(entry);
    return {entry.name, list->rows, list->columns, std::move(elements)};
  }
  CDAGObservation::Element e;
  if (!observedElement(entry.symbol->value, e)) throw noSingleValue(entry);
  return {entry.name, e.kind, e.number, std::move(e.text)};
}

// The first error value among the observation's elements; null when there
// is none.
const CDAGObservation::Element* firstError(const CDAGObservation& o) {
  for (std::int32_t r = 0; r < o.get_Rows(); ++r)
    for (std::int32_t c = 0; c < o.get_Columns(); ++c)
      if (o.get_Element(r, c).kind == CDAGObservation::Kind::error) return &o.get_Element(r, c);
  return nullptr;
}

}  // namespace

CDAGObservation::CDAGObservation(std::wstring name, std::int32_t rows, std::int32_t columns,
                                 std::vector<Element> elements)
    : name_(std::move(name)),
      first_(elements.front()),
      list_(std::make_unique<const List>(List{rows, columns, std::move(elements)})) {}

CDAGObservation::CDAGObservation(const CDAGObservation& other)
    : name_(other.name_),
      first_(other.first_),
      list_(other.list_ ? std::make_unique<const List>(*other.list_) : nullptr) {}

CDAGObservation& CDAGObservation::operator=(const CDAGObservation& other) {
  if (this != &other) *this = CDAGObservation(other);
  return *this;
}

const CDAGObservation::Element& CDAGObservation::get_Element(std::int32_t row,
                                                            std::int32_t column) const {
  if (row < 0 || row >= get_Rows() || column < 0 || column >= get_Columns())
    throw CSolverException(kSolverErrorBadArgument, L"No such element of the observation.");
  if (!list_) return first_;
  return list_->elements[static_cast<std::size_t>(row) * static_cast<std::size_t>(list_->columns) +
                         static_cast<std::size_t>(column)];
}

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

void CJSONCalculator::ReleaseModel() { model_.reset(); }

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
  CappedWarnings warnings;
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
  warnings_ = std::move(warnings).lines();
  if (count > 1)
    for (std::size_t p = 0; p < varying.size(); ++p)
      parameters_.Add(varying[p]->name, std::move(values[p]));
}

CJSONCalculator::Calculation CJSONCalculator::calculateOnce(SimulationModel& model,
                                                            std::int32_t run, std::int32_t count,
                                                            CappedWarnings& warnings) {
  Calculation calculation;
  bool errorValues = false;
  model.startPass(kelvo::kind::number, 1, 0);
  for (const SimulationModelEntry* e : model.evaluationOrder()) model.evaluateCell(*e);
  model.endPass();
  calculation.observations.Reserve(model.evaluationOrder().size());
  // Seen once every formula is done: a formula of a circle changes again
  // while the circle's later formulas settle.
  for (const SimulationModelEntry* e : model.evaluationOrder()) {
    if (e->section != SimulationSection::formulas) continue;
    CDAGObservation seen = observe(*e);
    if (const CDAGObservation::Element* error = firstError(seen)) {
      errorValues = true;
      warnings.add(errorValueWarningKind(model, *e, error->text),
                   [&] { return errorValueWarning(model, *e, error->text, run, count); });
    }
    calculation.observations.Add(std::move(seen));
  }
  calculation.status = errorValues ? Calculate_Status_ErrorValues : Calculate_Status_Finished;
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
