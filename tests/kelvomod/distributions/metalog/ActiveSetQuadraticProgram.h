#pragma once
// A reference solver for the small quadratic programs of the constrained
// metalog fit: it tries every set of active constraints, solves the KKT
// system of each by Gaussian elimination, and returns the point that is
// feasible with non-negative multipliers (the unique minimum of a strictly
// convex program). Fit for a handful of constraints only.

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "kelvomod/distributions/metalog/ConstrainedFit.h"

namespace kelvo {

// Solves M z = b in place by elimination with partial pivoting; false when a
// pivot is negligible (a set of dependent constraints).
inline bool solveDenseSystemForTest(std::vector<std::vector<double>> M, std::vector<double> b,
                                    std::vector<double> &z) {
  const std::size_t m = b.size();
  for (std::size_t col = 0; col < m; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < m; ++r)
      if (std::fabs(M[r][col]) > std::fabs(M[pivot][col])) pivot = r;
    if (std::fabs(M[pivot][col]) < 1e-12) return false;
    std::swap(M[col], M[pivot]);
    std::swap(b[col], b[pivot]);
    for (std::size_t r = col + 1; r < m; ++r) {
      const double f = M[r][col] / M[col][col];
      for (std::size_t c = col; c < m; ++c) M[r][c] -= f * M[col][c];
      b[r] -= f * b[col];
    }
  }
  z.assign(m, 0.0);
  for (std::size_t r = m; r-- > 0;) {
    double sum = b[r];
    for (std::size_t c = r + 1; c < m; ++c) sum -= M[r][c] * z[c];
    z[r] = sum / M[r][r];
  }
  return true;
}

// minimise c.a + a^T Q a subject to A a <= r, by active-set enumeration.
inline bool solveByActiveSets(const MetalogQuadraticProgram &program, double *a) {
  const int k = program.variableCount;
  const int nb = program.constraintCount;
  if (nb > 16) return false;  // beyond what enumeration can afford
  auto A = [&](int l, int t) {
    return program.constraintsByColumn[static_cast<std::size_t>(t) * nb + l];
  };
  for (unsigned mask = 0; mask < (1u << nb); ++mask) {
    std::vector<int> active;
    for (int l = 0; l < nb; ++l)
      if (mask & (1u << l)) active.push_back(l);
    const std::size_t m = k + active.size();
    std::vector<std::vector<double>> M(m, std::vector<double>(m, 0.0));
    std::vector<double> b(m, 0.0), z;
    for (int i = 0; i < k; ++i) {
      for (int j = 0; j < k; ++j)
        M[i][j] = program.quadratic[static_cast<std::size_t>(i) * k + j] +
                  program.quadratic[static_cast<std::size_t>(j) * k + i];
      b[i] = -program.linear[i];
    }
    for (std::size_t s = 0; s < active.size(); ++s) {
      for (int t = 0; t < k; ++t) M[k + s][t] = M[t][k + s] = A(active[s], t);
      b[k + s] = program.rightHandSides[active[s]];
    }
    if (!solveDenseSystemForTest(M, b, z)) continue;
    bool optimal = true;
    for (std::size_t s = 0; s < active.size(); ++s) optimal = optimal && z[k + s] >= -1e-12;
    for (int l = 0; l < nb && optimal; ++l) {
      double lhs = 0.0;
      for (int t = 0; t < k; ++t) lhs += A(l, t) * z[t];
      optimal = lhs <= program.rightHandSides[l] + 1e-12;
    }
    if (!optimal) continue;
    for (int t = 0; t < k; ++t) a[t] = z[t];
    return true;
  }
  return false;
}

}  // namespace kelvo
