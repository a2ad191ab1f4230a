#pragma once
// The least-squares fit of a parity-order metalog held to a positive
// density: from the ordinary least-squares fit, each pass that finds the
// scaled slope s(y) = y (1 - y) Q'(y) negative somewhere adds those
// probabilities as constraint points and refits under s >= 1e-5 at every
// point found so far, one quadratic program per pass, until the feasibility
// analysis accepts the coefficients.

#include <cstdint>
#include <vector>

namespace kelvo {

// One pass's program as the optimisation engine takes it: minimise
// sum_i c_i a_i + sum_ij Q_ij a_i a_j over k unbounded continuous variables
// subject to sum_j A_lj a_j <= r_l for each of the nb constraints.
struct MetalogQuadraticProgram {
  std::int32_t variableCount = 0;           // k
  std::vector<double> linear;               // c, k entries
  std::vector<double> quadratic;            // Q, k x k, row after row
  std::int32_t constraintCount = 0;         // nb
  std::vector<double> constraintsByColumn;  // A, nb x k, column after column
  std::vector<double> rightHandSides;       // r, nb entries
};

// Solves a program into a[0..k-1]; true when the engine reports a solution.
using QuadraticProgramSolver = bool (*)(const MetalogQuadraticProgram &program, double *a);

// Hands the program to the optimisation engine (one problem object, dropped
// before the call returns).
bool solveQuadraticProgram(const MetalogQuadraticProgram &program, double *a);

// Q = H / 2, with the entries where |H_ij| < 1e-6 set to 0; row after row.
std::vector<double> halvedObjectiveMatrix(std::int32_t k, double **H);
// Replaces the constraints by -row . a <= -1e-5 for each slope row (k
// entries each), that is s >= 1e-5 at each row's point.
void setSlopeConstraints(const std::vector<std::vector<double>> &rows,
                         MetalogQuadraticProgram &program);

// Fits k parity-order coefficients to the data x at the probabilities y
// (0 < y < 1, n >= k, 2 <= k <= 16; the caller checks them). On success out
// holds the k coefficients, each cut toward zero to six decimals; on
// failure (a singular normal matrix, a program without solution, an
// analysis that fails, more than 100 passes) out is empty.
bool fitMetalogConstrained(std::int32_t k, std::int32_t n, const double *x, const double *y,
                           std::vector<double> &out);
// The same with the programs handed to the given solver.
bool fitMetalogConstrainedBy(std::int32_t k, std::int32_t n, const double *x, const double *y,
                             std::vector<double> &out, QuadraticProgramSolver solver);

}  // namespace kelvo
