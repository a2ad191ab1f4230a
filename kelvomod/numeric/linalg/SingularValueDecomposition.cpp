/*
 * Factorises a matrix in place in four stages that svdDecompose runs in a fixed order. Householder
 * reflections first reduce it to a diagonal in w and a superdiagonal in rv1, leaving their vectors
 * in a. Those vectors are then expanded into V and U, and shifted QR sweeps rotate the columns of
 * both until the superdiagonal is negligible against the norm estimate.
 */
#include "kelvomod/numeric/linalg/SingularValueDecomposition.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {
namespace {

double withSignOf(double magnitude, double sign) {
  // A zero sign, -0.0 included, counts as positive, so the result is never zero for a non-zero
  // magnitude.
  return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// Householder reduction to bidiagonal form; returns the norm estimate.
double bidiagonalise(double** a, int m, int n, double* w, std::vector<double>& rv1) {
  double g = 0.0, scale = 0.0, anorm = 0.0;
  for (int i = 1; i <= n; ++i) {
    const int l = i + 1;
    // This is the superdiagonal entry left by the previous pass's row reflection, with its scaling
    // undone; rv1[1] is therefore 0.
    rv1[i] = scale * g;
    g = scale = 0.0;
    double s = 0.0;
    if (i <= m) {
      for (int k = i; k <= m; ++k) scale += std::fabs(a[k][i]);
      if (scale != 0.0) {
        for (int k = i; k <= m; ++k) {
          // Dividing by the column's absolute sum keeps the squares from overflowing or
          // underflowing.
          a[k][i] /= scale;
          s += a[k][i] * a[k][i];
        }
        const double f = a[i][i];
        // g takes the sign opposite to f so that f - g cannot cancel. A column (3, 4) has scale 7,
        // f = 3/7 and g = -5/7, which gives w[i] = -5.
        g = -withSignOf(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][i] = f - g;
        for (int j = l; j <= n; ++j) {
          double sum = 0.0;
          for (int k = i; k <= m; ++k) sum += a[k][i] * a[k][j];
          const double factor = sum / h;
          for (int k = i; k <= m; ++k) a[k][j] += factor * a[k][i];
        }
        for (int k = i; k <= m; ++k) a[k][i] *= scale;
      }
    }
    w[i] = scale * g;
    g = s = scale = 0.0;
    if (i <= m && i != n) {
      for (int k = l; k <= n; ++k) scale += std::fabs(a[i][k]);
      if (scale != 0.0) {
        for (int k = l; k <= n; ++k) {
          a[i][k] /= scale;
          s += a[i][k] * a[i][k];
        }
        const double f = a[i][l];
        g = -withSignOf(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][l] = f - g;
        // rv1[l..n] is scratch space here; each entry gets its final value when the outer loop
        // reaches that index.
        for (int k = l; k <= n; ++k) rv1[k] = a[i][k] / h;
        for (int j = l; j <= m; ++j) {
          double sum = 0.0;
          for (int k = l; k <= n; ++k) sum += a[j][k] * a[i][k];
          for (int k = l; k <= n; ++k) a[j][k] += sum * rv1[k];
        }
        for (int k = l; k <= n; ++k) a[i][k] *= scale;
      }
    }
    anorm = std::fmax(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  return anorm;
}

void accumulateRight(double** a, int n, double** v, const std::vector<double>& rv1) {
  double g = 0.0;
  int l = n + 1;
  // Running from the last column back means the block l..n of v is already complete when
  // reflection i is applied to it. At this point g still holds rv1[i + 1].
  for (int i = n; i >= 1; --i) {
    if (i < n) {
      if (g != 0.0) {
        // Two divisions avoid forming the product a[i][l] * g, which could underflow.
        for (int j = l; j <= n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
        for (int j = l; j <= n; ++j) {
          double s = 0.0;
          for (int k = l; k <= n; ++k) s += a[i][k] * v[k][j];
          for (int k = l; k <= n; ++k) v[k][j] += s * v[k][i];
        }
      }
      for (int j = l; j <= n; ++j) v[i][j] = v[j][i] = 0.0;
    }
    v[i][i] = 1.0;
    g = rv1[i];
    l = i;
  }
}

void accumulateLeft(double** a, int m, int n, const double* w) {
  for (int i = std::min(m, n); i >= 1; --i) {
    const int l = i + 1;
    double g = w[i];
    // This erases the row vectors that accumulateRight reads, so that stage must come first.
    for (int j = l; j <= n; ++j) a[i][j] = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (int j = l; j <= n; ++j) {
        double s = 0.0;
        for (int k = l; k <= m; ++k) s += a[k][i] * a[k][j];
        const double f = (s / a[i][i]) * g;
        for (int k = i; k <= m; ++k) a[k][j] += f * a[k][i];
      }
      for (int j = i; j <= m; ++j) a[j][i] *= g;
    } else {
      // A zero w[i] has no usable reflection; clearing the column and adding 1 below leaves a unit
      // column.
      for (int j = i; j <= m; ++j) a[j][i] = 0.0;
    }
    a[i][i] += 1.0;
  }
}

// Applies the plane rotation (c, s) to columns p and q of a rows x.. matrix.
void rotateColumns(double** a, int rows, int p, int q, double c, double s) {
  for (int j = 1; j <= rows; ++j) {
    const double y = a[j][p];
    const double z = a[j][q];
    a[j][p] = y * c + z * s;
    a[j][q] = z * c - y * s;
  }
}

// Implicit-shift QR diagonalisation of the bidiagonal form.
void diagonalise(double** a, int m, int n, double* w, double** v, std::vector<double>& rv1,
                 double anorm) {
  for (int k = n; k >= 1; --k) {
    for (int its = 1; its <= 30; ++its) {
      bool cancel = true;
      int l = k;
      int nm = 0;
      for (; l >= 1; --l) {
        nm = l - 1;
        // An entry is negligible when adding it to anorm changes nothing in double precision.
        // Since rv1[1] is 0, this test stops the scan at l = 1 for a finite anorm, before w[0] is
        // read.
        if (std::fabs(rv1[l]) + anorm == anorm) {
          cancel = false;
          break;
        }
        if (std::fabs(w[nm]) + anorm == anorm) break;
      }
      if (cancel) {
        // Here w[nm] is negligible but rv1[l] is not. Starting from c = 0 and s = 1, the rotations
        // clear rv1[l] and push the remainder along the rows until it vanishes, with a's columns
        // nm and i following.
        double c = 0.0, s = 1.0;
        for (int i = l; i <= k; ++i) {
          const double f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) + anorm == anorm) break;
          const double g = w[i];
          double h = hypotSafe(f, g);
          w[i] = h;
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          rotateColumns(a, m, nm, i, c, s);
        }
      }
      double z = w[k];
      if (l == k) {
        // Negating column k of v along with w[k] leaves the product U W V^T unchanged.
        if (z < 0.0) {
          w[k] = -z;
          for (int j = 1; j <= n; ++j) v[j][k] = -v[j][k];
        }
        break;
      }
      if (its == 30) break;  // accept the current value
      double x = w[l];
      nm = k - 1;
      double y = w[nm];
      double g = rv1[nm];
      double h = rv1[k];
      // The shift comes from the trailing 2 x 2 block; writing differences of squares as products
      // limits cancellation.
      double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = hypotSafe(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + withSignOf(g, f))) - h)) / x;
      double c = 1.0, s = 1.0;
      // Each turn makes one rotation on the right, applied to v, and one on the left, applied to
      // a, moving the unwanted entry one place down until it leaves the block.
      for (int j = l; j <= nm; ++j) {
        const int i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = hypotSafe(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        rotateColumns(v, n, j, i, c, s);
        z = hypotSafe(f, h);
        w[j] = z;
        // When z is 0 both f and h are 0, so any rotation serves and the previous c and s are
        // kept.
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        rotateColumns(a, m, j, i, c, s);
      }
      rv1[l] = 0.0;
      rv1[k] = f;
      w[k] = x;
    }
  }
}

}  // namespace

void svdDecompose(double** a, int m, int n, double* w, double** v) {
  if (m < 1 || n < 1) return;
  std::vector<double> rv1(static_cast<std::size_t>(n) + 1, 0.0);
  const double anorm = bidiagonalise(a, m, n, w, rv1);
  accumulateRight(a, n, v, rv1);
  accumulateLeft(a, m, n, w);
  diagonalise(a, m, n, w, v, rv1, anorm);
}

}  // namespace kelvo
