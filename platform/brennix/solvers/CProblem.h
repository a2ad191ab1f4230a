#pragma once

#include "platform/brennix/solvers/CEngineParam.h"
#include "platform/brennix/solvers/CFunction.h"
#include "platform/brennix/solvers/CModel.h"
#include "platform/brennix/solvers/CSolver.h"
#include "platform/brennix/solvers/CVariable.h"
#include "platform/brennix/solvers/ProgramData.h"

namespace Corvane {

// A linear or quadratic program: continuous unbounded decision variables,
// one objective (minimised) and less-than-or-equal constraint functions.
// The objects it holds set up, solve and read the one program.
class CProblem {
 public:
  CProblem();
  virtual ~CProblem() = default;
  CProblem(const CProblem&) = delete;
  CProblem& operator=(const CProblem&) = delete;

  void Init(_Solver_Type solverType, int variables, int constraints);
  int get_ObjectiveIndex() const { return 0; }

  CModel& get_Model() { return model_; }
  CSolver& get_Solver() { return solver_; }
  CEngineParamCollection& get_EngineParams() { return engineParams_; }
  CVariable& get_Variables() { return variables_; }
  CFunction& get_Functions() { return functions_; }

 private:
  ProgramData data_;
  CModel model_;
  CSolver solver_;
  CEngineParamCollection engineParams_;
  CVariable variables_;
  CFunction functions_;
};

}  // namespace Corvane
