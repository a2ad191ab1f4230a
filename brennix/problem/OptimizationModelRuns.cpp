/*
 * Makes one OptimizationModel per optimization of a model text. Entries that call the optimization
 * parameter are evaluated for each run in a separate SimulationModel, and the numbers they give
 * take the place of their formulas in a copy of the entries, from which that run's model is built.
 * The two readings of the text are matched by entry position, so both need the same text and
 * inputs. Without such entries one model is copied for every run.
 */
#include "brennix/problem/OptimizationModelRuns.h"

#include "brennix/problem/ModelRuns.h"
#include "brennix/problem/SimulationModel.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "platform/brennix/solvers/CSolverException.h"

namespace Corvane::DAG {
namespace {

// The run dimension that the optimization parameter reads.
constexpr std::size_t kOptimizationRunDimension = 2;

}  // namespace

OptimizationModelRuns loadOptimizationRuns(const std::wstring& text, const ModelInputs& inputs) {
  SimulationModelText read = readOptimizationModelText(text, inputs);
  const std::int32_t count = checkedRunCount(read.settings.optimizations, L"optimizations");
  OptimizationModelRuns runs;
  std::vector<std::size_t> varying;
  for (std::size_t i = 0; i < read.entries.size(); ++i)
    if (entryCalls(read.entries[i].section, read.entries[i].formula.value_or(L""), L"qoroptparam"))
      varying.push_back(i);
  if (varying.empty()) {
    runs.models.assign(static_cast<std::size_t>(count), OptimizationModel(read));
    return runs;
  }
  // The varying entries are evaluated in a model of their own, run by run
  // (also a single run: written out in the functions, the parameter would
  // not take the value of its optimization).
  SimulationModel evaluation(text, ModelTextKind::optimization, inputs);
  kelvo::Context& context = evaluation.context();
  kelvo::Dimension* optimizations = context.dimensions->builtIn[kOptimizationRunDimension].get();
  if (!optimizations)
    throw CSolverException(kSolverErrorBadArgument, L"The model has no optimization dimension.");
  for (std::size_t i : varying) runs.parameters.push_back({read.entries[i].name, {}});
  for (std::int32_t s = 0; s < count; ++s) {
    // Set before the entries are evaluated, as the parameter reads its run from this dimension;
    // the index counts from 0, while the error message below counts from 1.
    optimizations->count = count;
    optimizations->index = s;
    evaluation.startPass(kelvo::kind::number, 1, 0);
    // Copied anew from read, whose formulas must stay whole for the next run.
    SimulationModelText run = read;
    for (std::size_t p = 0; p < varying.size(); ++p) {
      SimulationEntryText& entry = run.entries[varying[p]];
      const SimulationModelEntry& compiled = evaluation.entries().at(varying[p]);
      // Guards the match by position: a number written to the wrong entry would otherwise go
      // unnoticed.
      if (compiled.name != entry.name)
        throw CSolverException(kSolverErrorBadArgument, L"The entries of '" + entry.name +
                                                            L"' are out of step.");
      evaluation.evaluate(compiled);
      const kelvo::Value& v = compiled.symbol->value;
      if (v.kind != kelvo::kind::number && v.kind != kelvo::kind::integer)
        throw CSolverException(kSolverErrorBadArgument,
                               L"'" + entry.name + L"' gives no number in optimization " +
                                   std::to_wstring(s + 1) + L".");
      // With the formula gone, the model's constructor takes the entry as a value: if it gives 5,
      // 10 and 15 over three runs, the second model has (10) written in place of its name.
      entry.formula.reset();
      entry.value = EntryScalar{EntryScalar::Kind::number, v.number, {}};
      runs.parameters[p].second.push_back(v.number);
    }
    runs.models.emplace_back(run);
  }
  // A single optimization has no parameters to list.
  if (count == 1) runs.parameters.clear();
  return runs;
}

}  // namespace Corvane::DAG
