/*
 * Evaluates a workbook model's objective and constraints at given variable values and finds for
 * each a linear, quadratic or local second-order form. The constructor collects the variables and
 * functions and binds the variables to elements; analyze then takes the values at the point and
 * the recorded classes, and gathers candidate forms, first from a Hessian pass and then from unit
 * steps. A candidate is accepted when it predicts the values at several test points; what is left
 * gets finite differences from expand. The passes share one model context, so each begins with
 * startPass and sets the variables again. Vectors of values, classes and forms follow functions_,
 * with the objective at 0.
 */
#include "brennix/problem/WorkbookFunctions.h"

#include "brennix/problem/FormulasOverVariables.h"
#include "brennix/problem/SimulationModel.h"
#include "brennix/problem/SymbolIndex.h"
#include "brennix/problem/WorkbookModel.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueKind.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_set>

namespace Corvane::DAG {
namespace {

constexpr std::int32_t kMaxSeed = 2147483646;
// The most operations over the variables that the linearity analysis of
// one function holds.
const std::int32_t kAnalysisOperations = kelvo::AnalysisModeSettings{}.nodeLimit;
// The role of a decision variable among the model's elements.
constexpr std::int32_t kVariableRole = 1;

// Whether a value agrees with the one a form predicts, within the rounding
// of the terms that make it up.
bool agreesWithForm(double value, double predicted, double scale) {
  // The 1 leaves an absolute margin when the terms are all near zero: scale 0 allows 1e-9, scale
  // 999 allows 1e-6. A value that is infinite or not a number agrees with nothing.
  return std::isfinite(value) && std::abs(value - predicted) <= 1e-9 * (1 + scale);
}

// The steps from the point at which a form is tested: every variable moved
// at once by different amounts, near and far.
std::vector<std::vector<double>> testSteps(std::size_t n) {
  std::vector<std::vector<double>> steps(3, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    // The spread runs from 0.5 to about 1.41 and repeats after 11 variables: i = 0 gives 0.5 +
    // 3/11, i = 1 gives 0.5 + 10/11. Unequal amounts make it unlikely that the errors of a wrong
    // form cancel out.
    const double spread = 0.5 + static_cast<double>((i * 7 + 3) % 11) / 11.0;
    // The first step alternates directions, the second moves everything up, and the third goes
    // furthest with mixed signs, about -10 for i = 0 and 15.5 for i = 1.
    steps[0][i] = i % 2 == 0 ? spread : -spread;
    steps[1][i] = 2.5 * spread;
    steps[2][i] = i % 3 == 0 ? -13.0 * spread : 11.0 * spread;
  }
  return steps;
}

// step must have at least as many entries as x.
std::vector<double> movedBy(const std::vector<double>& x, const std::vector<double>& step) {
  std::vector<double> moved = x;
  for (std::size_t i = 0; i < x.size(); ++i) moved[i] += step[i];
  return moved;
}

}  // namespace

WorkbookFunctions::WorkbookFunctions(WorkbookModel& workbook)
    : model_(std::make_unique<SimulationModel>(workbook)) {
  // The model's seed, else one of this load's own.
  const double seed = workbook.text.settings.seed;
  // A seed outside the range, or one that is not a number, fails the comparisons and is replaced
  // by a random one from 1 to kMaxSeed. A fraction is cut off, so 7.9 becomes 7.
  seed_ = seed >= 1 && seed <= kMaxSeed ? static_cast<std::int32_t>(seed)
                                        : static_cast<std::int32_t>(1 + std::random_device()() % kMaxSeed);
  refuseReadMarkers(workbook);
  const SimulationModelEntry* objective = nullptr;
  for (const SimulationModelEntry& e : model_->entries()) {
    // These are pointers to the model's own entries, so they hold just as long as model_ keeps
    // those in place.
    if (e.section == SimulationSection::variables) variables_.push_back(&e);
    if (e.section == SimulationSection::constraints) functions_.push_back(&e);
    if (e.section == SimulationSection::objective) objective = &e;
  }
  if (!objective) throw CSolverException(kSolverErrorBadArgument, L"The model has no objective.");
  // The objective goes to the front and the constraints keep their order behind it; valuesAt,
  // analyze and placeOf count functions this way.
  functions_.insert(functions_.begin(), objective);
  bindVariables();
}

WorkbookFunctions::~WorkbookFunctions() = default;

// Searches outwards from each entry of the model along the symbols its formula reads, and throws
// when a marker's cell turns up.
void WorkbookFunctions::refuseReadMarkers(const WorkbookModel& workbook) {
  kelvo::Context& c = model_->context();
  for (const WorkbookCellEntry& marker : workbook.markers) {
    // The cell has a symbol once something read it.
    bool found = false;
    const kelvo::Symbol* read = c.workbook->resolveReference(
        0, marker.sheet, Vexaro::Xlsx::cellName(marker.position), found, nullptr);
    if (!read || !found) continue;
    std::unordered_set<const kelvo::Symbol*> entries;
    for (const SimulationModelEntry& e : model_->entries()) entries.insert(e.symbol);
    for (const SimulationModelEntry& e : model_->entries()) {
      // What the formula reads, through what is no cell of the model.
      std::vector<const kelvo::Symbol*> pending{e.symbol};
      std::unordered_set<const kelvo::Symbol*> seen{e.symbol};
      while (!pending.empty()) {
        const kelvo::Symbol* s = pending.back();
        pending.pop_back();
        for (const kelvo::SymbolList::Node* n = s->list.head; n; n = n->next) {
          // The marker is looked for before the filter below, so it is found whether an entry
          // reads it directly or through a symbol in between.
          if (n->symbol == read)
            throw CSolverException(kSolverErrorBadArgument,
                                   model_->labelOf(e) + L": The marker in " +
                                       workbookCellPlace(workbook, marker) +
                                       L" is read by a formula.");
          // The walk stops at other entries, because each of them is a starting point of its own
          // and is named in the error when it is the reader. The seen set ends cycles and repeated
          // visits.
          if (n->symbol && !entries.contains(n->symbol) && seen.insert(n->symbol).second)
            pending.push_back(n->symbol);
        }
      }
    }
  }
}

// Gives each variable a model element. elements_[i] belongs to variables_[i], and the passes rely
// on the two lists staying parallel.
void WorkbookFunctions::bindVariables() {
  kelvo::Context& c = model_->context();
  std::int32_t position = 0;
  for (const SimulationModelEntry* v : variables_) {
    kelvo::ModelElement* element = c.model->addNamedVariable(kelvo::lowerAscii(v->name), nullptr);
    if (!element)
      throw CSolverException(kSolverErrorBadArgument,
                             model_->labelOf(*v) + L": the variable cannot be analysed.");
    // Positions count from 1, as do the derivatives that derivedCandidates reads; x and the forms
    // count from 0.
    ++position;
    element->role = kVariableRole;
    element->elementIndex = position;
    element->decisionVariableIndex = position;
    v->symbol->value.binding = element;
    elements_.push_back(element);
  }
  // The indexes are rebuilt once, after the last variable has been added.
  c.model->rebuildIndexes(false);
}

// Evaluates the functions in linearity mode and returns the class recorded for each, in the order
// of functions_.
std::vector<FunctionClass> WorkbookFunctions::analysedClasses(const std::vector<double>& x) {
  kelvo::Context& c = model_->context();
  // The range is shut to the point itself: low, high and current value are all x[i].
  for (std::size_t i = 0; i < elements_.size(); ++i)
    elements_[i]->currentValue = elements_[i]->rangeLow = elements_[i]->rangeHigh = x[i];
  std::vector<FunctionClass> classes;
  // Each function in a pass of its own, so that what it reads is analysed
  // for it, with diagnostics of its own.
  for (const SimulationModelEntry* f : functions_) {
    startPass(kelvo::kind::linearityNode);
    c.compareAnalysisKinds = true;
    c.prepareDerivativeScratch(kelvo::kind::linearityNode,
                               static_cast<std::int32_t>(elements_.size()));
    c.formulaTable->nodeLimit = kAnalysisOperations;
    c.formulaTable->graphNodeLimit = kAnalysisOperations;
    // The count begins again for each function, so one function's operations do not use up the
    // next one's limit.
    c.operationCount = 0;
    kelvo::prepareAnalysisNodes(c, kelvo::kind::linearityNode);
    c.diagnostics = std::make_unique<kelvo::DiagnosticsRecord>();
    for (const SimulationModelEntry* v : variables_) v->symbol->changed = 1;
    try {
      model_->evaluate(*f);
    } catch (const CSolverException& e) {
      // The analysis ran out of operations, not of memory.
      if (e.get_ErrorCode() != kelvo::kErrorNotEnoughMemory ||
          kelvo::takenNodeCount(c) <= kAnalysisOperations)
        throw;
      // Reached for a memory error with more nodes taken than the limit; other failures are passed
      // on unchanged.
      throw analysisTooLarge(*f, false);
    }
    // The class is read from the context before its diagnostics are dropped on the next line.
    classes.push_back(recordedFunctionClass(c));
    c.diagnostics.reset();
  }
  return classes;
}

// The two extra arguments of startPassOver are filled by splitFormulasByVariables, so the flag may
// be set just after that has run.
void WorkbookFunctions::startPass(std::int32_t mode) {
  // What reads no variable keeps its value of the first calculation of
  // every formula: it stays up to date in the pass.
  if (fixedFormulasCalculated_)
    model_->startPassOver(mode, renewedInPasses_, symbolsMadeByFirstPass_);
  else
    model_->startPass(mode, 1, 0);
}

// Tells whether formulas that read no variable can keep their values between passes. One volatile
// formula, INDIRECT, OFFSET or data table is enough to rule it out for the whole model, as are
// uncertain variables and iterative calculation.
bool WorkbookFunctions::formulasMayBeFixed() const {
  const kelvo::Context& c = model_->context();
  if (c.model->registry().uncertainVarCount() != 0 ||
      (c.workbook && c.workbook->primaryModel && c.workbook->primaryModel->iterativeCalculation))
    return false;
  // What a volatile formula, INDIRECT, OFFSET or a data table reads can
  // change from one pass to the next.
  return std::none_of(model_->entries().begin(), model_->entries().end(),
                      [](const SimulationModelEntry& e) {
                        const kelvo::CodeBlock* code = e.symbol->definition.get();
                        return code && (code->isVolatile || code->indirect || code->dataTable());
                      });
}

// Divides the formulas after a full calculation: those over the variables are evaluated again in
// later passes, the others keep what they have.
void WorkbookFunctions::splitFormulasByVariables() {
  SymbolIndex variableSymbols;
  for (const SimulationModelEntry* v : variables_) variableSymbols.insert(v->symbol, 0);
  std::vector<const kelvo::Symbol*> ordered;
  for (const SimulationModelEntry* e : model_->evaluationOrder()) ordered.push_back(e->symbol);
  std::vector<const kelvo::Symbol*> overRead;
  // The result runs parallel to ordered, and so to evaluationOrder, which the loop below indexes
  // with the same k.
  const std::vector<bool> over = symbolsOverVariables(ordered, variableSymbols, &overRead);
  formulasOverVariables_.clear();
  std::unordered_set<const kelvo::Symbol*> failed;
  for (std::size_t k = 0; k < ordered.size(); ++k) {
    const SimulationModelEntry* e = model_->evaluationOrder()[k];
    // A failed formula is evaluated in each pass even when it reads no variable; its symbol is
    // left out of the renewed ones below.
    if (over[k] || e->failed) formulasOverVariables_.push_back(e);
    if (e->failed) failed.insert(e->symbol);
  }
  // A cell whose formula does not compile keeps its error value.
  renewedInPasses_.clear();
  for (const kelvo::Symbol* s : overRead)
    if (!failed.contains(s)) renewedInPasses_.push_back(const_cast<kelvo::Symbol*>(s));
  symbolsMadeByFirstPass_ = model_->symbolsMade();
}

// Calculates the model at x and collects the functions' values. It returns false at the first
// function without a number, and values then holds those before it, so its size is the index of
// the function that failed.
bool WorkbookFunctions::tryValuesAt(const std::vector<double>& x, std::vector<double>& values) {
  startPass(kelvo::kind::number);
  // Every evaluation draws the same numbers: a volatile function is one
  // draw for the whole optimization, the same for the engine and the check.
  kelvo::CVariateGenerator& generator = *model_->context().variateGenerator;
  generator.reset(seed_, kelvo::generator::mrg32k3a, 0, generator.sumThreshold);
  // Each variable's value is new in the pass: the ranges that hold it take it.
  for (std::size_t i = 0; i < variables_.size(); ++i) {
    // Both places take the value: the element bound to the variable and the symbol that formulas
    // read.
    elements_[i]->currentValue = x[i];
    variables_[i]->symbol->value.setNumber(x[i]);
    variables_[i]->symbol->changed = 1;
  }
  // Every formula in order, as a calculation of the book does (one that
  // reads nothing would otherwise keep its value of the last evaluation);
  // once that is done, the formulas over the variables.
  if (fixedFormulasCalculated_) {
    for (const SimulationModelEntry* e : formulasOverVariables_) model_->evaluate(*e);
  } else {
    for (const SimulationModelEntry* e : model_->evaluationOrder()) model_->evaluate(*e);
    // Asked after the full calculation, and the flag is set last, so a calculation that throws
    // leaves the next pass a full one.
    if (formulasMayBeFixed()) {
      splitFormulasByVariables();
      fixedFormulasCalculated_ = true;
    }
  }
  values.clear();
  for (const SimulationModelEntry* f : functions_) {
    const kelvo::Value& v = f->symbol->value;
    // TRUE and FALSE count as numbers; empty, text and error values do not.
    if (v.kind != kelvo::kind::number && v.kind != kelvo::kind::integer &&
        v.kind != kelvo::kind::boolean)
      return false;
    values.push_back(v.number);
  }
  return true;
}

std::vector<double> WorkbookFunctions::valuesAt(const std::vector<double>& x) {
  std::vector<double> values;
  if (tryValuesAt(x, values)) return values;
  // tryValuesAt stopped at this function: with two values collected, the third one, at index 2,
  // failed.
  const SimulationModelEntry& f = *functions_[values.size()];
  const kelvo::Value& v = f.symbol->value;
  // A value that is neither a number nor an error value says what it is.
  constexpr std::size_t kShownText = 64;
  const std::wstring what =
      v.kind == kelvo::kind::error
          ? kelvo::errorValueText(kelvo::errorValueFromNumber(v.number), false)
      : v.kind == kelvo::kind::empty
          ? std::wstring(L"no number: the function's value is empty")
      : v.kind == kelvo::kind::text
          ? L"no number: the function's value is the text \"" + v.text.substr(0, kShownText) +
                (v.text.size() > kShownText ? L"…\"" : L"\"")
          : std::wstring(L"no number: the function's value is no single number");
  throw CSolverException(kSolverErrorBadArgument, model_->labelOf(f) + L": " + what);
}

// Builds the exception without throwing it; the caller throws.
CSolverException WorkbookFunctions::analysisTooLarge(const SimulationModelEntry& f,
                                                    bool byFormulas) const {
  const std::wstring most = std::to_wstring(kAnalysisOperations);
  return CSolverException(
      kSolverErrorBadArgument,
      model_->labelOf(f) +
          (byFormulas ? L": the function reads more than " + most +
                            L" formulas over the decision variables; its linearity analysis "
                            L"holds at most " + most + L" operations over them, one at least "
                            L"for each."
                      : L": the linearity analysis of the function takes more than the " + most +
                            L" operations over the decision variables that it holds."));
}

// A check ahead of the costly passes: each formula over the variables takes at least one
// operation, so a function with more formulas than the limit cannot fit.
void WorkbookFunctions::refuseFunctionsTooLargeToAnalyse() const {
  SymbolIndex variableSymbols;
  for (const SimulationModelEntry* v : variables_) variableSymbols.insert(v->symbol, 0);
  const auto most = static_cast<std::size_t>(kAnalysisOperations);
  std::vector<const kelvo::Symbol*> symbols;
  for (const SimulationModelEntry* f : functions_) symbols.push_back(f->symbol);
  // The limit itself is still allowed; a count above it is refused.
  const std::vector<std::size_t> counts = countFormulasOverVariables(symbols, variableSymbols, most);
  for (std::size_t k = 0; k < functions_.size(); ++k)
    if (counts[k] > most) throw analysisTooLarge(*functions_[k], true);
}

// Fills the candidates from one pass that carries first and second derivatives at x. On false some
// candidates may be half filled, and analyze does not use them.
bool WorkbookFunctions::derivedCandidates(const std::vector<double>& x,
                                          const std::vector<double>& base,
                                          std::vector<CandidateForm>& candidates) {
  kelvo::Context& c = model_->context();
  const std::size_t n = variables_.size();
  const auto count = static_cast<std::int32_t>(n);
  startPass(kelvo::kind::hessian);
  kelvo::CVariateGenerator& generator = *c.variateGenerator;
  generator.reset(seed_, kelvo::generator::mrg32k3a, 0, generator.sumThreshold);
  for (std::size_t i = 0; i < n; ++i) {
    elements_[i]->currentValue = elements_[i]->rangeLow = elements_[i]->rangeHigh = x[i];
    variables_[i]->symbol->value.setNumber(x[i]);
    variables_[i]->symbol->changed = 1;
  }
  c.compareAnalysisKinds = true;
  // Sparse: a function of many variables holds only the derivatives it has.
  struct SparseScope {
    kelvo::Context& c;
    // Turns the sparse mode off on each way out, the early returns and exceptions included, so
    // that later passes do not inherit it.
    ~SparseScope() { c.sparseAnalysis = false; }
  } sparse{c};
  c.sparseAnalysis = true;
  if (!c.prepareDerivativeScratch(kelvo::kind::hessian, count)) return false;
  for (std::size_t k = 0; k < functions_.size(); ++k) {
    try {
      model_->evaluate(*functions_[k]);
    } catch (const CSolverException&) {
      // The failure is cleared and not reported: the caller can still look for a form by steps,
      // which need values alone.
      c.clearError(-1);
      c.errorDetail = std::make_unique<kelvo::ErrorDetail>();
      return false;
    }
    const kelvo::Value& v = functions_[k]->symbol->value;
    CandidateForm& form = candidates[k];
    form.linearKnown = true;
    form.linearGradient.assign(n, 0.0);
    // A plain number carries no derivatives, so it counts as a constant, with the zero gradient
    // set above, and must equal the base value exactly.
    if (v.kind != kelvo::kind::hessian || !v.payload) {
      if (!kelvo::isScalarNumberKind(v.kind) || v.kind == kelvo::kind::empty ||
          v.kind == kelvo::kind::missing || v.number != base[k])
        return false;
      continue;  // a constant
    }
    const auto& h = static_cast<const kelvo::HessianValue&>(*v.payload);
    // The pass must reproduce the ordinary value at x; otherwise its derivatives would describe
    // some other calculation.
    if (h.varCount != count || !agreesWithForm(h.value, base[k], std::abs(base[k]))) return false;
    // Dense derivatives count from 1 and move down by one here. The loop does nothing for a sparse
    // result, whose entries follow below.
    for (std::int32_t i = 1; i <= count && h.isDense(); ++i)
      form.linearGradient[static_cast<std::size_t>(i - 1)] = h.grad[i];
    for (const auto& [i, g] : h.sparseGrad)
      if (i >= 1 && i <= count) form.linearGradient[static_cast<std::size_t>(i - 1)] = g;
    // One second derivative other than zero makes the function curved; the dense rows are searched
    // when the sparse entries show none.
    bool curved = std::any_of(h.sparseHess.begin(), h.sparseHess.end(),
                              [](const auto& e) { return e.second != 0; });
    for (std::int32_t i = 1; i <= count && h.isDense() && !curved; ++i)
      curved = std::any_of(h.hess[i] + 1, h.hess[i] + count + 1, [](double e) { return e != 0; });
    // Without curvature, or with too many variables for a full matrix, the linear candidate stands
    // and has to pass the tests in analyze.
    if (!curved || n > kQuadraticFormVariables) continue;
    form.linearKnown = false;
    form.quadraticKnown = true;
    // The gradient at x is the first-order term of both forms, so it is moved over; linearKnown is
    // off by now, so the emptied vector is not used.
    form.quadraticGradient = std::move(form.linearGradient);
    form.hessian.assign(n * n, 0.0);
    if (h.isDense()) {
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) form.hessian[i * n + j] = h.hess[i + 1][j + 1];
    } else {
      // The key serves directly as the index i * n + j: with n = 3, key 5 is row 1, column 2,
      // counted from 0.
      for (const auto& [key, e] : h.sparseHess)
        if (key >= 0 && static_cast<std::size_t>(key) < n * n)
          form.hessian[static_cast<std::size_t>(key)] = e;
    }
  }
  return true;
}

