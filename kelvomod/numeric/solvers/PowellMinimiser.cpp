/*
 * Minimises an objective by searching along the columns of a direction matrix and replacing one
 * column per sweep with the net displacement of that sweep. minimizePowell owns the matrix and the
 * restarts; it moves x with patternSearch in the early sweeps and later with lineMinimise, which
 * brackets a minimum, refines the step length and then moves x. Within minimizePowell the searches
 * reach the caller's objective through a RecentEvaluations object passed as their context pointer,
 * so that object has to outlive them. Stopping and pattern steps go by the absolute value of the
 * objective, while bracketing and refinement compare signed values.
 */
#include "kelvomod/numeric/solvers/PowellMinimiser.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/SingularValueDecomposition.h"
#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {
namespace {

constexpr double kGoldenSection = 0.3819660112501052;

// f at x + s * dir.
class LineFunction {
 public:
  LineFunction(std::uint32_t n, void* context, const double* dir, const double* x,
               ObjectiveFunction f)
      : n_(n), context_(context), dir_(dir), x_(x), f_(f), point_(n) {}
  double operator()(double s) {
    for (std::uint32_t i = 0; i < n_; ++i) point_[i] = x_[i] + s * dir_[i];
    return f_(n_, context_, point_.data());
  }

 private:
  std::uint32_t n_;
  void* context_;
  // Both arrays are borrowed, so they must stay alive and unchanged while a line is searched;
  // lineMinimise moves x only after bracketing and refinement are done.
  const double* dir_;
  const double* x_;
  ObjectiveFunction f_;
  std::vector<double> point_;
};

// The objective behind a memory of the latest points it was evaluated at.
// The line searches come back to points just evaluated (the start of each
// line, the bracket's middle, the chosen step); a revisit of a bit-identical
// point returns the stored value instead of evaluating the objective again.
class RecentEvaluations {
 public:
  RecentEvaluations(std::uint32_t n, void* context, ObjectiveFunction f)
      : n_(n), context_(context), f_(f), points_(kRemembered * n), values_(kRemembered) {}

  // The signature matches ObjectiveFunction, so the object can travel as the context pointer; its
  // own n_ is used and the argument ignored.
  static double evaluate(std::uint32_t /*n*/, void* self, const double* x) {
    return static_cast<RecentEvaluations*>(self)->valueAt(x);
  }

 private:
  static constexpr std::size_t kRemembered = 8;

  double valueAt(const double* x) {
    const std::size_t bytes = n_ * sizeof(double);
    // Points are compared as bytes, so 0.0 and -0.0 count as different, which costs only another
    // evaluation. The objective must depend on the point alone, or a stored value would be out of
    // date.
    for (std::size_t k = 0; k < filled_; ++k)
      if (std::memcmp(&points_[k * n_], x, bytes) == 0) return values_[k];
    const double value = f_(n_, context_, x);
    // Once all eight slots are filled, next_ is the oldest one, and the new point replaces it.
    std::memcpy(&points_[next_ * n_], x, bytes);
    values_[next_] = value;
    next_ = (next_ + 1) % kRemembered;
    if (filled_ < kRemembered) ++filled_;
    return value;
  }

