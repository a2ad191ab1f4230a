#pragma once
// An optimization model read from its text (format 4146): decision
// variables with initial values, bounds and integer types (a variable whose
// "value" is a list is a block: one variable per cell, named after the
// block and the cell's 1-based position row by row, "x[1]", "x[2]", …,
// the block's name standing for the array of them in formulas); constraint
// functions with bounds; one objective with its sense. The constraint and
// objective formulas are kept with the model's single "data" values (an
// empty one as 0) and "formulas" written out in place of their names, so
// that each reads only decision variables and the list values, which the
// functions read by name (whatever their size, a blank staying blank).

#include "brennix/problem/FunctionForm.h"
#include "brennix/problem/ModelInputs.h"
#include "brennix/problem/SimulationModelText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::DAG {

// The results a model asks of one of its elements, in text order.
using CDAGJSONResults = std::vector<std::wstring>;

struct OptimizationVariable {
  std::wstring name;
  double initial = 0;
  double lower = 0;  // -infinity: no lower bound
  double upper = 0;  // +infinity: no upper bound
  bool integer = false;
  // The results asked of the variable: the list of its entry, which every
  // variable of a block shares.
  std::shared_ptr<const CDAGJSONResults> results;
};

class WorkbookFunctions;

struct OptimizationFunction {
  std::wstring name;
  std::wstring formula;  // over the decision variables only (a workbook's: as its marker writes it)
  double lower = 0;
  double upper = 0;
  CDAGJSONResults results;
};

// Reads the optimization model text and adds the inputs (applyModelInputs);
// throws CSolverException with the first error.
SimulationModelText readOptimizationModelText(const std::wstring& text, const ModelInputs& inputs);

class OptimizationModel {
 public:
  // Reads the text; throws CSolverException with the first error (a
  // section outside the model sections, a bad entry, a circular or
  // unsupported formula reference). The inputs are added to the text's
  // entries first (applyModelInputs).
  explicit OptimizationModel(const std::wstring& text, const ModelInputs& inputs = {});
  // The model of the entries read from such a text.
  explicit OptimizationModel(const SimulationModelText& model);
  // A workbook's model: the variables, constraints and objective of its
  // entries, its functions the values of the workbook's cells.
  OptimizationModel(const SimulationModelText& model, std::shared_ptr<WorkbookFunctions> cells);

  const std::vector<OptimizationVariable>& variables() const { return variables_; }
  // The blocks among the variables.
  const std::vector<kelvo::DecisionVariableBlock>& blocks() const { return blocks_; }
  // The variables' names and the blocks, as the functions are over them.
  DecisionVariables decisionVariables() const;
  const std::vector<OptimizationFunction>& constraints() const { return constraints_; }
  const OptimizationFunction& objective() const { return objective_; }
  bool maximize() const { return maximize_; }
  // The cells that calculate a workbook's functions; null for a model text.
  WorkbookFunctions* cells() const { return cells_.get(); }

 private:
  // Reads the variables, constraints and objective of the entries.
  void addElements(const SimulationModelText& model);

  // The variable, or the cells of a block, of the entry.
  void addVariables(const SimulationEntryText& e);

  std::vector<OptimizationVariable> variables_;
  std::vector<kelvo::DecisionVariableBlock> blocks_;
  std::vector<kelvo::NamedConstants> constants_;  // the list values, read by name
  std::vector<OptimizationFunction> constraints_;
  OptimizationFunction objective_;
  bool maximize_ = false;
  std::shared_ptr<WorkbookFunctions> cells_;
};

}  // namespace Corvane::DAG
