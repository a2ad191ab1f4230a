/*
 * Tests root finders and bracketing routines whose objective returns a status and writes its value
 * through a pointer. A probe wraps a plain function, counts calls and can be made to fail beyond a
 * chosen abscissa. The tests thus check results, evaluation counts and the passing on of an
 * objective's own status code.
 */
#include "kelvomod/numeric/solvers/StatusRootFinders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

// A status objective that counts its calls and fails with status 7 beyond failAbove.
struct Probe {
  double (*g)(double);
  int calls = 0;
  double failAbove = INFINITY;
};
// The call is counted before the failure check, and a failing call leaves *y unwritten.
std::int32_t probe(void* context, double x, double* y) {
  auto* p = static_cast<Probe*>(context);
  ++p->calls;
  if (x > p->failAbove) return 7;
  *y = p->g(x);
  return 0;
}
double cubic(double x) { return x * x * x - 2.0 * x - 5.0; }
double square(double x) { return x * x; }
double distanceTo10(double x) { return (x - 10.0) * (x - 10.0); }
double distanceTo7(double x) { return (x - 7.3) * (x - 7.3); }
double alwaysPositive(double x) { return 1.0 + x * x; }

TEST(StatusRootFindersTest, BrentFindsTheRootOfValueMinusTarget) {
  Probe p{cubic};
  double root = 0.0;
  ASSERT_EQ(solveBrentStatus(2.0, 3.0, &p, probe, 0.0, root), 0);
  EXPECT_NEAR(root, 2.0945514815423266, 3e-8);  // mpmath findroot
  Probe s{square};
  // Solves x^2 = 2, since the argument before the result is the target value.
  ASSERT_EQ(solveBrentStatus(0.0, 3.0, &s, probe, 2.0, root), 0);
  EXPECT_NEAR(root, std::sqrt(2.0), 3e-8);
}

TEST(StatusRootFindersTest, BrentEdgeCases) {
  Probe p{square};
  double root = -1.0;
  EXPECT_EQ(solveBrentStatus(2.0, 3.0, &p, probe, 1.0, root), -3);  // both ends above the target
  EXPECT_EQ(p.calls, 2);
  // A refused bracket leaves the caller's root as it was.
  EXPECT_EQ(root, -1.0);

  Probe q{square};
  ASSERT_EQ(solveBrentStatus(2.0, 3.0, &q, probe, 4.0, root), 0);  // f(a) = target
  EXPECT_EQ(root, 2.0);

  Probe failing{cubic, 0, 2.5};
  // The end at 3.0 lies beyond 2.5, so the probe's status 7 must come back unchanged.
  EXPECT_EQ(solveBrentStatus(2.0, 3.0, &failing, probe, 0.0, root), 7);
}

TEST(StatusRootFindersTest, BracketRootCheckWidensOrReports) {
  Probe p{cubic};
  double lo = 0.0, hi = 1.0;
  ASSERT_EQ(bracketRootCheck(lo, hi, &p, probe), 0);
  EXPECT_LE(cubic(lo) * cubic(hi), 0.0);

  Probe none{square};
  lo = hi = 1.0;
  EXPECT_EQ(bracketRootCheck(lo, hi, &none, probe), -3);
  // Equal ends are rejected before the objective is evaluated.
  EXPECT_EQ(none.calls, 0);

  Probe never{alwaysPositive};
  lo = -1.0, hi = 1.0;
  EXPECT_EQ(bracketRootCheck(lo, hi, &never, probe), -1);
  // The search is bounded: two ends and 50 further evaluations, then -1.
  EXPECT_EQ(never.calls, 52);

  Probe failing{cubic, 0, 5.0};
  lo = 0.0, hi = 1.0;
  // The ends give -5 and -6, so the search must go outside them, and its step past x = 5 fails.
  EXPECT_EQ(bracketRootCheck(lo, hi, &failing, probe), 7);
}

TEST(StatusRootFindersTest, MinimumBracketing) {
  Probe p{distanceTo10};
  double a = 0.0, b = 1.0, c, fa, fb, fc;
  ASSERT_EQ(bracketMinimumStatus(a, b, c, fa, fb, fc, &p, probe, 0), 0);
  EXPECT_LT(std::fmin(a, c), 10.0);
  // The outer points may come back in either order, hence the fmin and fmax.
  EXPECT_GT(std::fmax(a, c), 10.0);
  EXPECT_LE(fb, fa);
  EXPECT_LE(fb, fc);

  Probe whole{distanceTo7};
  a = 0.0, b = 1.0;
  // A last argument of 1 restricts the search to whole numbers.
  ASSERT_EQ(bracketMinimumStatus(a, b, c, fa, fb, fc, &whole, probe, 1), 0);
  for (double v : {a, b, c}) EXPECT_EQ(v, std::trunc(v));
  EXPECT_LE(fb, fa);
  EXPECT_LE(fb, fc);

  a = 1.5, b = 2.0;
  // The start 1.5 is not whole, which is refused with -2.
  EXPECT_EQ(bracketMinimumStatus(a, b, c, fa, fb, fc, &whole, probe, 1), -2);
}

}  // namespace
}  // namespace kelvo
