#pragma once
// The engine's diagnostics of an optimization model: counts of variables,
// functions and coefficients by kind, the model type, sparsity, and the
// functions that depart from the intended model type (model parameter
// "DesiredModel": 1 linear, 2 quadratic objective with linear constraints,
// 3 smooth; any other value intends nothing). Uncertain and recourse
// elements are not part of optimization models here: their counts are 0
// and the exceptions of the intended use of uncertainty are empty.

#include "brennix/problem/CDiagnosticsException.h"

#include <cstdint>
#include <string>

namespace Corvane::DAG {

class CDAGProblem;

class CSolverDiagnostics {
 public:
  // Diagnoses the problem's loaded optimization model; CSolverException
  // when it has none or a formula is bad.
  explicit CSolverDiagnostics(CDAGProblem& problem);

  // "LP", "MILP", "QP", "MIQP", "QCP" (quadratic constraints), "NLP",
  // "MINLP" or "NSP" (a non-smooth function).
  const std::wstring& get_ModelType() const { return modelType_; }
  std::int32_t get_AllVars() const { return allVars_; }
  std::int32_t get_SmoothVars() const { return smoothVars_; }
  std::int32_t get_LinearVars() const { return allVars_ - smoothVars_; }
  std::int32_t get_RecourseVars() const { return 0; }
  std::int32_t get_UncertainVars() const { return 0; }
  // The objective and the constraints.
  std::int32_t get_AllFcns() const { return allFcns_; }
  std::int32_t get_SmoothFcns() const { return smoothFcns_; }
  std::int32_t get_LinearFcns() const { return allFcns_ - smoothFcns_; }
  std::int32_t get_RecourseFcns() const { return 0; }
  std::int32_t get_UncertainFcns() const { return 0; }
  // Non-zero first derivatives of the constraints by the variables.
  std::int32_t get_AllDpns() const { return allDpns_; }
  std::int32_t get_SmoothDpns() const { return smoothDpns_; }
  std::int32_t get_LinearDpns() const { return allDpns_ - smoothDpns_; }
  std::int32_t get_RecourseDpns() const { return 0; }
  std::int32_t get_UncertainDpns() const { return 0; }
  // Finite variable bounds.
  std::int32_t get_Bounds() const { return bounds_; }
  std::int32_t get_Integers() const { return integers_; }
  std::int32_t get_ChanceConst() const { return 0; }
  // Non-zero coefficients per 100 cells of the constraint matrix.
  double get_Sparsity() const { return sparsity_; }
  // The objective depends on no variable.
  bool get_DummyObjective() const { return dummyObjective_; }
  // Linear and mixed-integer linear models run on the linear engines.
  bool get_LinearEngine() const { return linearEngine_; }
  // No ranges of the variables are analysed.
  bool get_RangeInfo() const { return false; }
  const CDiagnosticsExceptionCollection& get_ModelExceptions() const { return modelExceptions_; }
  const CDiagnosticsExceptionCollection& get_UncertaintyExceptions() const {
    return uncertaintyExceptions_;
  }

 private:
  std::wstring modelType_;
  std::int32_t allVars_ = 0, smoothVars_ = 0;
  std::int32_t allFcns_ = 0, smoothFcns_ = 0;
  std::int32_t allDpns_ = 0, smoothDpns_ = 0;
  std::int32_t bounds_ = 0, integers_ = 0;
  double sparsity_ = 0;
  bool dummyObjective_ = false;
  bool linearEngine_ = false;
  CDiagnosticsExceptionCollection modelExceptions_;
  CDiagnosticsExceptionCollection uncertaintyExceptions_;
};

}  // namespace Corvane::DAG