  std::uint32_t n_;
  void* context_;
  ObjectiveFunction f_;
  std::vector<double> points_;
  std::vector<double> values_;
  std::size_t filled_ = 0;
  std::size_t next_ = 0;
};

void fillDirections(double** d, std::uint32_t n, double offDiagonal, double diagonal) {
  for (std::uint32_t r = 0; r < n; ++r)
    for (std::uint32_t c = 0; c < n; ++c) d[r][c] = r == c ? diagonal : offDiagonal;
}

// The direction set that the next restart phase starts from.
void directionsForPhase(double** d, std::uint32_t n, int phase) {
  switch (phase) {
    case 2:
      fillDirections(d, n, 1.0, 1.0);
      break;
    case 3:
      fillDirections(d, n, 1.0, 0.0);
      break;
    case 4: {
      // Only the top left 3 x 3 block is written: for n > 3 the other entries keep what the
      // previous run left, and for n = 2 the block is the identity.
      constexpr double pattern[3][3] = {{1, 0, 1}, {0, 1, -1}, {-1, -1, 0}};
      for (std::uint32_t r = 0; r < n && r < 3; ++r)
        for (std::uint32_t c = 0; c < n && c < 3; ++c) d[r][c] = pattern[r][c];
      break;
    }
    case 5:
      // For n = 3 the first column becomes (-1, 1, 1).
      fillDirections(d, n, 1.0, -1.0);
      break;
    case 6:
      fillDirections(d, n, -1.0, 1.0);
      break;
    default:
      break;
  }
}

}  // namespace

void orthonormaliseDirections(std::uint32_t n, double** directions, int reset) {
  if (reset == 1) {
    fillDirections(directions, n, 0.0, 1.0);
    return;
  }
  const int size = static_cast<int>(n);
  // The decomposition uses 1-based matrices, hence the index shift in both copies and the spare
  // element of w. Only a is copied back; w and v are work storage here.
  DoubleMatrixOwner a(size, size);
  DoubleMatrixOwner v(size, size);
  std::vector<double> w;
  try {
    w.resize(n + 1);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (!a || !v) return;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) a[r + 1][c + 1] = directions[r][c];
  svdDecompose(a.get(), size, size, w.data(), v.get());
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) directions[r][c] = a[r + 1][c + 1];
}

double patternSearch(std::uint32_t n, void* context, const double* dir, double* x, int budget,
                     ObjectiveFunction f) {
  double fc = f(n, context, x);
  double d = 2.0;
  bool failed = false;
  std::vector<double> trial(n);
  const auto tryStep = [&](double step) {
    for (std::uint32_t i = 0; i < n; ++i) trial[i] = x[i] + step * dir[i];
    const double ft = f(n, context, trial.data());
    // A NaN value compares false, so such a step is refused and x stays where it was.
    if (std::fabs(ft) < std::fabs(fc)) {
      for (std::uint32_t i = 0; i < n; ++i) x[i] = trial[i];
      fc = ft;
      return true;
    }
    return false;
  };
  const long passes = 1000L * budget;
  // A failed step size takes two passes, one to try both directions and one to halve it. Ten
  // halvings of 2 give 0.00195, which is still tried; the eleventh gives 0.00098 and ends the
  // loop.
  for (long pass = 0; pass < passes && d >= 0.001; ++pass) {
    if (failed) {
      d /= 2.0;
      failed = false;
      continue;
    }
    // The backward step is tried only when the forward one did not help. After a success d is
    // kept, so a long descent continues at the same stride.
    if (!tryStep(d) && !tryStep(-d)) failed = true;
  }
  return f(n, context, x);
}

