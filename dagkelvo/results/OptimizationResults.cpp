/*
 * Turns the outcome of an optimization into one table per element: first the variables, then the
 * constraints, then the objective. Each element carries a cellAt function that reads the problem's
 * current optimization when called, so the same element serves for each run. ElementWriter finds
 * the output name, takes the index columns from optimizationIndexFrame, adds a column per asked
 * result and passes the table to the context. While collecting values from several runs it moves
 * the problem's optimization index and then puts it back.
 */
#include "dagkelvo/results/OptimizationResults.h"

#include "brennix/problem/CDAGProblem.h"
#include "dagkelvo/results/ElementNames.h"
#include "dagkelvo/results/ElementResultNames.h"
#include "dagkelvo/results/IndexFrames.h"
#include "dagkelvo/results/RequestedResultNames.h"
#include "dagkelvo/results/ResultColumns.h"

#include <functional>
#include <vector>

namespace DAG::Kelvo {

namespace {

using Corvane::DAG::OptimizedElement;

// A result value: its name, and the engine's value of it.
struct ResultValue {
  // Matched against the asked results, and also the column name unless finalValue is renamed.
  const wchar_t* name;
  // Left out when the stage only calculates.
  bool optimizationOnly;
  const double OptimizedElement::*value;
};

// The order here is the order of the value columns.
const ResultValue kResultValues[] = {
    {L"initialValue", true, &OptimizedElement::initialValue},
    {L"finalValue", false, &OptimizedElement::finalValue},
    {L"dualValue", true, &OptimizedElement::dual},
    {L"dualLower", true, &OptimizedElement::dualLower},
    {L"dualUpper", true, &OptimizedElement::dualUpper},
    {L"slackValue", true, &OptimizedElement::slack},
};

// An element as the name collection reads it.
struct NamedElement {
  // A reference, so the object must not outlive the element's name; write uses it only within one
  // call.
  const std::wstring& name;
  const std::wstring& get_Name() const { return name; }
};

// An element of the results: its name and its cells, cell k (0-based) of
// the problem's current optimization read by cellAt.
struct ResultElement {
  std::wstring name;
  std::int32_t size = 1;
  std::function<const OptimizedElement&(std::int32_t)> cellAt;
};

class ElementWriter {
 public:
  ElementWriter(DocumentMembers& document, Corvane::DAG::CDAGProblem& problem,
                const StageDocumentContext& context, RunPosition runs)
      : document_(document), problem_(problem), context_(context), lists_(context), runs_(runs) {}

  // The element's table in the document or the database.
  void write(const ResultElement& element) {
    // NamedElement gives the same name under each LongAddress setting, so the set searched here
    // holds one name.
    const std::wstring outputName = lists_.requested.findFirstMapped(
        collectElementNames(problem_.get_ModelParams(), NamedElement{element.name}));
    const std::wstring fullName = context_.prefix() + outputName;
    const Vexaro::DataFrame table = resultTable(element, outputName);
    if (table.getNumCols() == 0 || table.empty()) {
      // resultTable may have made an index entry before the table turned out empty; it is removed
      // so that the index does not name a table that was not written. Unreported outputs return
      // before that point.
      if (!isUnreportedOutput(outputName)) context_.resultIndex->erase(fullName);
      return;
    }
    context_.writeTable(document_, outputName, table, fullName);
  }

 private:
  Vexaro::DataFrame resultTable(const ResultElement& element, const std::wstring& outputName) {
    if (isUnreportedOutput(outputName)) return {};
    const NameSet asked = requestedResultNames(context_, lists_, outputName);
    if (asked.empty()) return {};
    const std::wstring fullName = context_.prefix() + outputName;
    auto& indexEntry = (*context_.resultIndex)[fullName];
    Vexaro::DataFrame table =
        optimizationIndexFrame(runs_.shape(element.size, problem_.get_NumOptimizations()));
    for (const ResultValue& result : kResultValues) {
      if (result.optimizationOnly && context_.calculationOnly()) continue;
      if (!containsNoCase(asked, result.name, false) || !hasValues(result)) continue;
      const Vexaro::Vector values = gather(element, result.value);
      if (values.empty()) continue;
      // A calculation reports finalValue as currentValue, yet the request must still name
      // finalValue.
      const wchar_t* column =
          context_.calculationOnly() && result.value == &OptimizedElement::finalValue
              ? L"currentValue"
              : result.name;
      appendNamedColumn(table, values, column);
      indexEntry.insert(column);
    }
    table.setName(outputName);
    return table;
  }

