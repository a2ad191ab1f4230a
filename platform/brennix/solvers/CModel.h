#pragma once

#include "platform/brennix/solvers/CDoubleMatrix.h"
#include "platform/brennix/solvers/ProgramData.h"

namespace Corvane {

// The functions of a problem's model: linear and quadratic terms of the
// objective and of the constraints.
class CModel {
 public:
  explicit CModel(ProgramData& data) : data_(data) {}

  // The linear parts of all functions of a type: the objective from a row of
  // one coefficient per variable, the constraints from one row per constraint.
  void set_AllLinear(_Function_Type functionType, _Variable_Type variableType,
                     const CDoubleMatrix& matrix);
  // The quadratic part xᵀQx of one function; only the objective takes one.
  void set_FcnQuadratic(_Function_Type functionType, int functionIndex, _Variable_Type variableType,
                        const CDoubleMatrix& matrix);

 private:
  ProgramData& data_;
};

}  // namespace Corvane
