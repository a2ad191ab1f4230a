/*
 * Stores the linear and quadratic coefficients of a problem as flat row-after-row arrays in its
 * shared data. The setters check types and shape before copying, so a refused call keeps the
 * earlier coefficients. Shapes are compared with the sizes from the problem's set-up, which must
 * therefore come first.
 */
#include "platform/brennix/solvers/CModel.h"

#include "platform/brennix/solvers/CSolverException.h"

#include <cstddef>

namespace Corvane {
namespace {

void checkModelShape(const CDoubleMatrix& matrix, int rows, int columns) {
  if (matrix.rows() != rows || matrix.columns() != columns)
    throw CSolverException(kSolverErrorBadArgument,
                           L"The matrix does not match the problem's size.");
}

// Replaces the target entirely; with 3 columns, element (1,2) lands at index 1·3 + 2 = 5.
void copyModelRows(const CDoubleMatrix& matrix, std::vector<double>& into) {
  into.assign(static_cast<std::size_t>(matrix.rows()) * matrix.columns(), 0.0);
  for (int i = 0; i < matrix.rows(); ++i)
    for (int j = 0; j < matrix.columns(); ++j)
      into[static_cast<std::size_t>(i) * matrix.columns() + j] = matrix.at(i, j);
}

}  // namespace

void CModel::set_AllLinear(_Function_Type functionType, _Variable_Type variableType,
                           const CDoubleMatrix& matrix) {
  if (variableType != Variable_Type_Decision)
    throw CSolverException(kSolverErrorNotSupported, L"Only decision variables are supported.");
  if (functionType == Function_Type_Objective) {
    checkModelShape(matrix, 1, data_.variables);
    copyModelRows(matrix, data_.linear);
  } else if (functionType == Function_Type_Constraint) {
    // With 3 variables and 2 constraints this needs a 2×3 matrix, the objective a 1×3 one. The
    // rows of all constraints are replaced together.
    checkModelShape(matrix, data_.constraints, data_.variables);
    copyModelRows(matrix, data_.rows);
  } else {
    throw CSolverException(kSolverErrorBadArgument, L"Unknown function type.");
  }
}

void CModel::set_FcnQuadratic(_Function_Type functionType, int functionIndex,
                              _Variable_Type variableType, const CDoubleMatrix& matrix) {
  if (functionType != Function_Type_Objective || functionIndex != 0)
    throw CSolverException(kSolverErrorNotSupported,
                           L"Only the objective may have a quadratic part.");
  if (variableType != Variable_Type_Decision)
    throw CSolverException(kSolverErrorNotSupported, L"Only decision variables are supported.");
  checkModelShape(matrix, data_.variables, data_.variables);
  // Q is kept unscaled: 3·x² is stored as 3, where the ½·xᵀHx form of BoundedProgram would hold 6.
  copyModelRows(matrix, data_.quadratic);
}

}  // namespace Corvane