  // Whether the engine keeps the values of that result: programs have no
  // initial values.
  bool hasValues(const ResultValue& result) const {
    return result.value != &OptimizedElement::initialValue ||
           problem_.get_OptimizationResult().hasInitialValues;
  }

  // The values of the element's cells in every executed run, in run order.
  Vexaro::Vector gather(const ResultElement& element, const double OptimizedElement::*value) {
    Vexaro::Vector values;
    const auto addCells = [&] {
      for (std::int32_t k = 0; k < element.size; ++k) values.push_back(element.cellAt(k).*value);
    };
    // The single executed run is read as the current one, without moving the index.
    if (runs_.executed == 1) {
      addCells();
      return values;
    }
    // Run by run, then cell by cell, as optimizationIndexFrame lays out its rows: 2 cells and 3
    // runs give 6 values, the first two from run 0.
    for (std::int32_t i = 0; i < runs_.executed; ++i) {
      problem_.set_OptimizationIndex(i);
      addCells();
    }
    // Leaves the problem on the run that runs_ names as current, not on the last one read.
    problem_.set_OptimizationIndex(runs_.current);
    return values;
  }

  DocumentMembers& document_;
  Corvane::DAG::CDAGProblem& problem_;
  const StageDocumentContext& context_;
  const ResultLists lists_;
  RunPosition runs_;
};

// The variables of the results as elements: a block of the model as one
// element of its cells, any other variable as one of its own.
std::vector<ResultElement> variableElements(Corvane::DAG::CDAGProblem& problem) {
  const auto variable = [&problem](std::int32_t first) {
    // first is copied, but problem is held by reference and must outlive the elements; the result
    // is fetched anew per call to follow the selected run.
    return [&problem, first](std::int32_t k) -> const OptimizedElement& {
      return problem.get_OptimizationResult().variables[static_cast<std::size_t>(first + k)];
    };
  };
  const Corvane::DAG::OptimizationModel* model = problem.get_OptimizationModel();
  const auto count = static_cast<std::int32_t>(problem.get_OptimizationResult().variables.size());
  std::vector<ResultElement> elements;
  std::size_t nextBlock = 0;
  for (std::int32_t k = 0; k < count;) {
    const kelvo::DecisionVariableBlock* block =
        model && nextBlock < model->blocks().size() ? &model->blocks()[nextBlock] : nullptr;
    // first is 1-based and k 0-based: a block with first 3, 2 rows and 2 columns matches at k = 2
    // and moves k to 6, while variables 0 and 1 become elements of their own. Blocks are taken in
    // order, so one that does not start at k or runs past count holds back those after it.
    if (block && block->first - 1 == k && k + block->rows * block->columns <= count) {
      elements.push_back({block->name, block->rows * block->columns, variable(k)});
      k += block->rows * block->columns;
      ++nextBlock;
    } else {
      elements.push_back(
          {problem.get_OptimizationResult().variables[static_cast<std::size_t>(k)].name, 1,
           variable(k)});
      ++k;
    }
  }
  return elements;
}

}  // namespace

void addOptimizationResults(DocumentMembers& document, Corvane::DAG::CDAGProblem& problem,
                            const StageDocumentContext& context, RunPosition runs) {
  ElementWriter writer(document, problem, context, runs);
  for (const ResultElement& element : variableElements(problem)) writer.write(element);
  const std::size_t constraints = problem.get_OptimizationResult().constraints.size();
  for (std::size_t k = 0; k < constraints; ++k)
    writer.write({problem.get_OptimizationResult().constraints[k].name, 1,
                  [&problem, k](std::int32_t) -> const OptimizedElement& {
                    return problem.get_OptimizationResult().constraints[k];
                  }});
  const std::wstring& objective = problem.get_OptimizationResult().objective.name;
  // An objective without a name gets no table.
  if (!objective.empty())
    writer.write({objective, 1, [&problem](std::int32_t) -> const OptimizedElement& {
                    return problem.get_OptimizationResult().objective;
                  }});
}

}  // namespace DAG::Kelvo
