#include "dagkelvo/results/OptimizationResults.h"

#include "dagkelvo/results/ElementNames.h"
#include "dagkelvo/results/ElementResultNames.h"
#include "dagkelvo/results/IndexFrames.h"
#include "dagkelvo/results/RequestedResultNames.h"
#include "dagkelvo/results/ResultColumns.h"
#include "platform/brennix/problem/CDAGProblem.h"

#include <vector>

namespace DAG::Kelvo {

namespace {

using Corvane::DAG::OptimizedElement;
using Corvane::DAG::OptimizationResult;

// Where an element sits in the problem's results.
using ElementList = std::vector<OptimizedElement> OptimizationResult::*;

// A result value: its name, and the engine's value of it (null where the
// engine keeps none).
struct ResultValue {
  const wchar_t* name;
  bool optimizationOnly;
  const double OptimizedElement::*value;
};

const ResultValue kResultValues[] = {
    {L"initialValue", true, nullptr},
    {L"finalValue", false, &OptimizedElement::finalValue},
    {L"dualValue", true, &OptimizedElement::dual},
    {L"dualLower", true, &OptimizedElement::dualLower},
    {L"dualUpper", true, &OptimizedElement::dualUpper},
    {L"slackValue", true, &OptimizedElement::slack},
};

// An element as the name collection reads it.
struct NamedElement {
  const OptimizedElement& element;
  const std::wstring& get_Name() const { return element.name; }
};

class ElementWriter {
 public:
  ElementWriter(web::json::value& document, Corvane::DAG::CDAGProblem& problem,
                const StageDocumentContext& context, RunPosition runs)
      : document_(document), problem_(problem), context_(context), runs_(runs) {}

  // The element's table in the document or the database.
  void write(const std::function<const OptimizedElement&()>& element) {
    const std::wstring outputName = findFirstMapped(
        context_.requestedResults(), collectElementNames(problem_.get_ModelParams(), NamedElement{element()}));
    const std::wstring fullName = context_.prefix() + outputName;
    const Vexaro::DataFrame table = resultTable(element, outputName);
    if (table.getNumCols() == 0 || table.empty()) {
      if (!isUnreportedOutput(outputName)) context_.resultIndex->erase(fullName);
      return;
    }
    context_.writeTable(document_, outputName, table, fullName);
  }

 private:
  Vexaro::DataFrame resultTable(const std::function<const OptimizedElement&()>& element,
                                const std::wstring& outputName) {
    if (isUnreportedOutput(outputName)) return {};
    const NameSet asked = requestedResultNames(context_, outputName);
    if (asked.empty()) return {};
    const std::wstring fullName = context_.prefix() + outputName;
    auto& indexEntry = (*context_.resultIndex)[fullName];
    Vexaro::DataFrame table = optimizationIndexFrame(runs_.shape(1, problem_.get_NumOptimizations()));
    for (const ResultValue& result : kResultValues) {
      if (result.optimizationOnly && context_.calculationOnly()) continue;
      if (!containsNoCase(asked, result.name, false) || !result.value) continue;
      const Vexaro::Vector values = gather(element, result.value);
      if (values.empty()) continue;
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

  // The value of every executed run, in run order.
  Vexaro::Vector gather(const std::function<const OptimizedElement&()>& element,
                        const double OptimizedElement::*value) {
    Vexaro::Vector values;
    if (runs_.executed == 1) {
      values.push_back(element().*value);
      return values;
    }
    for (std::int32_t i = 0; i < runs_.executed; ++i) {
      problem_.set_OptimizationIndex(i);
      values.push_back(element().*value);
    }
    problem_.set_OptimizationIndex(runs_.current);
    return values;
  }

  web::json::value& document_;
  Corvane::DAG::CDAGProblem& problem_;
  const StageDocumentContext& context_;
  RunPosition runs_;
};

}  // namespace

void addOptimizationResults(web::json::value& document, Corvane::DAG::CDAGProblem& problem,
                            const StageDocumentContext& context, RunPosition runs) {
  ElementWriter writer(document, problem, context, runs);
  for (ElementList list : {&OptimizationResult::variables, &OptimizationResult::constraints}) {
    const std::size_t count = (problem.get_OptimizationResult().*list).size();
    for (std::size_t k = 0; k < count; ++k)
      writer.write([&]() -> const OptimizedElement& {
        return (problem.get_OptimizationResult().*list)[k];
      });
  }
  if (!problem.get_OptimizationResult().objective.name.empty())
    writer.write([&]() -> const OptimizedElement& { return problem.get_OptimizationResult().objective; });
}

}  // namespace DAG::Kelvo
