/*
 * Sets up a thread's context so that a formula evaluates over decision variables in a chosen
 * analysis mode. The constructor gives FormulaEvaluation a callback, prepareAnalysisMode, that
 * works on the context in a fixed order: variables are declared first, blocks and constants are
 * bound next, and the mode with its scratch storage comes last. Blocks refer to variables by
 * position, so they need the finished list of model elements. A failed declaration or binding sets
 * an error on the context and returns before the mode is switched.
 */
#include "kelvomod/formula/AnalysisModeEvaluation.h"

#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/ReferenceText.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvo {
namespace {

constexpr std::int32_t kDecisionVariableRole = 1;

// Mode 17: each variable's radius is half the width of its range, and the
// two scratch forms hold every variable.
void prepareAffineForms(Context& c, const AnalysisModeSettings& settings) {
  // Slot 0 is a filler, so that a variable's 1-based position is also its index here: ranges [0,
  // 4] and [1, 2] give radii {0, 2, 0.5}. The absolute value keeps the radius from being negative
  // when low exceeds high.
  c.affineRadius.assign(1, 0.0);
  for (const DecisionVariableSetting& v : settings.variables)
    c.affineRadius.push_back(std::fabs(v.high - v.low) / 2);
  const auto n = static_cast<std::int32_t>(settings.variables.size());
  // The two pointers are read only after this call, and one that is still null is passed over.
  c.askScratchPayloads();
  for (ValuePayload* form : {c.scratchAffine, c.scratchAffineAux})
    if (form) form->resize(n, &c);
}

// Each variable's range becomes a grid of settings.trials points, the
// trials of the trial dimension.
void prepareSamplePoints(Context& c, const AnalysisModeSettings& settings) {
  // Lower and upper ends are appended together, so one index in both lists belongs to the same
  // variable.
  for (const DecisionVariableSetting& v : settings.variables) {
    c.model->sweepLower.push_back(v.low);
    c.model->sweepUpper.push_back(v.high);
  }
  // The grid and the trial dimension take the same count, so each grid point has its trial.
  c.model->sweepPoints = settings.trials;
  c.dimensions->vecTrial().activeCount = settings.trials;
}

// The symbol a formula without a cell reads for the name: book 0, sheet 0.
Symbol* referencedSymbol(Context& c, const std::wstring& name) {
  return c.symbolTable->findOrInsert(qualifiedReferenceName(0, 0, name));
}

// Binds each block's name to an array whose cells stand for its variables,
// so that reading the name seeds every cell as its own variable. False for
// a block outside the variables.
bool bindBlocks(Context& c, const AnalysisModeSettings& settings,
                const std::vector<ModelElement*>& entries) {
  for (const DecisionVariableBlock& block : settings.blocks) {
    // The product is taken in 64 bits: 65536 × 65536 would not fit in 32. A 2 × 2 block from
    // position 3 covers variables 3 to 6, and the check 3 - 1 + 4 <= 6 lets it pass with six
    // variables.
    const std::int64_t cells = std::int64_t{block.rows} * block.columns;
    if (block.rows < 1 || block.columns < 1 || block.first < 1 ||
        block.first - 1 + cells > static_cast<std::int64_t>(entries.size()))
      return false;
    Symbol* symbol = referencedSymbol(c, block.name);
    if (!symbol || !symbol->value.makeArray(block.rows, block.columns)) return false;
    // Turns the 1-based position into an index. With first = 3 and 2 × 2 cells, row 0 takes
    // entries 2 and 3, and row 1 takes entries 4 and 5.
    std::size_t next = static_cast<std::size_t>(block.first - 1);
    for (std::int32_t r = 0; r < block.rows; ++r)
      for (std::int32_t col = 0; col < block.columns; ++col, ++next) {
        Value& cell = symbol->value.array->at(r, col);
        cell.setNumber(entries[next]->currentValue);
        // The cell is bound to the same model element as the variable's own name, so both ways of
        // reading it mean one variable.
        cell.binding = entries[next];
      }
  }
  return true;
}

// Binds each named array of constants to its cells. False for one whose
// cells do not fill its rows and columns.
bool bindConstants(Context& c, const AnalysisModeSettings& settings) {
  for (const NamedConstants& constants : settings.constants) {
    // The count must match exactly, 6 cells for 2 × 3, which also keeps next within the cells in
    // the loops below. These cells get no binding, so they stand for no variable.
    const std::int64_t cells = std::int64_t{constants.rows} * constants.columns;
    if (constants.rows < 1 || constants.columns < 1 ||
        cells != static_cast<std::int64_t>(constants.cells.size()))
      return false;
    Symbol* symbol = referencedSymbol(c, constants.name);
    if (!symbol || !symbol->value.makeArray(constants.rows, constants.columns)) return false;
    std::size_t next = 0;
    for (std::int32_t r = 0; r < constants.rows; ++r)
      for (std::int32_t col = 0; col < constants.columns; ++col) {
        const ConstantCell& from = constants.cells[next++];
        Value& cell = symbol->value.array->at(r, col);
        switch (from.kind) {
          case ConstantCell::Kind::number:
            cell.setNumber(from.number);
            break;
          case ConstantCell::Kind::text:
            cell.setString(from.text);
            break;
          case ConstantCell::Kind::boolean:
            // A truth value travels in the number field, and anything but 0 is true.
            cell.setBoolean(from.number != 0);
            break;
          case ConstantCell::Kind::blank:
            // Released instead of set to 0, since a zero would be counted by functions that pass
            // over blanks.
            cell.release();
            break;
        }
      }
  }
  return true;
}

// Declares the variables in the model and binds the symbols of their names
// (and of the blocks' names) to them, binds the named constants, then switches
// the thread to the mode.
void prepareAnalysisMode(Context& c, const AnalysisModeSettings& settings) {
  std::int32_t position = 0;
  std::vector<ModelElement*> entries;
  for (const DecisionVariableSetting& v : settings.variables) {
    // Raised before use, so the first variable is 1 and the element at position p is entries[p -
    // 1], which bindBlocks relies on.
    ++position;
    ModelElement* entry = c.model->addNamedVariable(v.name, nullptr);
    Symbol* symbol = referencedSymbol(c, v.name);
    if (!entry || !symbol) {
      c.setError(kErrorInvalidOperation);
      return;
    }
    entry->role = kDecisionVariableRole;
    entry->elementIndex = position;
    entry->decisionVariableIndex = position;
    entry->rangeLow = v.low;
    entry->rangeHigh = v.high;
    // A range [2, 6] gives 4. A point takes its value directly, because the sum could overflow:
    // 1e308 + 1e308 is infinite, and so is its half.
    entry->currentValue = v.low == v.high ? v.low : (v.low + v.high) / 2;
    symbol->value.setNumber(entry->currentValue);
    symbol->value.binding = entry;
    entries.push_back(entry);
  }
  // Runs after the loop because blocks index the complete list; when the blocks fail, the
  // constants are not bound.
  if (!bindBlocks(c, settings, entries) || !bindConstants(c, settings)) {
    c.setError(kErrorInvalidOperation);
    return;
  }
  c.model->rebuildIndexes(false);
  c.formulaCompiler->options = settings.compilerOptions;
  if (settings.mode == kind::trialVector) prepareSamplePoints(c, settings);
  c.evalMode = settings.mode;
  c.compareAnalysisKinds = true;
  c.sparseAnalysis = settings.sparse;
  c.curvatureClasses = settings.curvature;
  const auto n = static_cast<std::int32_t>(settings.variables.size());
  // Scratch is sized for all variables except in the two mixed modes, where the group length
  // counts. With five variables and groups of 2 starting at 1 and 3, the slice is {1, 3, 2} and
  // the size 2; without given groups it is {1, 1, 5} and 5. A negative length gives size 0.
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
    // An existing formula table is kept and only its limits are overwritten. Both limits are in
    // place and the operation count is back at 0 before the node buffer is prepared.
    if (!c.formulaTable) c.formulaTable = std::make_unique<FormulaTable>(&c);
    c.formulaTable->nodeLimit = settings.nodeLimit;
    c.formulaTable->graphNodeLimit = settings.nodeLimit;
    c.operationCount = 0;
    prepareAnalysisNodes(c, settings.mode);
  }
}

}  // namespace

// Node modes come in through isNodeMode, so a mode added there is accepted here too.
bool isEntryAnalysisMode(ValueKind mode) {
  return mode == kind::trialVector || mode == kind::gradient || mode == kind::hessian ||
         mode == kind::intervalGradient || mode == kind::intervalHessian ||
         mode == kind::interval || mode == kind::mixedHessian ||
         mode == kind::intervalMixedHessian || mode == kind::affineForm ||
         mode == kind::dependencySet || isNodeMode(mode);
}

// Also decides whether prepareAnalysisMode sets the node limits and prepares a node buffer.
bool isNodeMode(ValueKind mode) {
  return mode == kind::adjointNode || mode == kind::intervalAdjointNode ||
         mode == kind::intervalGraphNode || mode == kind::linearityNode || mode == kind::graphNode;
}

// The callback holds settings by reference, so it may run only while the caller's settings are
// alive.
AnalysisModeEvaluation::AnalysisModeEvaluation(std::wstring_view formulaText,
                                               const AnalysisModeSettings& settings)
    : evaluation_(formulaText, [&](Context& c) { prepareAnalysisMode(c, settings); }) {}

}  // namespace kelvo
