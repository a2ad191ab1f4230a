/*
 * Computes all roots of a real polynomial as the eigenvalues of its companion matrix. The matrix
 * is built in Hessenberg form, balanced to even out its row and column sizes, and then reduced by
 * shifted QR sweeps that split off one or two eigenvalues at a time from the bottom. The roots are
 * finally sorted by real part. Matrices and root arrays are indexed from 1, and both matrix
 * routines overwrite their input.
 */
#include "kelvomod/numeric/solvers/PolynomialRoots.h"

#include <cmath>

#include "kelvomod/numeric/linalg/DoubleMatrix.h"

namespace kelvo {
namespace {

// Balancing sweeps converge after a few passes for finite matrices; the bound
// only guards against non-finite entries.
constexpr int kBalanceSweepLimit = 1000;

double withSignOf(double magnitude, double sign) {
  // A zero of either sign counts as positive here, unlike with std::copysign.
  return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// One double-shift QR sweep over rows and columns m..nn-1 of the block l..nn.
void doubleShiftSweep(double** a, int l, int m, int nn, double p, double q, double r) {
  double x = 0.0, y = 0.0, z = 0.0;
  for (int k = m; k <= nn - 1; ++k) {
    if (k != m) {
      p = a[k][k - 1];
      q = a[k + 1][k - 1];
      r = k != nn - 1 ? a[k + 2][k - 1] : 0.0;
      x = std::fabs(p) + std::fabs(q) + std::fabs(r);
      if (x != 0.0) {
        p /= x;
        q /= x;
        r /= x;
      }
    }
    // Taking the sign of p makes p + s a sum of like signs, so no digits cancel when the
    // reflection is formed.
    const double s = withSignOf(std::sqrt(p * p + q * q + r * r), p);
    if (s == 0.0) continue;
    if (k == m) {
      if (l != m) a[k][k - 1] = -a[k][k - 1];
    } else {
      a[k][k - 1] = -s * x;
    }
    p += s;
    x = p / s;
    y = q / s;
    z = r / s;
    q /= p;
    r /= p;
    for (int j = k; j <= nn; ++j) {
      p = a[k][j] + q * a[k + 1][j];
      if (k != nn - 1) {
        p += r * a[k + 2][j];
        a[k + 2][j] -= p * z;
      }
      a[k + 1][j] -= p * y;
      a[k][j] -= p * x;
    }
    // Below row k + 3 these columns hold only zeros. Rows above l and columns beyond nn are left
    // alone too, since only the eigenvalues are wanted.
    const int last = nn < k + 3 ? nn : k + 3;
    for (int i = l; i <= last; ++i) {
      p = x * a[i][k] + y * a[i][k + 1];
      if (k != nn - 1) {
        p += z * a[i][k + 2];
        a[i][k + 2] -= p * r;
      }
      a[i][k + 1] -= p * q;
      a[i][k] -= p;
    }
  }
}

}  // namespace

void balanceMatrix(double** m, int n) {
  constexpr double radix = 2.0;
  constexpr double radixSquared = 4.0;
  bool changed = true;
  for (int sweep = 0; changed && sweep < kBalanceSweepLimit; ++sweep) {
    changed = false;
    for (int i = 1; i <= n; ++i) {
      double cs = 0.0, rs = 0.0;
      for (int j = 1; j <= n; ++j) {
        if (j == i) continue;
        cs += std::fabs(m[j][i]);
        rs += std::fabs(m[i][j]);
      }
      // A zero or infinite sum would keep the scaling loops below from settling, because
      // multiplying by 4 or dividing by it never changes such a value.
      if (cs == 0.0 || rs == 0.0 || !std::isfinite(cs) || !std::isfinite(rs)) continue;
      const double s = cs + rs;
      double f = 1.0;
      // With cs = 1 and rs = 16, f becomes 4 and cs 16. The new sums total (16 + 16) / 4 = 8
      // against 17 before, so the row is divided by 4 and the column multiplied by 4. Powers of
      // two keep this free of rounding, and the eigenvalues stay the same.
      while (cs < rs / radix) {
        f *= radix;
        cs *= radixSquared;
      }
      while (cs > rs * radix) {
        f /= radix;
        cs /= radixSquared;
      }
      if ((cs + rs) / f < 0.95 * s) {
        changed = true;
        const double g = 1.0 / f;
        for (int j = 1; j <= n; ++j) m[i][j] *= g;
        for (int j = 1; j <= n; ++j) m[j][i] *= f;
      }
    }
  }
}

bool hessenbergEigenvalues(double** a, int n, double* re, double* im) {
  double norm = 0.0;
  for (int i = 1; i <= n; ++i)
    for (int j = (i > 1 ? i - 1 : 1); j <= n; ++j) norm += std::fabs(a[i][j]);
  int nn = n;
  double t = 0.0;
  while (nn >= 1) {
    int its = 0;
    int l;
    do {
      for (l = nn; l >= 2; --l) {
        double s = std::fabs(a[l - 1][l - 1]) + std::fabs(a[l][l]);
        if (s == 0.0) s = norm;
        // The entry counts as zero once adding it to its diagonal neighbours no longer changes
        // their sum in double precision.
        if (std::fabs(a[l][l - 1]) + s == s) break;
      }
      double x = a[nn][nn];
      if (l == nn) {
        re[nn] = x + t;
        im[nn] = 0.0;
        --nn;
        // This jumps to the loop's condition, which fails because l now exceeds nn; the outer loop
        // then starts the next eigenvalue with its at 0.
        continue;
      }
      double y = a[nn - 1][nn - 1];
      double w = a[nn][nn - 1] * a[nn - 1][nn];
      if (l == nn - 1) {
        const double p = 0.5 * (y - x);
        const double q = p * p + w;
        double z = std::sqrt(std::fabs(q));
        x += t;
        if (q >= 0.0) {
          // Adding like signs avoids cancellation, and the second root follows from the product of
          // the two offsets, -w. For y = 1, x = 0, w = 6: p = 0.5, q = 6.25, z = 3, and the roots
          // are 3 and -2.
          z = p + withSignOf(z, p);
          re[nn - 1] = re[nn] = x + z;
          if (z != 0.0) re[nn] = x - w / z;
          im[nn - 1] = im[nn] = 0.0;
        } else {
          re[nn - 1] = re[nn] = x + p;
          im[nn - 1] = -z;
          im[nn] = z;
        }
        nn -= 2;
        continue;
      }
      if (its == 30) return false;
      // After 10 or 20 sweeps without a split, an exceptional shift breaks a possible cycle. What
      // is taken off the diagonal collects in t and is added back to each eigenvalue found later.
      if (its == 10 || its == 20) {
        t += x;
        for (int i = 1; i <= nn; ++i) a[i][i] -= x;
        const double s = std::fabs(a[nn][nn - 1]) + std::fabs(a[nn - 1][nn - 2]);
        y = x = 0.75 * s;
        w = -0.4375 * s * s;
      }
      ++its;
      int m;
      double p = 0.0, q = 0.0, r = 0.0;
      for (m = nn - 2; m >= l; --m) {
        const double z = a[m][m];
        r = x - z;
        const double s0 = y - z;
        p = (r * s0 - w) / a[m + 1][m] + a[m][m + 1];
        q = a[m + 1][m + 1] - z - r - s0;
        r = a[m + 2][m + 1];
        const double s = std::fabs(p) + std::fabs(q) + std::fabs(r);
        p /= s;
        q /= s;
        r /= s;
        // Must come before the next lines, which read row and column m - 1; with l = 1 these would
        // be index 0.
        if (m == l) break;
        const double u = std::fabs(a[m][m - 1]) * (std::fabs(q) + std::fabs(r));
        const double v =
            std::fabs(p) * (std::fabs(a[m - 1][m - 1]) + std::fabs(z) + std::fabs(a[m + 1][m + 1]));
        if (u + v == v) break;
      }
      for (int i = m + 2; i <= nn; ++i) {
        a[i][i - 2] = 0.0;
        if (i != m + 2) a[i][i - 3] = 0.0;
      }
      doubleShiftSweep(a, l, m, nn, p, q, r);
    } while (nn >= 1 && l < nn - 1);
  }
  return true;
}

bool polynomialRoots(const double* c, int n, double* re, double* im) {
  if (!c || !re || !im || n < 0 || n > kMaxPolynomialDegree || c[n] == 0.0) return false;
  for (int j = 0; j <= n; ++j)
    if (!std::isfinite(c[j])) return false;
  DoubleMatrixOwner h(kMaxPolynomialDegree, kMaxPolynomialDegree);
  if (!h) return false;
  // c[j] is the coefficient of x^j. For x^2 - 3x + 2, c is {2, -3, 1} and the first row is 3, -2,
  // with eigenvalues 1 and 2. Degree 0 fills nothing and succeeds without roots.
  for (int j = 1; j <= n; ++j) h[1][j] = -c[n - j] / c[n];
  for (int j = 1; j < n; ++j) h[j + 1][j] = 1.0;
  balanceMatrix(h.get(), n);
  if (!hessenbergEigenvalues(h.get(), n, re, im)) return false;
  for (int j = 2; j <= n; ++j) {
    const double r = re[j], i = im[j];
    int k = j - 1;
    // The strict comparison keeps equal real parts in order, so a conjugate pair stays together
    // with its negative imaginary part first.
    for (; k >= 1 && re[k] > r; --k) {
      re[k + 1] = re[k];
      im[k + 1] = im[k];
    }
    re[k + 1] = r;
    im[k + 1] = i;
  }
  return true;
}

}  // namespace kelvo
