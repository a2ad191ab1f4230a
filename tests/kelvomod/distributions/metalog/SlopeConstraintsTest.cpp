/*
 * Checks the scaled slope s(y) = y (1 - y) Q'(y) of a quantile Q, whose sign tells whether Q
 * increases, and the linear rows that express it in the coefficients. A fixture splits one
 * coefficient vector into its polynomial and logit parts and builds the matching table, which the
 * row, slope and search functions then share. Rows are checked by hand, then against direct
 * evaluation and reference derivatives. The last tests cover the Newton step and the search for
 * points where s is negative, which together rest on those slopes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/distributions/metalog/ParityDerivatives.h"
#include "kelvomod/distributions/metalog/SlopeConstraints.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"

namespace kelvo {
namespace {

// A parity-order coefficient vector with its parts and layout.
struct SlopeFixture {
  // Members are initialised in declaration order, and each initialiser reads the ones before it:
  // the split needs a, the counts need the split, and the table needs q. Reordering the
  // declarations below would read members that are not yet constructed.
  explicit SlopeFixture(std::vector<double> coefficients)
      : a(std::move(coefficients)),
        split(splitParityCoefficients(static_cast<int>(a.size()), a.data())),
        p(static_cast<int>(split.polynomial.size())),
        q(static_cast<int>(split.logit.size())),
        layout(buildTermLayout(static_cast<int>(a.size()), q)) {}
  // The row must have at least as many entries as there are coefficients; both are in parity
  // order, so no remapping is needed.
  double dot(const std::vector<double> &row) const {
    double sum = 0.0;
    for (std::size_t t = 0; t < a.size(); ++t) sum += row[t] * a[t];
    return sum;
  }
  std::vector<double> a;
  ParitySplit split;
  // Lengths of the polynomial and logit parts; they add up to the size of a.
  int p, q;
  TermLayout layout;
};

TEST(ParityDesignMatrix, ColumnsInParityOrder) {
  // y = 0.3: u = -0.2, L = ln(3/7).
  const double L = -0.8472978603872036;
  // The columns are 1, L, uL, u, u^2, u^2 L, u^3 L, u^3: after the first, logit and plain terms
  // alternate in pairs. Positions 0, 3, 4, 7 therefore belong to P and 1, 2, 5, 6 to G.
  const double expected[] = {1, L, -0.2 * L, -0.2, 0.04, 0.04 * L, -0.008 * L, -0.008};
  const double y[] = {0.3, 0.5};
  DoubleMatrixOwner X(2, 8);
  parityDesignMatrix(2, y, 8, X.get());
  for (int t = 0; t < 8; ++t) EXPECT_NEAR(X[0][t], expected[t], 1e-15) << t;
  // At the median only the powers u^0 survive.
  for (int t = 0; t < 8; ++t) EXPECT_EQ(X[1][t], t == 0 ? 1.0 : 0.0) << t;
}

TEST(SlopeRows, InteriorRowAtTheMedian) {
  SlopeFixture f({0, 0, 0, 0, 0, 0, 0});  // k = 7: P at 0, 3, 4; G at 1, 2, 5, 6
  std::vector<double> row;
  slopeRowInterior(f.p, f.q, f.layout.table(), 0.5, row);
  // At y = 0.5, u = L = 0 and y (1 - y) = 1/4. The L column gives 1/4 * 4 = 1, the u column gives
  // 1/4, and the others keep a factor u or L and vanish.
  const std::vector<double> expected = {0, 1, 0, 0.25, 0, 0, 0};
  ASSERT_EQ(row.size(), expected.size());
  for (std::size_t t = 0; t < row.size(); ++t) EXPECT_NEAR(row[t], expected[t], 1e-15) << t;
}

TEST(SlopeRows, EndpointRows) {
  SlopeFixture f({0, 0, 0, 0, 0, 0});  // k = 6: q = 3 at positions 1, 2, 5
  std::vector<double> row;
  slopeRowEndpoint(f.p, f.q, 0.0, row);
  // The factor y (1 - y) removes the polynomial columns at an end, leaving the powers of u in the
  // logit columns: 1, -1/2 and 1/4 for u = -1/2.
  EXPECT_EQ(row, (std::vector<double>{0, 1, -0.5, 0, 0, 0.25}));
  slopeRowEndpoint(f.p, f.q, 1.0, row);
  EXPECT_EQ(row, (std::vector<double>{0, 1, 0.5, 0, 0, 0.25}));
}

TEST(SlopeRows, RowTimesCoefficientsIsTheScaledSlope) {
  // s(y) = y (1 - y) Q'(y), s' and s'' from mpmath differentiation.
  struct Case {
    std::vector<double> a;
    double y, s, s1, s2;
  } cases[] = {
      {{0.3, 1, 0.9, -3, 2}, 0.2, -0.14162638800126426, -0.8285989550047407, 19.070329850015803},
      {{0.3, 1, 0.9, -3, 2}, 0.7, 0.8781392956131814, 3.214972770260607, -2.039421862982679},
      {{0.3, 1, 0.9, -3, 2}, 0.999, 1.454306867221483, -3.39765914218213, -917.5072577006657},
      {{1, 0.5, 0.1, 0.3, -2, 0.6, 0.2, 1.5},
       0.2,
       0.8690922621425116,
       -0.3559719791000949,
       -10.897206510125264},
      {{1, 0.5, 0.1, 0.3, -2, 0.6, 0.2, 1.5},
       0.7,
       0.5431674484479978,
       0.5268563045087132,
       6.5372657499563},
      {{1, 0.5, 0.1, 0.3, -2, 0.6, 0.2, 1.5},
       0.999,
       0.7294284350292553,
       -3.562949255582627,
       -878.2815971370088},
  };
  for (const Case &c : cases) {
    SlopeFixture f(c.a);
    const double *P = f.split.polynomial.data();
    const double *G = f.split.logit.data();
    std::vector<std::vector<double>> rows;
    slopeConstraintRows({c.y}, f.p, f.q, f.layout.table(), rows);
    ASSERT_EQ(rows.size(), 1u);
    // Three routes must agree on s: the row times the coefficients, the evaluation from the split
    // parts, and the evaluation from the unsplit parity vector.
    EXPECT_NEAR(f.dot(rows[0]), c.s, 1e-12) << c.a.size() << " " << c.y;
    EXPECT_NEAR(scaledSlope(f.p, P, f.q, G, f.layout.table(), c.y), c.s, 1e-12);
    EXPECT_NEAR(scaledSlopeParity(static_cast<int>(c.a.size()), c.a.data(), f.layout.table(), c.y),
                c.s, 1e-12);
    // The tolerance is absolute for small values and relative for large ones; the second
    // derivative reaches several hundred at y = 0.999.
    EXPECT_NEAR(scaledSlopeD1(f.p, P, f.q, G, f.layout.table(), c.y), c.s1,
                1e-9 * (1 + std::fabs(c.s1)));
    EXPECT_NEAR(scaledSlopeD2(f.p, P, f.q, G, f.layout.table(), c.y), c.s2,
                1e-8 * (1 + std::fabs(c.s2)));
  }
}

TEST(SlopeRows, PointListsAndEnds) {
  SlopeFixture f({0.3, 1, 0.9, -3, 2});
  std::vector<std::vector<double>> rows;
  slopeConstraintRows({0.0, 0.4, 1.0}, f.p, f.q, f.layout.table(), rows);
  ASSERT_EQ(rows.size(), 3u);
  // At the ends the row gives G(-1/2) and G(1/2), whatever P holds.
  EXPECT_NEAR(f.dot(rows[0]), 1 - 0.9 / 2, 1e-15);
  EXPECT_NEAR(f.dot(rows[2]), 1 + 0.9 / 2, 1e-15);
  for (const std::vector<double> &bad :
       {std::vector<double>{0.2, 1.5}, std::vector<double>{-0.1, 0.5},
        std::vector<double>{0.5, kNaN}, std::vector<double>{}}) {
    // The rows start out filled so that an empty result proves the old contents were cleared. One
    // bad point discards the whole list, including rows for valid points such as 0.2.
    rows.assign(2, std::vector<double>(5, 1.0));
    slopeConstraintRows(bad, f.p, f.q, f.layout.table(), rows);
    EXPECT_TRUE(rows.empty());
  }
}

TEST(ScaledSlope, OutsideTheUnitIntervalOrWithoutArrays) {
  SlopeFixture f({0.3, 1, 0.9, -3, 2});
  const double *P = f.split.polynomial.data();
  const double *G = f.split.logit.data();
  // NaN is listed separately because it compares false with both limits, so a plain y < 0 or y > 1
  // test would let it through.
  for (double y : {1.01, -0.5, kNaN}) {
    EXPECT_TRUE(std::isnan(scaledSlope(f.p, P, f.q, G, f.layout.table(), y))) << y;
    EXPECT_TRUE(std::isnan(scaledSlopeD1(f.p, P, f.q, G, f.layout.table(), y))) << y;
    EXPECT_TRUE(std::isnan(scaledSlopeD2(f.p, P, f.q, G, f.layout.table(), y))) << y;
    EXPECT_TRUE(std::isnan(scaledSlopeParity(5, f.a.data(), f.layout.table(), y))) << y;
  }
  EXPECT_TRUE(std::isnan(scaledSlope(f.p, nullptr, f.q, G, f.layout.table(), 0.5)));
  EXPECT_TRUE(std::isnan(scaledSlope(f.p, P, f.q, G, nullptr, 0.5)));
  EXPECT_TRUE(std::isnan(scaledSlopeParity(5, nullptr, f.layout.table(), 0.5)));
  // The end values and slopes come from G alone: G(u) = 1 + 0.9 u.
  EXPECT_DOUBLE_EQ(scaledSlope(f.p, P, f.q, G, f.layout.table(), 0.0), 0.55);
  // The derivatives returned at an end are those of the line G(u) itself, 0.9 for the first and 0
  // for the second.
  EXPECT_DOUBLE_EQ(scaledSlopeD1(f.p, P, f.q, G, f.layout.table(), 1.0), 0.9);
  EXPECT_EQ(scaledSlopeD2(f.p, P, f.q, G, f.layout.table(), 1.0), 0.0);
}

double shiftedLine(int, const double *, int, const double *, double ***, double y) {
  return y - 0.3;
}
double unitSlope(int, const double *, int, const double *, double ***, double) { return 1.0; }
// Paired with the slope 1e-3, a step from y has length 10y / 1e-3 = 10^4 y, which throws any
// positive start far below the bracket.
double steepLine(int, const double *, int, const double *, double ***, double y) { return 10 * y; }
double tinySlope(int, const double *, int, const double *, double ***, double) { return 1e-3; }

TEST(NewtonInBracket, ConvergesLeavesOrFails) {
  const double none[] = {0};
  struct Case {
    ScaledSlopeFunction f, fprime;
    double lo, hi, expected;
  } cases[] = {
      {shiftedLine, unitSlope, 0, 1, 0.3},
      {nullptr, unitSlope, 0, 1, kNaN},
      {shiftedLine, nullptr, 0, 1, kNaN},
      {steepLine, tinySlope, 0, 1, kNaN},  // the first step leaves the bracket
  };
  for (const Case &c : cases) {
    const double root = newtonInBracket(c.lo, c.hi, c.f, c.fprime, 1, none, 1, none, nullptr);
    // NaN is unequal even to itself, so the failing cases need their own check.
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(root));
    else
      EXPECT_DOUBLE_EQ(root, c.expected);
  }
}

TEST(NegativeSlopeSearch, FindsTheNegativeMinimum) {
  // s has its minimum -0.16048 at 0.24662094886736755 (mpmath).
  SlopeFixture f({0.3, 1, 0.9, -3, 2});
  // The leftover 42 must be cleared: it lies outside the unit interval, where the slope is NaN and
  // the check for a negative value below would fail.
  std::vector<double> points{42};
  findNegativeSlopePoints(5, f.a.data(), f.layout.table(), points);
  ASSERT_FALSE(points.empty());
  bool minimumFound = false;
  for (double y : points) {
    EXPECT_LT(scaledSlopeParity(5, f.a.data(), f.layout.table(), y), 0.0) << y;
    minimumFound = minimumFound || std::fabs(y - 0.24662094886736755) < 1e-7;
  }
  EXPECT_TRUE(minimumFound);
}

TEST(NegativeSlopeSearch, PositiveSlopeOrNoCoefficientsGivesNothing) {
  // The first vector is L alone, for which s = y (1 - y) / (y (1 - y)) = 1 everywhere.
  for (const std::vector<double> &a : {std::vector<double>{0, 1, 0, 0, 0},
                                       std::vector<double>{1, 0.5, 0.1, 0.3, -2, 0.6, 0.2, 1.5}}) {
    SlopeFixture f(a);
    std::vector<double> points{42};
    findNegativeSlopePoints(static_cast<int>(a.size()), a.data(), f.layout.table(), points);
    EXPECT_TRUE(points.empty()) << a.size();
  }
  SlopeFixture f({0, 1, 0, 0, 0});
  std::vector<double> points{42};
  // Missing coefficients still clear the caller's list.
  findNegativeSlopePoints(5, nullptr, f.layout.table(), points);
  EXPECT_TRUE(points.empty());
}

TEST(NegativeSlopeSearch, TailEndsAreAdded) {
  // G(u) = -1 + u/2: s falls towards y = 1 to its negative limit
  // G(1/2) = -0.75, so the point 1 is added.
  SlopeFixture f({0, -1, 0.5, 0, 0});
  std::vector<double> points;
  findNegativeSlopePoints(5, f.a.data(), f.layout.table(), points);
  ASSERT_FALSE(points.empty());
  // The end is stored exactly and comes last in the list.
  EXPECT_EQ(points.back(), 1.0);
}

}  // namespace
}  // namespace kelvo