void bracketMinimum(std::uint32_t n, void* context, const double* dir, const double* x,
                    double& lower, double& middle, double& upper, ObjectiveFunction f) {
  LineFunction g(n, context, dir, x, f);
  const double g0 = g(0.0);
  const double g1 = g(1.0);
  // The starting triple is -1, 0, 1 or 0, 1, 2, chosen so that the end on the uphill side is not
  // below the middle. Only the other end can still be lower, and the loop moves on in that
  // direction.
  const bool goLeft = g0 <= g1;
  double l, m, r, gl, gm, gr;
  if (goLeft) {
    l = -1.0, m = 0.0, r = 1.0;
    gl = g(-1.0), gm = g0, gr = g1;
  } else {
    l = 0.0, m = 1.0, r = 2.0;
    gl = g0, gm = g1, gr = g(2.0);
  }
  for (int i = 0; i < 101 && (gl < gm || gr < gm); ++i) {
    // A positive curvature means that the parabola through the three points opens upward, so its
    // vertex u is a minimum. For (s - 3)^2 at 0, 1, 2 the values 9, 4, 1 give q = -2, curvature 1
    // and u = 0.5 * 12 / 2 = 3.
    double q = (r - m) * (l - r) * (m - l);
    if (q == 0.0) q = kEpsilon;
    const double curvature = ((m - r) * gl + (l - m) * gr + (r - l) * gm) / q;
    double u = 0.0;
    if (curvature > 0.0) {
      double den = (r - m) * gl + (m - l) * gr + (l - r) * gm;
      if (den == 0.0) den = kEpsilon;
      u = 0.5 * ((r * r - m * m) * gl + (m * m - l * l) * gr + (l * l - r * r) * gm) / den;
    }
    if (!goLeft) {
      if (curvature > 0.0) {
        // The new end lies at most 2 from the old one, so a nearly flat parabola with a distant
        // vertex cannot throw the search far away.
        const double end = std::fabs(u - r) <= 2.0 ? u : r + 2.0;
        l = m, gl = gm;
        m = r, gm = gr;
        r = end, gr = g(end);
      } else {
        // Without an upward parabola there is no vertex to aim for, so the outer end alone moves
        // and the middle stays.
        r += 2.0;
        gr = g(r);
      }
    } else {
      if (curvature > 0.0) {
        const double end = std::fabs(l - u) <= 2.0 ? u : l - 2.0;
        r = m, gr = gm;
        m = l, gm = gl;
        l = end, gl = g(end);
      } else {
        l -= 2.0;
        gl = g(l);
      }
    }
  }
  lower = std::fmin(l, r);
  middle = m;
  upper = std::fmax(l, r);
}

double brentMinimise(std::uint32_t n, void* context, const double* dir, const double* x,
                     double lower, double middle, double upper, int budget, ObjectiveFunction f) {
  LineFunction g(n, context, dir, x, f);
  double a = lower, b = upper;
  // best is the lowest point so far, w and v are earlier good points that feed the parabola. With
  // e = 0 the first step is a golden-section one, since three equal points define no parabola.
  double best = middle, w = middle, v = middle;
  double fBest = g(best), fw = fBest, fv = fBest;
  double d = 0.0, e = 0.0;
  for (int iteration = 0; iteration <= budget; ++iteration) {
    const double xm = 0.5 * (a + b);
    const double tol1 = kSqrtEpsilon * std::fabs(best) + kEpsilon;
    const double tol2 = 2.0 * tol1;
    // This holds once even the farther end of [a, b] is within tol2 of best.
    if (std::fabs(best - xm) <= tol2 - 0.5 * (b - a)) break;
    bool golden = true;
    if (std::fabs(e) > tol1) {
      const double r = (best - w) * (fBest - fv);
      double q = (best - v) * (fBest - fw);
      double p = (best - v) * q - (best - w) * r;
      q = 2.0 * (q - r);
      // p / q is the offset from best to the parabola's vertex. Moving the sign into p keeps q
      // non-negative, so the tests below can multiply by q rather than divide by a possible 0.
      if (q > 0.0) p = -p;
      q = std::fabs(q);
      const double previousE = e;
      e = d;
      // The parabolic step must be shorter than half the step before last and land strictly inside
      // (a, b). With p = q = 0 the first test rejects it, so 0 / 0 is not formed.
      if (!(std::fabs(p) >= std::fabs(0.5 * q * previousE) || p <= q * (a - best) ||
            p >= q * (b - best))) {
        d = p / q;
        const double u = best + d;
        if (u - a < tol2 || b - u < tol2) d = std::copysign(tol1, xm - best);
        golden = false;
      }
    }
    if (golden) {
      // The golden step goes into the larger side: a = -1, b = 1, best = 0 gives e = -1 and d =
      // -0.38.
      e = best >= xm ? a - best : b - best;
      d = kGoldenSection * e;
    }
    // Steps below tol1 are lengthened to it, because closer points would differ from best by
    // little more than rounding.
    const double u = std::fabs(d) >= tol1 ? best + d : best + std::copysign(tol1, d);
    const double fu = g(u);
    if (fu <= fBest) {
      if (u >= best) a = best;
      else b = best;
      v = w, fv = fw;
      w = best, fw = fBest;
      best = u, fBest = fu;
    } else {
      if (u < best) a = u;
      else b = u;
      if (fu <= fw || w == best) {
        v = w, fv = fw;
        w = u, fw = fu;
      } else if (fu <= fv || v == best || v == w) {
        v = u, fv = fu;
      }
    }
  }
  return best;
}