// Builds candidates from values alone: n evaluations for the gradients and, when a quadratic is
// suspected, n(n + 1)/2 more for the Hessians.
void WorkbookFunctions::steppedCandidates(const std::vector<double>& x,
                                          const std::vector<double>& base,
                                          const std::vector<FunctionClass>& classes,
                                          const LinearTest& isLinear,
                                          std::vector<CandidateForm>& candidates) {
  const std::size_t n = variables_.size();
  const std::size_t m = functions_.size();
  // The values at a unit step of each variable.
  std::vector<std::vector<double>> stepped(n);
  bool steppable = true;
  for (std::size_t i = 0; i < n && steppable; ++i) {
    std::vector<double> at = x;
    at[i] += 1;
    steppable = tryValuesAt(at, stepped[i]);
  }
  // One step without a value leaves every candidate unknown, and analyze then turns to expand.
  if (!steppable) return;
  for (std::size_t k = 0; k < m; ++k) {
    candidates[k].linearKnown = true;
    candidates[k].linearGradient.assign(n, 0.0);
    // For a linear function the difference over a unit step is its coefficient, up to rounding.
    for (std::size_t i = 0; i < n; ++i) candidates[k].linearGradient[i] = stepped[i][k] - base[k];
  }
  // The Hessian from the values at steps of two variables at once:
  // f(x + ei + ej) - f(x + ei) - f(x + ej) + f(x) (with i = j, x + 2ei),
  // exact for a quadratic.
  bool anyQuadratic = false;
  for (std::size_t k = 0; k < m; ++k)
    anyQuadratic = anyQuadratic || (classes[k] == FunctionClass::linear &&
                                    !isLinear(k, candidates[k].linearGradient));
  // The extra evaluations are made just when a function recorded as linear fails its linear form,
  // and when the variables are few enough.
  if (!anyQuadratic || n > kQuadraticVariables) return;
  std::vector<std::vector<double>> hessians(m, std::vector<double>(n * n, 0.0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i; j < n; ++j) {
      std::vector<double> at = x;
      at[i] += 1;
      at[j] += 1;
      std::vector<double> both;
      // The linear candidates found so far stay usable.
      if (!tryValuesAt(at, both)) return;
      for (std::size_t k = 0; k < m; ++k) {
        // For f = x² at x = 3 the values are 9, 16 and 25, and 25 - 2 * 16 + 9 = 2, the second
        // derivative.
        const double h = i == j ? both[k] - 2 * stepped[i][k] + base[k]
                                : both[k] - stepped[i][k] - stepped[j][k] + base[k];
        hessians[k][i * n + j] = hessians[k][j * n + i] = h;
      }
    }
  for (std::size_t k = 0; k < m; ++k) {
    // f(x + d) = f(x) + g·d + ½dᵀHd, g = f(x + ei) - f(x) - ½Hii.
    CandidateForm& form = candidates[k];
    form.quadraticKnown = true;
    form.quadraticGradient.resize(n);
    // The unit step holds half the curvature as well as the slope. For x² at 3 the difference is
    // 7, less 2 / 2 leaves 6, the slope there.
    for (std::size_t i = 0; i < n; ++i)
      form.quadraticGradient[i] = form.linearGradient[i] - hessians[k][i * n + i] / 2;
    form.hessian = std::move(hessians[k]);
  }
}

// Returns one form per function, in the order of functions_, trying the exact forms before the
// finite differences.
std::vector<FunctionForm> WorkbookFunctions::analyze(const std::vector<double>& x) {
  refuseFunctionsTooLargeToAnalyse();
  // The book is calculated whole once in each analysis: what its host
  // changed since the last one is taken.
  fixedFormulasCalculated_ = false;
  const std::size_t n = variables_.size();
  const std::size_t m = functions_.size();
  // Comes before the analysis: a function without a number at x is reported here by name, and the
  // formulas are split, where that is possible, for the passes that follow.
  const std::vector<double> base = valuesAt(x);
  const std::vector<FunctionClass> classes = analysedClasses(x);
  const std::vector<std::vector<double>> steps = testSteps(n);
  std::vector<std::vector<double>> tested(steps.size());
  std::vector<bool> testable(steps.size());
  for (std::size_t t = 0; t < steps.size(); ++t)
    testable[t] = tryValuesAt(movedBy(x, steps[t]), tested[t]);
  // Whether function k agrees at every tested point with f(x) + g·d, plus
  // ½dᵀHd with a Hessian.
  const auto agreesAtTests = [&](std::size_t k, const std::vector<double>& g,
                                 const std::vector<double>* h) {
    for (std::size_t t = 0; t < steps.size(); ++t) {
      // A test point without values confirms nothing, so no candidate is accepted then.
      if (!testable[t]) return false;
      const std::vector<double>& d = steps[t];
      double predicted = base[k];
      // Sums the sizes of the terms, not their total: terms of 1e6 and -1e6 cancel in predicted
      // but still allow an error of about 2e-3.
      double scale = std::abs(base[k]);
      for (std::size_t i = 0; i < n; ++i) {
        double term = g[i] * d[i];
        if (h) {
          double hd = 0;
          for (std::size_t j = 0; j < n; ++j) hd += (*h)[i * n + j] * d[j];
          // Adds variable i's share of ½dᵀHd; hd is row i of the Hessian times the step.
          term += 0.5 * d[i] * hd;
        }
        predicted += term;
        scale += std::abs(term);
      }
      if (!agreesWithForm(tested[t][k], predicted, scale)) return false;
    }
    return true;
  };
  // The form of function k from a candidate that agrees at every tested
  // point.
  std::vector<FunctionForm> forms(m);
  // Tries the linear form before the quadratic one, as steppedCandidates offers both for a linear
  // function. An accepted candidate gives up its vectors and must not be used again.
  const auto takeCandidate = [&](std::size_t k, CandidateForm& candidate) {
    FunctionForm& f = forms[k];
    f.value = base[k];
    if (candidate.linearKnown && agreesAtTests(k, candidate.linearGradient, nullptr)) {
      f.functionClass = FunctionClass::linear;
      f.gradient = std::move(candidate.linearGradient);
      return true;
    }
    if (candidate.quadraticKnown &&
        agreesAtTests(k, candidate.quadraticGradient, &candidate.hessian)) {
      f.functionClass = FunctionClass::quadratic;
      f.gradient = std::move(candidate.quadraticGradient);
      f.hessian = std::move(candidate.hessian);
      return true;
    }
    return false;
  };
  std::vector<CandidateForm> candidates(m);
  const bool derived = derivedCandidates(x, base, candidates);
  std::vector<bool> found(m, false);
  // Quadratic candidates also need the recorded class linear: the tests, not the class, tell the
  // two forms apart.
  for (std::size_t k = 0; k < m && derived; ++k)
    found[k] = classes[k] == FunctionClass::linear && takeCandidate(k, candidates[k]);
  // What the Hessian mode does not carry through, steps may.
  bool stepsNeeded = false;
  for (std::size_t k = 0; k < m; ++k)
    stepsNeeded = stepsNeeded || (classes[k] == FunctionClass::linear && !found[k]);
  if (stepsNeeded) {
    // Starts afresh, as accepted candidates were emptied and a failed Hessian pass may have left
    // partial ones.
    candidates.assign(m, CandidateForm{});
    steppedCandidates(
        x, base, classes,
        [&](std::size_t k, const std::vector<double>& g) {
          // A function already settled answers true, so it does not set off the Hessian steps.
          return found[k] || agreesAtTests(k, g, nullptr);
        },
        candidates);
    for (std::size_t k = 0; k < m; ++k)
      if (classes[k] == FunctionClass::linear && !found[k]) found[k] = takeCandidate(k, candidates[k]);
  }
  for (std::size_t k = 0; k < m; ++k) {
    if (found[k]) continue;
    FunctionForm smooth = expand(static_cast<std::int32_t>(k), x);
    // A function recorded as linear whose candidates all failed ends up as smooth here.
    smooth.functionClass =
        classes[k] == FunctionClass::nonSmooth ? FunctionClass::nonSmooth : FunctionClass::smooth;
    forms[k] = std::move(smooth);
  }
  return forms;
}

std::wstring WorkbookFunctions::placeOf(std::size_t f) const {
  return model_->labelOf(*functions_[f]);
}

// Approximates value, gradient and Hessian by central differences, for all functions at once,
// since one evaluation gives the values of them all. That takes 1 + 2n² evaluations, 19 for three
// variables.
FunctionForm WorkbookFunctions::expand(std::int32_t f, const std::vector<double>& x) {
  // The result is kept for the last point, so asking for the other functions at the same x costs
  // nothing more.
  if (expanded_.empty() || expandedAt_ != x) {
    const std::size_t n = variables_.size();
    const std::size_t m = functions_.size();
    const std::vector<double> base = valuesAt(x);
    std::vector<double> step(n);
    // The step grows with the variable but stays at least 1e-4: x = 0 gives 1e-4, x = 1000 gives
    // 0.1.
    for (std::size_t i = 0; i < n; ++i) step[i] = 1e-4 * std::max(1.0, std::abs(x[i]));
    // Moves two variables by signed multiples of their steps; with sj = 0 just the first one
    // moves.
    const auto at = [&](std::size_t i, double si, std::size_t j, double sj) {
      std::vector<double> moved = x;
      moved[i] += si * step[i];
      moved[j] += sj * step[j];
      return valuesAt(moved);
    };
    std::vector<FunctionForm> forms(m);
    for (std::size_t k = 0; k < m; ++k) {
      forms[k].functionClass = FunctionClass::smooth;
      forms[k].value = base[k];
      forms[k].gradient.assign(n, 0.0);
      forms[k].hessian.assign(n * n, 0.0);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::vector<double> up = at(i, 1, i, 0);
      const std::vector<double> down = at(i, -1, i, 0);
      for (std::size_t k = 0; k < m; ++k) {
        forms[k].gradient[i] = (up[k] - down[k]) / (2 * step[i]);
        forms[k].hessian[i * n + i] = (up[k] - 2 * base[k] + down[k]) / (step[i] * step[i]);
      }
      for (std::size_t j = i + 1; j < n; ++j) {
        // The four corners around x give the mixed derivative: for f = xy their signed sum is 4 *
        // step[i] * step[j], so the quotient is 1.
        const std::vector<double> pp = at(i, 1, j, 1);
        const std::vector<double> pm = at(i, 1, j, -1);
        const std::vector<double> mp = at(i, -1, j, 1);
        const std::vector<double> mm = at(i, -1, j, -1);
        for (std::size_t k = 0; k < m; ++k)
          forms[k].hessian[i * n + j] = forms[k].hessian[j * n + i] =
              (pp[k] - pm[k] - mp[k] + mm[k]) / (4 * step[i] * step[j]);
      }
    }
    // Stored after the last evaluation, so an exception on the way leaves the earlier result and
    // its point together.
    expandedAt_ = x;
    expanded_ = std::move(forms);
  }
  // Returned as a copy, so analyze can change the class without touching the kept form.
  return expanded_[static_cast<std::size_t>(f)];
}

}  // namespace Corvane::DAG
