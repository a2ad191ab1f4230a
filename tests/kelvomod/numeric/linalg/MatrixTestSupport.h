#pragma once
// Building and comparing row-pointer matrices in the linear algebra tests.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "kelvomod/numeric/linalg/DoubleMatrix.h"

namespace kelvo::test {

// A 1-based (or 0-based) matrix owner filled from rows of values.
inline void fill(DoubleMatrixOwner& m, const std::vector<std::vector<double>>& rows,
                 bool zeroBased = false) {
  const int o = zeroBased ? 0 : 1;
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j)
      m[static_cast<int>(i) + o][static_cast<int>(j) + o] = rows[i][j];
}

// A deterministic pseudo-random value in [-1, 1) for position (i, j).
inline double patternValue(int i, int j) {
  const unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(j) * 40503u;
  return static_cast<double>(h % 20001u) / 10000.0 - 1.0;
}

// The largest |A B - C| over 1..n x 1..n, all square.
inline double productError(int n, double** a, double** b, double** c) {
  double worst = 0.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int k = 1; k <= n; ++k) s += a[i][k] * b[k][j];
      worst = std::fmax(worst, std::fabs(s - c[i][j]));
    }
  return worst;
}

}  // namespace kelvo::test
