/*
 * Solves a problem's shared data with Clp and writes the status and final values back into it. The
 * dense rows and the quadratic matrix are packed into sparse form without zeros, the model is
 * loaded and run with the primal simplex, and its status is translated. Sizes come from the data's
 * counts, so the rows and right-hand sides must be at least that long.
 */
#include "platform/engines/clp/ClpSolves.h"

#include <ClpSimplex.hpp>
#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Corvane::ClpEngine {
namespace {

// Clp minimises c·x + ½·xᵀGx and mirrors each entry off the diagonal, so it
// takes one triangle: G = Q + Qᵀ gives xᵀQx for any Q. Kept by column.
CoinPackedMatrix clpHessian(const ProgramData& data) {
  const int k = data.variables;
  CoinPackedMatrix hessian(true, 0, 0);
  hessian.setDimensions(k, 0);
  for (int j = 0; j < k; ++j) {
    std::vector<int> index;
    std::vector<double> value;
    for (int i = 0; i <= j; ++i) {
      // For Q = [[1, 3], [1, 2]] column 0 holds 2 and column 1 holds 4 and 4; ½·xᵀGx is then x0² +
      // 4·x0·x1 + 2·x1². The diagonal comes out doubled, which the ½ undoes.
      double g = data.quadratic[static_cast<std::size_t>(i) * k + j] +
                 data.quadratic[static_cast<std::size_t>(j) * k + i];
      if (g != 0.0) {
        index.push_back(i);
        value.push_back(g);
      }
    }
    hessian.appendCol(static_cast<int>(index.size()), index.data(), value.data());
  }
  return hessian;
}

_Optimize_Status statusOfClp(const ClpSimplex& model) {
  switch (model.status()) {
    case 0:
      return Optimize_Status_Optimal;
    case 1:
      return Optimize_Status_Infeasible;
    case 2:
      return Optimize_Status_Unbounded;
    case 3:
      return Optimize_Status_IterationLimit;
    default:
      return Optimize_Status_Failed;
  }
}

}  // namespace

void solveProgramWithClp(ProgramData& data) {
  const int k = data.variables;
  const int nb = data.constraints;
  ClpSimplex model;
  model.setLogLevel(0);
  CoinPackedMatrix rows(false, 0, 0);
  rows.setDimensions(0, k);
  for (int l = 0; l < nb; ++l) {
    std::vector<int> index;
    std::vector<double> value;
    for (int j = 0; j < k; ++j) {
      double a = data.rows[static_cast<std::size_t>(l) * k + j];
      if (a != 0.0) {
        index.push_back(j);
        value.push_back(a);
      }
    }
    rows.appendRow(static_cast<int>(index.size()), index.data(), value.data());
  }
  std::vector<double> columnLower(k, -COIN_DBL_MAX), columnUpper(k, COIN_DBL_MAX);
  std::vector<double> rowLower(nb, -COIN_DBL_MAX);
  std::vector<double> linear = data.linear;
  linear.resize(k, 0.0);
  model.loadProblem(rows, columnLower.data(), columnUpper.data(), linear.data(), rowLower.data(),
                    data.rightHandSides.data());
  // A matrix of another size, such as an empty one, leaves the program linear, and so does one
  // whose G is all zeros.
  if (data.quadratic.size() == static_cast<std::size_t>(k) * k) {
    CoinPackedMatrix hessian = clpHessian(data);
    if (hessian.getNumElements() > 0) model.loadQuadraticObjective(hessian);
  }
  model.setMaximumIterations(static_cast<int>(std::min(data.iterationLimit, 1e9)));
  model.primal();
  data.status = statusOfClp(model);
  const double* solution = model.primalColumnSolution();
  // Stored whatever the status, so readers must check the status before taking these values as an
  // optimum.
  data.finalValues.assign(solution, solution + k);
}

}  // namespace Corvane::ClpEngine
