#include "kelvomod/formula/AnalysisModeEvaluation.h"

#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/formula/ReferenceText.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

constexpr std::int32_t kDecisionVariableRole = 1;

// Mode 17: each variable's radius is half the width of its range, and the
// two scratch forms hold every variable.
void prepareAffineForms(Context& c, const AnalysisModeSettings& settings) {
  c.affineRadius.assign(1, 0.0);
  for (const DecisionVariableSetting& v : settings.variables)
    c.affineRadius.push_back(std::fabs(v.high - v.low) / 2);
  const auto n = static_cast<std::int32_t>(settings.variables.size());
  c.askScratchPayloads();
  for (ValuePayload* form : {c.scratchAffine, c.scratchAffineAux})
    if (form) form->resize(n, &c);
}

// Each variable's range becomes a grid of settings.trials points, the
// trials of the trial dimension.
void prepareSamplePoints(Context& c, const AnalysisModeSettings& settings) {
  for (const DecisionVariableSetting& v : settings.variables) {
    c.model->sweepLower.push_back(v.low);
    c.model->sweepUpper.push_back(v.high);
  }
  c.model->sweepPoints = settings.trials;
  c.dimensions->vecTrial().activeCount = settings.trials;
}

// Declares the variables in the model and binds the symbols of their names
// to them, then switches the thread to the mode.
void prepareAnalysisMode(Context& c, const AnalysisModeSettings& settings) {
  std::int32_t position = 0;
  for (const DecisionVariableSetting& v : settings.variables) {
    ++position;
    ModelElement* entry = c.model->addNamedVariable(v.name, nullptr);
    // The name as the compiler looks up a reference of a formula without a
    // cell: book 0, sheet 0.
    Symbol* symbol = c.symbolTable->findOrInsert(qualifiedReferenceName(0, 0, v.name));
    if (!entry || !symbol) {
      c.setError(kErrorInvalidOperation);
      return;
    }
    entry->role = kDecisionVariableRole;
    entry->elementIndex = position;
    entry->decisionVariableIndex = position;
    entry->rangeLow = v.low;
    entry->rangeHigh = v.high;
    entry->currentValue = v.low == v.high ? v.low : (v.low + v.high) / 2;
    symbol->value.setNumber(entry->currentValue);
    symbol->value.binding = entry;
  }
  c.model->rebuildIndexes(false);
  if (settings.mode == kind::trialVector) prepareSamplePoints(c, settings);
  c.evalMode = settings.mode;
  c.compareAnalysisKinds = true;
  c.sparseAnalysis = settings.sparse;
  c.curvatureClasses = settings.curvature;
  const auto n = static_cast<std::int32_t>(settings.variables.size());
  std::int32_t scratchSize = n;
  if (settings.mode == kind::mixedHessian || settings.mode == kind::intervalMixedHessian) {
    c.model->slice = settings.blocksGiven
                         ? DerivativeSlice{settings.firstGroupStart, settings.secondGroupStart,
                                           settings.groupLength}
                         : DerivativeSlice{1, 1, n};
    c.model->sliceSize = c.model->slice.length;
    scratchSize = std::max(c.model->sliceSize, 0);
  }
  if (settings.mode == kind::affineForm) prepareAffineForms(c, settings);
  c.prepareDerivativeScratch(settings.mode, scratchSize);
  if (isNodeMode(settings.mode)) {
    if (!c.formulaTable) c.formulaTable = std::make_unique<FormulaTable>(&c);
    c.formulaTable->nodeLimit = settings.nodeLimit;
    c.formulaTable->graphNodeLimit = settings.nodeLimit;
    c.operationCount = 0;
    prepareAnalysisNodes(c, settings.mode);
  }
}

}  // namespace

bool isEntryAnalysisMode(ValueKind mode) {
  return mode == kind::trialVector || mode == kind::gradient || mode == kind::hessian ||
         mode == kind::intervalGradient || mode == kind::intervalHessian ||
         mode == kind::interval || mode == kind::mixedHessian ||
         mode == kind::intervalMixedHessian || mode == kind::affineForm ||
         mode == kind::dependencySet || isNodeMode(mode);
}

bool isNodeMode(ValueKind mode) {
  return mode == kind::adjointNode || mode == kind::intervalAdjointNode ||
         mode == kind::intervalGraphNode || mode == kind::linearityNode || mode == kind::graphNode;
}

AnalysisModeEvaluation::AnalysisModeEvaluation(std::wstring_view formulaText,
                                               const AnalysisModeSettings& settings)
    : evaluation_(formulaText, [&](Context& c) { prepareAnalysisMode(c, settings); }) {}

}  // namespace kelvo
