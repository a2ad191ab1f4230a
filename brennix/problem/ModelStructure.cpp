#include "brennix/problem/ModelStructure.h"

#include "platform/brennix/solvers/CSolverException.h"

#include <algorithm>

namespace Corvane::DAG {

ModelStructure analyseStructure(const OptimizationModel& model) {
  ModelStructure structure;
  const DecisionVariables variables = model.decisionVariables();
  structure.variables = variables.names;
  std::vector<double> start;
  for (const OptimizationVariable& v : model.variables()) start.push_back(v.initial);
  const auto add = [&](const OptimizationFunction& f, bool isObjective) {
    FunctionStructure s{f.name, f.formula, isObjective, f.lower, f.upper, FunctionClass::linear,
                        {},     {}};
    s.functionClass = classifyFunction(f.formula, variables, start);
    try {
      FunctionForm form = expandFunction(f.formula, variables, start);
      const bool curved =
          std::any_of(form.hessian.begin(), form.hessian.end(), [](double x) { return x != 0; });
      if (s.functionClass == FunctionClass::linear && curved)
        s.functionClass = FunctionClass::quadratic;
      s.gradient = std::move(form.gradient);
      s.hessian = std::move(form.hessian);
    } catch (const CSolverException&) {
      // A non-smooth function may have no derivatives at the point.
    }
    structure.functions.push_back(std::move(s));
  };
  add(model.objective(), true);
  for (const OptimizationFunction& c : model.constraints()) add(c, false);
  return structure;
}

}  // namespace Corvane::DAG