double lineMinimise(std::uint32_t n, void* context, const double* dir, double* x, int budget,
                    ObjectiveFunction f) {
  double lower, middle, upper;
  bracketMinimum(n, context, dir, x, lower, middle, upper, f);
  const double t = brentMinimise(n, context, dir, x, lower, middle, upper, budget, f);
  for (std::uint32_t i = 0; i < n; ++i) x[i] += t * dir[i];
  return f(n, context, x);
}

void minimizePowell(std::uint32_t n, const double* x0, void* userContext, double* x,
                    ObjectiveFunction userObjective) {
  if (n == 0) return;
  RecentEvaluations recent(n, userContext, userObjective);
  void* const context = &recent;
  const ObjectiveFunction f = RecentEvaluations::evaluate;
  const int size = static_cast<int>(n);
  DoubleMatrixOwner d(size, size);
  if (!d) return;
  std::vector<double> previous(n), direction(n);
  fillDirections(d.get(), n, 0.0, 1.0);
  int phase = 1;
  for (int run = 0; run < kPowellRunLimit; ++run) {
    // Each run starts again from x0 and overwrites x, so x0 and x must be separate arrays.
    for (std::uint32_t i = 0; i < n; ++i) x[i] = x0[i];
    previous.assign(x, x + n);
    double fx = f(n, context, x);
    double fRef = fx;
    bool reorthogonalised = false;
    bool stagnated = false;
    for (int l = 1; l <= 999; ++l) {
      if (std::fabs(fx) <= kEpsilon) return;
      // With n = 3 this happens at l = 4, 8, 12 and so on, alternating between orthonormalising
      // the current columns and going back to the identity. It keeps the replaced columns from
      // becoming nearly parallel.
      if (l % (size + 1) == 0) {
        fRef = fx;
        orthonormaliseDirections(n, d.get(), reorthogonalised ? 1 : 0);
        reorthogonalised = !reorthogonalised;
      }
      const int budget = l > 2 * size ? 10 : 100;
      const auto move = [&](const double* dir) {
        // For n = 3 sweeps 1 and 2 use the pattern search and later ones the line search; for n =
        // 1 the line search is used from the start.
        return l < size ? patternSearch(n, context, dir, x, budget, f)
                        : lineMinimise(n, context, dir, x, budget, f);
      };
      for (int j = 0; j < size; ++j) {
        for (int r = 0; r < size; ++r) direction[r] = d[r][j];
        fx = move(direction.data());
      }
      // The columns are replaced in turn: for n = 3 sweep 1 replaces column 0 and sweep 4 does so
      // again.
      const int replaced = (l - 1) % size;
      for (int r = 0; r < size; ++r) {
        direction[r] = x[r] - previous[r];
        d[r][replaced] = direction[r];
      }
      fx = move(direction.data());
      previous.assign(x, x + n);
      // fRef is the value at the start of the run or at the last refresh of the directions, so
      // this measures the progress since then, not that of one sweep.
      if (std::fabs(fx - fRef) <= kEpsilon * std::fabs(fRef)) {
        stagnated = true;
        break;
      }
    }
    if (stagnated) {
      // A run that used up its sweeps without stagnating keeps both the phase and the directions
      // it ended with.
      if (++phase > 6) return;
      directionsForPhase(d.get(), n, phase);
    }
  }
}

}  // namespace kelvo
