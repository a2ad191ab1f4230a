/*
 * Checks five table-driven distributions (ascending and descending cumulative, polygon, histogram,
 * step), both through their classes and through the draw and sum functions of the variate
 * generator. Class constructors take their arrays from element 0, while the generator functions
 * take entry i at element i, so arrays meant for them begin with an unused 0. Some tests pin
 * results worked out by hand on tiny tables; others loop over one fresh object of each kind and
 * check that quantile, density, cumulative function and draws agree. The rest cover invalid
 * tables, default tables, the flat parameter layout and the descriptive texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/CCumulDDist.h"
#include "kelvomod/distributions/families/CCumulDist.h"
#include "kelvomod/distributions/families/CGeneralDist.h"
#include "kelvomod/distributions/families/CHistogramDist.h"
#include "kelvomod/distributions/families/CStepDist.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

// Finite stand-off for the generator functions' lower and upper bounds, far outside the tables
// used here, so passing it on both sides truncates nothing.
constexpr double kNoBound = 1e30;

// Calls a text method through a member pointer. The preset word shows whether the method wrote at
// all: a result of "untouched" means it left the string alone, which an empty preset could not
// tell from an empty text.
std::wstring tableText(const CDist& d, void (CDist::*op)(std::wstring*) const) {
  std::wstring out = L"untouched";
  (d.*op)(&out);
  return out;
}

// The five kinds, each on a small valid table, for the checks that hold for
// all of them.
struct TableKindCase {
  const char* name;
  // Builds a new object on each call, so a test may change shift and truncation without affecting
  // another test.
  std::function<std::unique_ptr<CDist>()> make;
};

// The arrays are locals of each lambda and are gone when it returns, so a distribution built here
// must not depend on the caller's arrays afterwards.
std::vector<TableKindCase> tableKindCases() {
  return {
      {"cumul",
       [] {
         const double v[] = {2, 5}, p[] = {0.2, 0.9};
         return std::make_unique<CCumulDist>(0.0, 10.0, 2, v, p);
       }},
      {"cumulD",
       [] {
         // One minus the probabilities of the ascending case, 1 - 0.2 and 1 - 0.9, so both kinds
         // describe the same distribution.
         const double v[] = {2, 5}, q[] = {0.8, 0.1};
         return std::make_unique<CCumulDDist>(0.0, 10.0, 2, v, q);
       }},
      {"general",
       [] {
         const double v[] = {1, 2.5, 3}, w[] = {2, 0.5, 3};
         return std::make_unique<CGeneralDist>(0.0, 4.0, 3, v, w);
       }},
      {"histogram",
       [] {
         // The zero weight leaves the bin from 0 to 1 empty, so the cumulative function is level
         // there at 1/6 and quantiles have to step over it.
         const double w[] = {1, 0, 3, 2};
         return std::make_unique<CHistogramDist>(-1.0, 3.0, 4, w);
       }},
      {"step",
       [] {
         const double v[] = {1, 1.5, 4}, w[] = {2, 1, 0.5};
         return std::make_unique<CStepDist>(0.0, 3, v, w);
       }},
  };
}

TEST(TableFamilies, CumulativeTablesFollowTheirPolyline) {
  const double values[] = {2, 5};
  const double probs[] = {0.2, 0.9};
  CCumulDist c(0, 10, 2, values, probs);
  ASSERT_TRUE(c.isValid());
  EXPECT_EQ(c.kind, 9);
  // Two bounds plus two values and two probabilities make 6; the least count of 4 is a table with
  // a single row.
  EXPECT_EQ(c.paramCount, 6);
  EXPECT_EQ(c.minParamCount, 4);
  EXPECT_TRUE(c.isDataDefined);
  EXPECT_DOUBLE_EQ(c.cdf(1), 0.1);
  // Linear between (2, 0.2) and (5, 0.9): 0.2 + 0.7 * 1.5 / 3 = 0.55. The end points (0, 0) and
  // (10, 1) are implied by the bounds, so cdf(1) is half of 0.2.
  EXPECT_DOUBLE_EQ(c.cdf(3.5), 0.55);
  EXPECT_EQ(c.cdf(10), 1.0);
  EXPECT_EQ(c.cdf(-1), 0.0);
  // The density is the slope of the segment: (1 - 0.9) / (10 - 5) = 0.02 above the last value, and
  // 0.2 / 2 = 0.1 below the first.
  EXPECT_DOUBLE_EQ(c.pdf(7), 0.02);
  EXPECT_DOUBLE_EQ(c.pdf(1), 0.1);
  EXPECT_EQ(c.pdf(11), 0.0);
  // 0.95 is halfway from 0.9 to 1, hence halfway from 5 to 10.
  EXPECT_DOUBLE_EQ(c.inverseCdf(0.95), 7.5);
  EXPECT_DOUBLE_EQ(c.inverseCdf(0.2), 2.0);
  EXPECT_TRUE(std::isnan(c.inverseCdf(1.5)));
  EXPECT_TRUE(std::isnan(c.cdf(kNaN)));

  const double exceed[] = {0.8, 0.1};
  CCumulDDist d(0, 10, 2, values, exceed);
  ASSERT_TRUE(d.isValid());
  EXPECT_EQ(d.kind, 10);
  EXPECT_DOUBLE_EQ(d.cdf(2), 0.2);
  EXPECT_DOUBLE_EQ(d.cdf(5), 0.9);
  EXPECT_DOUBLE_EQ(d.pdf(3), 0.7 / 3);
  // The same polyline as the ascending table.
  for (double p : {0.0, 0.05, 0.2, 0.55, 0.9, 0.95, 1.0})
    EXPECT_NEAR(d.inverseCdf(p), c.inverseCdf(p), 1e-14) << p;

  // Exceedances have to fall from row to row, so the ascending probabilities 0.2, 0.9 are refused
  // here.
  CCumulDDist rising(0, 10, 2, values, probs);
  EXPECT_FALSE(rising.isValid());
  // Without arrays: the default exceedances 0.2 ... 0.8 rise.
  CCumulDDist defaults(3, 4, 2, nullptr, nullptr);
  EXPECT_FALSE(defaults.isValid());
  // Even an invalid default table is stored: the count asked for is kept, while the bounds 3 and 4
  // give way to 0 and 5.
  EXPECT_EQ(defaults.table.count, 2);
  EXPECT_EQ(defaults.table.min, 0.0);
  EXPECT_EQ(defaults.table.max, 5.0);
  EXPECT_DOUBLE_EQ(defaults.table.second[2], 0.4);
}

TEST(TableFamilies, ZeroWidthEndSegments) {
  // p_n = 1 leaves the last segment flat: its midpoint is the quantile of 1.
  const double values[] = {2, 8};
  const double probs[] = {0.3, 1.0};
  CCumulDist c(0, 10, 2, values, probs);
  EXPECT_EQ(c.inverseCdf(1.0), 9.0);
  CVariateGenerator g;
  // The draw functions read entry i at element i, as the classes hold them.
  const double drawValues[] = {0, 2, 8};
  const double drawProbs[] = {0, 0.3, 1.0};
  // After the arrays come the lower bound, upper bound, shift, uniform and bound-shift flag. The
  // uniform 1 lands on the flat segment from 8 to 10, whose midpoint 9 plus the shift 3 gives 12.
  EXPECT_EQ(g.drawCumulative(0, 10, 2, drawValues, drawProbs, -kNoBound, kNoBound, 3.0, 1.0, false),
            12.0);

  // A last value at max: the density there is the neighbouring segment's.
  const double atMax[] = {2, 5};
  const double rise[] = {0.4, 1.0};
  CCumulDist ending(0, 5, 2, atMax, rise);
  // The closing segment runs from 5 to 5 and has neither width nor rise, so its own slope would be
  // 0 / 0. The segment before it gives (1 - 0.4) / (5 - 2) = 0.2.
  EXPECT_DOUBLE_EQ(ending.pdf(5), 0.2);
  EXPECT_EQ(ending.cdf(5), 1.0);
  const double one[] = {0};
  const double half[] = {0.5};
  CCumulDist starting(0, 4, 1, one, half);
  // The same rule at the lower end: the segment from 0 to 0 has no width, so the next one supplies
  // the slope (1 - 0.5) / 4 = 0.125.
  EXPECT_DOUBLE_EQ(starting.pdf(0), 0.125);

  const double peak[] = {2};
  const double height[] = {1};
  CGeneralDist falling(0, 2, 1, peak, height);
  // The polygon climbs from (0, 0) to (2, 1) and drops straight down at max. Its area is 1, and
  // the density at 2 is that of the peak, not the zero at the closing corner.
  EXPECT_DOUBLE_EQ(falling.pdf(2), 1.0);
  EXPECT_EQ(falling.cdf(2), 1.0);
}

TEST(TableFamilies, GeneralTableIsAPolygon) {
  const double values[] = {1};
  const double weights[] = {2};
  CGeneralDist g(0, 2, 1, values, weights);
  ASSERT_TRUE(g.isValid());
  EXPECT_EQ(g.kind, 19);
  // The weight is 0 at both bounds, so the single row makes a triangle of base 2 and height 2.
  // Weights are divided by this area: pdf(0.5) is 1 / 2, and cdf(0.5) is 0.5 * 1 / 2 / 2 = 0.125.
  EXPECT_EQ(g.area, 2.0);
  EXPECT_DOUBLE_EQ(g.pdf(0.5), 0.5);
  EXPECT_DOUBLE_EQ(g.pdf(1.5), 0.5);
  EXPECT_DOUBLE_EQ(g.cdf(0.5), 0.125);
  EXPECT_DOUBLE_EQ(g.cdf(1.5), 0.875);
  EXPECT_EQ(g.inverseCdf(0.5), 1.0);
  EXPECT_DOUBLE_EQ(g.inverseCdf(0.125), 0.5);
  EXPECT_DOUBLE_EQ(g.inverseCdf(0.875), 1.5);

  CVariateGenerator gen;
  const double drawValues[] = {0, 1};
  const double drawWeights[] = {0, 2};
  // With the flag false the lower bound 1 limits the draw before the shift is added. The uniform 0
  // picks the bound itself, and 1 + 0.25 = 1.25.
  EXPECT_EQ(gen.drawGeneral(0, 2, 1, drawValues, drawWeights, 1.0, kNoBound, 0.25, 0.0, false),
            1.25);

  // Equal neighbouring weights give a flat segment inverted linearly.
  const double flatValues[] = {1, 3};
  const double flatWeights[] = {1, 1};
  CGeneralDist flat(0, 4, 2, flatValues, flatWeights);
  EXPECT_EQ(flat.area, 3.0);
  // Half the area is 1.5. The ramp up to 1 takes 0.5 of it, and the remaining 1.0 at height 1
  // reaches x = 2.
  EXPECT_DOUBLE_EQ(flat.inverseCdf(0.5), 2.0);
}

TEST(TableFamilies, HistogramBinsHaveEqualWidths) {
  const double weights[] = {1, 3};
  CHistogramDist h(0, 4, 2, weights);
  ASSERT_TRUE(h.isValid());
  EXPECT_EQ(h.kind, 21);
  EXPECT_EQ(h.paramCount, 4);
  EXPECT_EQ(h.minParamCount, 3);
  // The width is (4 - 0) / 2 = 2 and the area 2 * (1 + 3) = 8, so the densities are 1/8 and 3/8.
  // At 3 the first bin and half of the second are covered: (2 + 3) / 8 = 0.625.
  EXPECT_EQ(h.width, 2.0);
  EXPECT_EQ(h.area, 8.0);
  EXPECT_EQ(h.pdf(1), 0.125);
  EXPECT_EQ(h.pdf(3), 0.375);
  EXPECT_EQ(h.pdf(0), 0.125);  // bin 1 holds its left end
  EXPECT_EQ(h.pdf(2), 0.125);  // bin 1 holds its right end too
  EXPECT_EQ(h.cdf(1), 0.125);
  EXPECT_EQ(h.cdf(3), 0.625);
  EXPECT_EQ(h.inverseCdf(0.625), 3.0);
  EXPECT_EQ(h.inverseCdf(1.0), 4.0);
  EXPECT_EQ(h.inverseCdf(0.0), 0.0);

  // A width that rounding leaves short of max still puts max in the last bin.
  const double thirds[] = {1, 1, 1};
  CHistogramDist rounded(0, 0.7, 3, thirds);
  // The equal weights make the density uniform, 1 over the range 0.7; a point at max that fell
  // past the last bin would give 0 instead.
  EXPECT_DOUBLE_EQ(rounded.pdf(0.7), 1 / 0.7);
}

TEST(TableFamilies, StepDrawsWeighMassesWhileTheClassWeighsHeights) {
  const double values[] = {1, 3};
  const double weights[] = {2, 1};
  CStepDist s(0, 2, values, weights);
  ASSERT_TRUE(s.isValid());
  EXPECT_EQ(s.kind, 56);
  // The step table has no max parameter: min, two values and two weights make 5. The upper end of
  // the support is the last value, and min is also kept as values[0].
  EXPECT_EQ(s.paramCount, 5);
  EXPECT_EQ(s.minParamCount, 3);
  // Height times width for each step, 2 * 1 + 1 * 2 = 4. The class normalises by this, so cdf(2) =
  // (2 + 1) / 4 = 0.75.
  EXPECT_EQ(s.area, 4.0);
  EXPECT_EQ(s.supportLower, 0.0);
  EXPECT_EQ(s.supportUpper, 3.0);
  EXPECT_EQ(s.table.max, 3.0);
  EXPECT_EQ(s.table.values[0], 0.0);
  EXPECT_EQ(s.pdf(0), 0.5);
  EXPECT_EQ(s.pdf(2), 0.25);
  EXPECT_EQ(s.cdf(0.5), 0.25);
  EXPECT_EQ(s.cdf(2), 0.75);
  EXPECT_EQ(s.inverseCdf(0.75), 2.0);
  EXPECT_EQ(s.inverseCdf(1.0), 3.0);
  CVariateGenerator g;
  // Masses 2 and 1, not the areas 2 and 2.
  const double drawValues[] = {0, 1, 3};
  const double drawWeights[] = {0, 2, 1};
  // The draw shares out the total mass 3: 0.6 * 3 = 1.8 of the first step's 2, which is 0.9 of the
  // way from 0 to 1.
  EXPECT_DOUBLE_EQ(g.drawStep(0, 2, drawValues, drawWeights, -kNoBound, kNoBound, 0, 0.6, false),
                   0.9);
  // 0.8 * 3 = 2.4 leaves 0.4 after the first step, and 0.4 of the second step's width 2 gives 1 +
  // 0.8 = 1.8.
  EXPECT_DOUBLE_EQ(g.drawStep(0, 2, drawValues, drawWeights, -kNoBound, kNoBound, 0, 0.8, false),
                   1.8);
  EXPECT_DOUBLE_EQ(s.inverseCdf(0.8),
                   2.2);  // by height: step 2 holds half the area
}

TEST(TableFamilies, InverseAndDensityAgreeWithTheCumulativeFunction) {
  for (const TableKindCase& k : tableKindCases()) {
    SCOPED_TRACE(k.name);
    const std::unique_ptr<CDist> d = k.make();
    ASSERT_TRUE(d->isValid());
    for (int i = 0; i <= 20; ++i) {
      const double p = i / 20.0;
      const double x = d->inverseCdf(p);
      ASSERT_TRUE(std::isfinite(x)) << p;
      // At 0 and 1 the quantile is only required to be finite; the round trip through cdf is
      // checked strictly between them.
      if (p > 0 && p < 1) {
        EXPECT_NEAR(d->cdf(x), p, 1e-12) << p;
      }
    }
    // The density integrates to the cumulative function (midpoint rule on a
    // fine grid, exact for the piecewise-linear and constant shapes but for
    // the segments' ends).
    const double lo = d->supportLower, hi = d->supportUpper;
    const int steps = 20000;
    const double h = (hi - lo) / steps;
    double integral = 0.0;
    for (int j = 0; j < steps; ++j) {
      integral += d->pdf(lo + (j + 0.5) * h) * h;
      // True at the end of each fifth of the range, j = 3999, 7999 and so on, so a wrong shape
      // shows up even where the total still comes to 1.
      if (j % 4000 == 3999) {
        EXPECT_NEAR(integral, d->cdf(lo + (j + 1) * h), 2e-4) << j;
      }
    }
    EXPECT_NEAR(integral, 1.0, 2e-4);
  }
}

// A uniform u is mapped linearly onto the probabilities between the window's ends and then
// inverted. For the ascending table the window is [3, 8] with probabilities 0.4333 and 0.96; u =
// 0.5 gives 0.6967, the quantile 4.1286 and, after the shift, 14.1286.
TEST(TableFamilies, DrawsInvertTheTableInsideTheirWindow) {
  for (const TableKindCase& k : tableKindCases()) {
    SCOPED_TRACE(k.name);
    const std::unique_ptr<CDist> d = k.make();
    if (d->kind == 56) continue;  // step draws weigh masses (tested above)
    const double lo = d->supportLower, hi = d->supportUpper;
    const double a = lo + 0.3 * (hi - lo), b = lo + 0.8 * (hi - lo);
    for (double u : {0.0, 0.1, 0.5, 0.9, 1.0}) {
      // The object is reused for every u and still carries the window and shift of the previous
      // round, so all three are cleared before the plain draw.
      d->shift = 0.0;
      d->truncLower = -kInf;
      d->truncUpper = kInf;
      EXPECT_NEAR(d->sample(u), d->inverseCdf(u), 1e-12) << u;
      d->shift = 10.0;
      d->truncLower = a;
      d->truncUpper = b;
      // cdf knows nothing of the shift, so the window is in the table's own units and the 10 is
      // added only to the result.
      const double fa = d->cdf(a), fb = d->cdf(b);
      EXPECT_NEAR(d->sample(u), 10.0 + d->inverseCdf(fa + u * (fb - fa)), 1e-9) << u;
    }
    // Crossed bounds give NaN.
    d->truncLower = b;
    d->truncUpper = a;
    EXPECT_TRUE(std::isnan(d->sample(0.5)));
    // A window wholly above the table holds nothing.
    d->truncLower = hi + 1;
    d->truncUpper = kInf;
    EXPECT_TRUE(std::isnan(d->sample(0.5)));
  }
}

TEST(TableFamilies, BoundShiftLimitsTheShiftedDraw) {
  const double weights[] = {0, 1, 3};
  CVariateGenerator g;
  // Bounds [11, 13] on a table shifted by 10: the table's [1, 3].
  const double x = g.drawHistogram(0, 4, 2, weights, 11, 13, 10, 0.0, true);
  // The uniforms 0 and 1 return the two ends of the window, 1 + 10 here and 3 + 10 below, which
  // shows that the shift is taken off the bounds and put back on the draw.
  EXPECT_DOUBLE_EQ(x, 11.0);
  EXPECT_DOUBLE_EQ(g.drawHistogram(0, 4, 2, weights, 11, 13, 10, 1.0, true), 13.0);
  // Without the flag the same bounds lie beyond the table.
  EXPECT_TRUE(std::isnan(g.drawHistogram(0, 4, 2, weights, 11, 13, 10, 0.5, false)));
}

TEST(TableFamilies, SumsAddLimitedExcessesOfFreshDraws) {
  const double weights[] = {0, 1, 3};
  CVariateGenerator g;
  // The number of terms follows the shift, then the amount deducted from each draw and the limit
  // on each term. A count of zero or less gives an empty sum of 0, not NaN.
  EXPECT_EQ(g.sumHistogram(0, 4, 2, weights, -kNoBound, kNoBound, 0, 0, 0, kInf, false), 0.0);
  EXPECT_EQ(g.sumHistogram(0, 4, 2, weights, -kNoBound, kNoBound, 0, -3, 0, kInf, false), 0.0);
  for (int trial = 0; trial < 50; ++trial) {
    // Each term is the draw less 1, at most 2. Draws lie in [0, 4], so a term lies between -1 and
    // 2 and five of them between -5 and 10.
    const double s = g.sumHistogram(0, 4, 2, weights, -kNoBound, kNoBound, 0, 5, 1, 2, false);
    EXPECT_GE(s, -5.0);
    EXPECT_LE(s, 10.0);
  }
  // Every term limited: each draw above 3 gives 2.
  const double high[] = {0, 0, 1};
  // The first bin is empty, so draws start at 2 and the limit turns every term into 2: 4 * 2 = 8
  // whatever the uniforms are.
  EXPECT_EQ(g.sumHistogram(0, 4, 2, high, -kNoBound, kNoBound, 0, 4, 0, 2, false), 8.0);
  const double values[] = {0, 2, 5};
  // The probabilities fall from 0.9 to 0.2, so the table is invalid and the sum as a whole becomes
  // NaN.
  const double rising[] = {0, 0.9, 0.2};
  EXPECT_TRUE(std::isnan(
      g.sumCumulative(0, 10, 2, values, rising, -kNoBound, kNoBound, 0, 3, 0, kInf, false)));
  const double ok[] = {0, 0.2, 0.9};
  const double sum =
      g.sumCumulative(0, 10, 2, values, ok, -kNoBound, kNoBound, 0, 3, 0, kInf, false);
  EXPECT_GE(sum, 0.0);
  EXPECT_LE(sum, 30.0);
  // The pointers are moved on by one because the constructor starts at the first element, past the
  // placeholder the generator functions need.
  CStepDist s(0, 2, values + 1, weights + 1);
  s.censorLower = 0;
  s.censorUpper = 1;
  // Censoring applies to the total, not to each draw: four draws capped at 1 each could add up to
  // as much as 4.
  EXPECT_EQ(s.sampleSum(4, 0, kInf), 1.0);
  EXPECT_TRUE(std::isnan(s.sampleCompound(nullptr, 0, kInf)));
}

TEST(TableFamilies, InvalidTablesDrawNaN) {
  CVariateGenerator g;
  const double values[] = {0, 2, 5};
  const double probs[] = {0, 0.2, 0.9};
  const double unordered[] = {0, 5, 2};
  const double nanValues[] = {0, 2, kNaN};
  // The draws run while the array is being initialised; the loop below only inspects the stored
  // results. Every case uses the valid uniform 0.5 and bounds that cut nothing, so a NaN can come
  // only from the table.
  struct Case {
    const char* name;
    double draw;
  } cases[] = {
      {"cumul min above max",
       g.drawCumulative(6, 5, 2, values, probs, -kNoBound, kNoBound, 0, 0.5, false)},
      {"cumul values unordered",
       g.drawCumulative(0, 10, 2, unordered, probs, -kNoBound, kNoBound, 0, 0.5, false)},
      {"cumul NaN value",
       g.drawCumulative(0, 10, 2, nanValues, probs, -kNoBound, kNoBound, 0, 0.5, false)},
      {"cumulD min equal to max",
       g.drawCumulativeDesc(3, 3, 1, values, probs, -kNoBound, kNoBound, 0, 0.5, false)},
      {"general max below last value",
       g.drawGeneral(0, 4, 2, values, probs, -kNoBound, kNoBound, 0, 0.5, false)},
      {"histogram max below min",
       g.drawHistogram(4, 0, 2, probs, -kNoBound, kNoBound, 0, 0.5, false)},
      {"step last value below min",
       g.drawStep(6, 2, values, probs, -kNoBound, kNoBound, 0, 0.5, false)},
      {"empty table", g.drawStep(0, 0, values, probs, -kNoBound, kNoBound, 0, 0.5, false)},
  };
  for (const Case& c : cases) EXPECT_TRUE(std::isnan(c.draw)) << c.name;
}

TEST(TableFamilies, Validity) {
  const double values[] = {1, 2};
  const double nanValues[] = {1, kNaN};
  const double weights[] = {1, 1};
  const double probs[] = {0.5, 0.6};
  EXPECT_FALSE(CCumulDist(0, 3, 2, nanValues, probs).isValid());
  EXPECT_FALSE(CCumulDist(3, 3, 2, values, probs).isValid());     // min < max strictly
  EXPECT_TRUE(CGeneralDist(1, 2, 2, values, weights).isValid());  // min <= max
  // A negative weight passes isValid for this class, which makes non-negative weights the caller's
  // duty.
  const double negative[] = {-1, 5};
  EXPECT_TRUE(CGeneralDist(0, 3, 2, values, negative).isValid());  // weights untested
  EXPECT_FALSE(CGeneralDist(0, 3, 2, nanValues, weights).isValid());
  // Equal bounds would give bins of width zero.
  EXPECT_FALSE(CHistogramDist(2, 2, 2, weights).isValid());
  EXPECT_FALSE(CStepDist(2, 2, values, weights).isValid());  // last value not above min
}

TEST(TableFamilies, SetUpTakesTheDefaultTableForMissingArrays) {
  // A size <= 0 ignores the arrays: four entries of the default table.
  const double values[] = {7, 8};
  const double weights[] = {1, 1};
  CGeneralDist g(6, 9, 0, values, weights);
  // The bounds 6 and 9 are dropped together with the arrays, so the default values 1 to 4 lie
  // inside 0 to 5. Four rows and two bounds make 2 + 2 * 4 = 10 parameters.
  EXPECT_EQ(g.table.count, 4);
  EXPECT_EQ(g.paramCount, 10);
  EXPECT_EQ(g.table.min, 0.0);
  EXPECT_EQ(g.table.max, 5.0);
  const double defaultWeights[] = {1, 2, 2, 3};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(g.table.values[i], i);
    EXPECT_EQ(g.table.second[i], defaultWeights[i - 1]);
  }
  EXPECT_TRUE(g.isValid());
  // Weights given without values: the default values and bounds, the
  // weights as given.
  CGeneralDist mixed(6, 9, 2, nullptr, weights);
  EXPECT_EQ(mixed.table.min, 0.0);
  EXPECT_EQ(mixed.table.values[2], 2.0);
  // The default weight of the second row is 2, so a 1 here proves that the caller's weights were
  // kept.
  EXPECT_EQ(mixed.table.second[2], 1.0);
  CHistogramDist h(10, 20, 3, nullptr);
  EXPECT_EQ(h.table.min, 0.0);
  EXPECT_EQ(h.table.max, 4.0);
  EXPECT_EQ(h.table.second[3], 3.0);
  CStepDist s(10, 2, nullptr, weights);
  EXPECT_EQ(s.table.min, 0.0);
  EXPECT_EQ(s.table.max, 2.0);
  CCumulDist c(10, 20, 3, nullptr, nullptr);
  // The default probabilities rise by 0.2 per row, here 3 * 0.2. Rising suits this class, so its
  // default table is valid where the descending one's is not.
  EXPECT_DOUBLE_EQ(c.table.second[3], 0.6);
  EXPECT_TRUE(c.isValid());
}

TEST(TableFamilies, ParametersMoveInTheFormulaLayout) {
  const double values[] = {2, 5};
  const double probs[] = {0.2, 0.9};
  CCumulDist c(0, 10, 2, values, probs);
  double params[6] = {};
  c.getParams(params);
  // The flat order is min, max, all values, then all probabilities, not row by row.
  const double expected[] = {0, 10, 2, 5, 0.2, 0.9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(params[i], expected[i]) << i;

  // The return value is the count actually usable, which may differ from the request. For 3 it is
  // the minimum 4, yet the table keeps its 6.
  EXPECT_EQ(c.setParamCount(3), 4);  // below the minimum: ignored
  EXPECT_EQ(c.paramCount, 6);
  // Rows need two numbers each, so an odd remainder is dropped: (7 - 2) / 2 gives 2 rows and 6
  // parameters. Ten parameters give (10 - 2) / 2 = 4 rows.
  EXPECT_EQ(c.setParamCount(7), 6);
  EXPECT_EQ(c.table.count, 2);
  EXPECT_EQ(c.setParamCount(10), 10);
  EXPECT_EQ(c.table.count, 4);
  const double four[] = {1, 9, 2, 3, 4, 5, 0.1, 0.2, 0.3, 0.4};
  c.setParams(four);
  ASSERT_TRUE(c.isValid());
  EXPECT_EQ(c.supportLower, 1.0);
  EXPECT_EQ(c.supportUpper, 9.0);
  EXPECT_DOUBLE_EQ(c.cdf(3), 0.2);

  // A count that does not match the table writes nothing.
  c.paramCount = 8;
  double untouched[10] = {-7, -7, -7, -7, -7, -7, -7, -7, -7, -7};
  c.getParams(untouched);
  // The table still has four rows, which need 10 numbers and not 8. Refusing to write protects a
  // caller whose buffer was sized from paramCount.
  EXPECT_EQ(untouched[0], -7.0);
  // ... and setParams first resizes the table to it.
  const double three[] = {0, 10, 1, 2, 3, 0.25, 0.5, 0.75};
  c.setParams(three);
  // Eight parameters are two bounds and (8 - 2) / 2 = 3 rows.
  EXPECT_EQ(c.table.count, 3);
  EXPECT_TRUE(c.isValid());

  const double weights[] = {1, 3};
  CHistogramDist h(0, 4, 2, weights);
  EXPECT_EQ(h.setParamCount(5), 5);
  const double histogram[] = {0, 6, 1, 1, 1};
  h.setParams(histogram);
  // setParams has to work out the derived fields again: three bins over 0 to 6 have width 2, and
  // three weights of 1 give the area 6.
  EXPECT_EQ(h.width, 2.0);
  EXPECT_EQ(h.area, 6.0);
  EXPECT_EQ(h.supportUpper, 6.0);

  const double stepValues[] = {1, 3};
  CStepDist s(0, 2, stepValues, weights);
  double stepParams[5] = {};
  s.getParams(stepParams);
  const double stepExpected[] = {0, 1, 3, 1, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stepParams[i], stepExpected[i]) << i;
  const double moved[] = {-1, 1, 5, 1, 1};
  s.setParams(moved);
  EXPECT_EQ(s.table.max, 5.0);
  EXPECT_EQ(s.supportLower, -1.0);
  EXPECT_EQ(s.supportUpper, 5.0);
  // From -1 to 1 and from 1 to 5 at height 1: 2 + 4 = 6. Moving the last value also moves
  // table.max and the upper support.
  EXPECT_EQ(s.area, 6.0);
}

TEST(TableFamilies, Descriptions) {
  const double values[] = {2, 5};
  const double probs[] = {0.2, 0.9};
  CCumulDist c(0, 10, 2, values, probs);
  EXPECT_EQ(tableText(c, &CDist::functionName), L"QorCumul");
  EXPECT_EQ(tableText(c, &CDist::displayName), L"Custom Cumulative");
  EXPECT_EQ(tableText(c, &CDist::formulaText), L"untouched");
  // Names, codes and limits come once per argument group (min, max, values, probs), not once per
  // entry, so four slots are enough for a table of any length.
  std::wstring names[4];
  c.paramNames(names);
  EXPECT_EQ(names[3], L"probs");
  ParamCode codes[4] = {};
  c.paramCodes(codes);
  EXPECT_EQ(codes[2], 41);
  double lower[4] = {}, upper[4] = {};
  c.paramLowerBounds(lower);
  c.paramUpperBounds(upper);
  EXPECT_EQ(lower[1], -kInf);
  EXPECT_EQ(lower[2], 0.0);  // the values' least is min
  EXPECT_EQ(lower[3], 0.0);
  EXPECT_EQ(upper[2], 10.0);
  EXPECT_EQ(upper[3], 1.0);
  // A table distribution reports NaN for each of these statistics, even though its table is valid.
  for (double m : {c.mean(), c.variance(), c.skewness(), c.kurtosis(), c.mode(), c.median()})
    EXPECT_TRUE(std::isnan(m));

  const double weights[] = {1, 3};
  CStepDist s(0.5, 2, values, weights);
  // Three groups only, as the step distribution takes no max: min, values and weights.
  std::wstring symbols[3];
  s.paramSymbols(symbols);
  EXPECT_EQ(symbols[1], L"v");
  double stepUpper[3] = {};
  s.paramUpperBounds(stepUpper);
  EXPECT_EQ(stepUpper[1], 5.0);  // the last value
  EXPECT_EQ(stepUpper[2], kInf);
  EXPECT_EQ(tableText(s, &CDist::helpText),
            L"QorStep is a bounded custom distribution whose values and "
            L"probabilities are taken "
            L"from the list of arguments you provide. ");
  CHistogramDist h(0, 4, 2, weights);
  EXPECT_EQ(tableText(h, &CDist::displayName), L"Custom Histogram");
  double histogramLower[3] = {};
  h.paramLowerBounds(histogramLower);
  EXPECT_EQ(histogramLower[2], 0.0);
}

}  // namespace
}  // namespace kelvo
