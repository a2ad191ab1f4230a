/*
 * Evaluates a formula text in one of two analysis modes and turns the outcome into a FunctionForm.
 * The linearity mode leaves its findings as counts in the context's diagnostics, from which a
 * class is read; the Hessian mode gives a value that carries the derivatives. Both runs take their
 * settings from the same helper and pass through the same error check before anything is read from
 * them. analyzeFunction joins the two: it classifies first, so a non-smooth formula is refused
 * before derivatives are computed, and then uses the Hessian to separate quadratic from linear.
 */
#include "brennix/problem/FunctionForm.h"

#include "brennix/problem/SimulationErrors.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/LinearityStructure.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ErrorValueText.h"

#include <algorithm>
#include <cmath>

namespace Corvane::DAG {
namespace {

kelvo::AnalysisModeSettings settingsAt(kelvo::ValueKind mode, const DecisionVariables& variables,
                                       const std::vector<double>& point) {
  // Names are lowered here for variables, blocks and constants alike. The point is read by the
  // variables' index, so it must hold at least as many numbers as there are names.
  kelvo::AnalysisModeSettings settings;
  settings.mode = mode;
  for (std::size_t i = 0; i < variables.names.size(); ++i)
    settings.variables.push_back({kelvo::lowerAscii(variables.names[i]), point[i], point[i]});
  for (const kelvo::DecisionVariableBlock& block : variables.blocks)
    settings.blocks.push_back(
        {kelvo::lowerAscii(block.name), block.first, block.rows, block.columns});
  // Taken by value: the caller's constants stay as they are while the copy is renamed and moved
  // into the settings.
  for (kelvo::NamedConstants constants : variables.constants) {
    constants.name = kelvo::lowerAscii(constants.name);
    settings.constants.push_back(std::move(constants));
  }
  return settings;
}

// Throws the formula's error: the interpreter's, or the error value it
// gives ("formula: #VALUE!").
void throwIfFailed(kelvo::AnalysisModeEvaluation& run, const std::wstring& formula) {
  const kelvo::FormulaEvaluation& e = run.evaluation();
  // A formula can fail in two ways: the interpreter reports an error, or it finishes normally with
  // an error value as its result. Both have to be ruled out before the value or the diagnostics
  // are used.
  if (e.error() == kelvo::kNoError && e.value().kind != kelvo::kind::error) return;
  if (e.error() == kelvo::kNoError)
    throw CSolverException(
        kSolverErrorBadArgument,
        formula + L": " +
            kelvo::errorValueText(kelvo::errorValueFromNumber(e.value().number), false));
  const std::wstring detail = e.errorDetail();
  throw simulationError(e.error(), formula + (detail.empty() ? L"" : L": " + detail));
}

std::int32_t diagnosticCount(const kelvo::Context& context, kelvo::DiagnosticType type) {
  if (!context.diagnostics) return 0;
  const auto& types = kelvo::DiagnosticsRecord::kEntryTypes;
  // The position of the type in kEntryTypes is also its position in entries, so the type must be
  // one that the table lists.
  const auto at = std::find(types.begin(), types.end(), type) - types.begin();
  return context.diagnostics->entries[static_cast<std::size_t>(at)].count;
}

}  // namespace

FunctionClass recordedFunctionClass(const kelvo::Context& context) {
  namespace structure = kelvo::structurediagnostic;
  // The non-smooth counts are tested first because one such finding outweighs any number of
  // non-linear ones. With no diagnostics in the context every count is 0 and the class comes out
  // linear.
  if (diagnosticCount(context, structure::nonSmooth) > 0 ||
      diagnosticCount(context, structure::unknownFunction) > 0)
    return FunctionClass::nonSmooth;
  // Linear and quadratic functions are told apart by their Hessian.
  return diagnosticCount(context, structure::nonLinear) > 0 ? FunctionClass::smooth
                                                            : FunctionClass::linear;
}

FunctionClass classifyFunction(const std::wstring& formula, const DecisionVariables& variables,
                               const std::vector<double>& point) {
  kelvo::AnalysisModeEvaluation linearity(formula,
                                          settingsAt(kelvo::kind::linearityNode, variables, point));
  throwIfFailed(linearity, formula);
  return recordedFunctionClass(linearity.evaluation().context());
}

FunctionForm analyzeFunction(const std::wstring& formula, const DecisionVariables& variables,
                             const std::vector<double>& point) {
  const FunctionClass functionClass = classifyFunction(formula, variables, point);
  if (functionClass == FunctionClass::nonSmooth)
    throw CSolverException(
        kSolverErrorNotSupported,
        L"The function '" + formula + L"' is not smooth: it cannot be optimized.");
  FunctionForm form = expandFunction(formula, variables, point);
  const bool curved =
      std::any_of(form.hessian.begin(), form.hessian.end(), [](double x) { return x != 0; });
  // Smooth is kept whatever the Hessian holds, since that is known at this point only: x^3 has
  // second derivative 0 at x = 0 and still is not linear. For the other class a single non-zero
  // entry means quadratic.
  form.functionClass = functionClass == FunctionClass::smooth ? FunctionClass::smooth
                       : curved                               ? FunctionClass::quadratic
                                                              : FunctionClass::linear;
  return form;
}

FunctionForm expandFunction(const std::wstring& formula, const DecisionVariables& variables,
                            const std::vector<double>& point) {
  const std::vector<std::wstring>& names = variables.names;
  kelvo::AnalysisModeEvaluation expansion(formula,
                                          settingsAt(kelvo::kind::hessian, variables, point));
  throwIfFailed(expansion, formula);
  const kelvo::Value& v = expansion.evaluation().value();
  const auto n = static_cast<std::int32_t>(names.size());
  FunctionForm form;
  form.gradient.assign(names.size(), 0.0);
  // Zeros are the right answer for a constant formula, whose branch below sets the value alone.
  form.hessian.assign(names.size() * names.size(), 0.0);
  if (v.kind == kelvo::kind::hessian) {
    const auto& h = *static_cast<const kelvo::HessianValue*>(v.payload.get());
    form.value = h.value;
    // The derivative value counts variables from 1, the vectors from 0. With n = 3, the second
    // derivative for i = 2, j = 1 goes to index (2 - 1) * 3 + 1 - 1 = 3, the start of the second
    // row.
    for (std::int32_t i = 1; i <= n; ++i) {
      form.gradient[static_cast<std::size_t>(i - 1)] = h.partial(i);
      for (std::int32_t j = 1; j <= n; ++j)
        form.hessian[static_cast<std::size_t>((i - 1) * n + j - 1)] = h.second(i, j);
    }
  } else if (v.kind >= kelvo::kind::boolean && v.kind <= kelvo::kind::number) {
    form.value = v.number;  // a constant
  } else {
    throw CSolverException(kSolverErrorNotSupported,
                           L"The function '" + formula + L"' gives no number.");
  }
  if (!std::isfinite(form.value))
    throw CSolverException(kSolverErrorBadArgument,
                           L"The function '" + formula + L"' gives no finite value at the point.");
  return form;
}

}  // namespace Corvane::DAG
