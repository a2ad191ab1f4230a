/*
 * Calls the fnCB_ members through an UncertaintyContext and checks what they return in each kind
 * of pass. The context is put in a single trial, a simulation or the registration pass, and a
 * distribution member answers with a number, a trial vector or a degree map accordingly. Since a
 * draw is the quantile at a known prepared number, the expected values can be worked out
 * beforehand. Later tests cover statistics over a trial vector and custom tables, whose draws are
 * also compared with CVariateGenerator.
 */
#include "kelvomod/uncertainty/compat/CompatibilityFunctions.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/special/NormalMath.h"
#include "kelvomod/runtime/ErrorValueCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;

// 0 stands for a value that is no error, so a comparison with an expected code fails for an
// ordinary result.
ErrorValueCode errorOfCompatValue(const Value& v) {
  return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
}

// Quantiles at a prepared number against SciPy: poisson.ppf(0.9, 0.25),
// expon.ppf(0.3, scale=0.25), hypergeom.ppf(u, 50, 12, 10) at 0.5 and 0.8
// (with 13 successes they would be 3 and 4), norm.ppf(0.77, 10, 2).
TEST(CompatibilityFunctionsTest, DrawsTheQuantileOfTheFamilyAtThePreparedNumber) {
  struct Case {
    UncertaintyContext::MemberEntry entry;
    std::vector<double> parameters;
    double u;
    double expected;
  };
  // The Poisson and exponential members take a number whose reciprocal is the mean: -ln(0.7) / 4 =
  // 0.0892. A share of 0.25 of 50 is 12.5 and counts as 12 successes. Bounds narrow the range
  // first, so the uniform on [0, 10] cut to [2, 4] gives 3 at 0.5, and the whole numbers 1 to 10
  // cut to 3 to 20 run from 3 to 10.
  const Case cases[] = {
      {fnCB_POISSON, {4}, 0.9, 1},
      {fnCB_EXPONENTIAL, {4}, 0.3, 0.08916873598468311},
      {fnCB_HYPERGEOMETRIC, {0.25, 10, 50}, 0.5, 2},
      {fnCB_HYPERGEOMETRIC, {0.25, 10, 50}, 0.8, 3},
      {fnCB_HYPERGEOMETRIC2, {12, 10, 50}, 0.8, 3},
      {fnCB_NORMAL, {10, 2}, 0.77, 11.477693698370427},
      {fnCB_DISCRETEUNIFORM, {1, 10, 3, 20}, 0.0, 3},
      {fnCB_DISCRETEUNIFORM, {1, 10, 3, 20}, 0.999, 10},
      {fnCB_UNIFORM, {0, 10, 2, 4}, 0.5, 3},
      {fnCB_BETA, {2, 3, 0}, 0.5, 0},
  };
  UncertaintyContext u;
  u.prepareUniforms(10);
  for (const Case& c : cases) {
    const Value& x = u.drawAt({c.entry, c.parameters}, c.u);
    ASSERT_EQ(x.kind, kind::number) << c.expected;
    EXPECT_NEAR(x.number, c.expected, 1e-9) << c.u << " " << c.expected;
  }
}

TEST(CompatibilityFunctionsTest, BoundsApplyBeforeScaleAndLocation) {
  struct Case {
    UncertaintyContext::MemberEntry entry;
    std::vector<double> parameters;
    // Limits of the finished value. For cb.beta2 on 10 to 20 the fractions 0.2 and 0.8 become 10 +
    // 0.2 * 10 = 12 and 18; for gamma and Weibull the bounds 0 and 5 have the location 100 added.
    // Normal and Student bounds are already in final units.
    double low, high;
  };
  const Case cases[] = {
      {fnCB_NORMAL, {10, 2, 9, 11}, 9, 11},
      {fnCB_BETA2, {10, 20, 2, 3, 0.2, 0.8}, 12, 18},
      {fnCB_GAMMA, {100, 2, 3, 0, 5}, 100, 105},
      {fnCB_WEIBULL, {100, 2, 3, 0, 5}, 100, 105},
      {fnCB_STUDENTT, {100, 10, 5, 90, 110}, 90, 110},
  };
  UncertaintyContext u;
  u.prepareUniforms(500);
  u.simulate(500, 0);
  for (const Case& c : cases) {
    const Value& x = u.run({c.entry, c.parameters});
    ASSERT_EQ(x.kind, kind::trialVector);
    const VectorValue& trials = UncertaintyContext::trials(x);
    double least = INFINITY, greatest = -INFINITY;
    for (std::int32_t j = 1; j <= 500; ++j) {
      least = std::fmin(least, trials.element(j));
      greatest = std::fmax(greatest, trials.element(j));
    }
    EXPECT_GE(least, c.low) << c.low;
    EXPECT_LE(greatest, c.high) << c.high;
  }
  // The bounds of cb.beta2 are fractions of the range: 12 lies beyond 1.
  const Value& outside = u.run({fnCB_BETA2, {10, 20, 2, 3, 12}});
  EXPECT_TRUE(std::isnan(UncertaintyContext::trials(outside).element(1)));
}

TEST(CompatibilityFunctionsTest, TrialJUsesPreparedNumberJAndBadArgumentsGiveNum) {
  UncertaintyContext u;
  u.prepareUniforms(1007);
  // The 7 leading numbers are not skipped here: trial 1 reads number 1, where QorNormal under the
  // same settings reads number 8.
  u.simulate(1000, 7);
  const Value& x = u.run({fnCB_NORMAL, {10, 2}});
  ASSERT_EQ(x.kind, kind::trialVector);
  for (std::int32_t j : {1, 1000})
    EXPECT_NEAR(UncertaintyContext::trials(x).element(j),
                10 + 2 * normalInvAcklam(UncertaintyContext::preparedUniform(1, j, 1007)), 1e-12);

  // Missing bounds are accepted, and a text in the place after them is passed over.
  std::vector<Value>& args = u.arguments(5);
  args[0].setNumber(10);
  args[1].setNumber(2);
  args[2].setKind(kind::missing);
  args[3].setKind(kind::missing);
  args[4].setString(L"ignored");
  EXPECT_EQ(fnCB_NORMAL(nullptr, 1, 5, args.data(), &u.context)->kind, kind::trialVector);
  // An array in that same place is not passed over: it is refused with num.
  ASSERT_TRUE(args[4].makeArray(1, 2));
  EXPECT_EQ(errorOfCompatValue(*fnCB_NORMAL(nullptr, 1, 5, args.data(), &u.context)),
            errorvalue::num);
  // The na in the second argument is not handed on; the answer is num.
  args[0].setString(L"x");
  args[1].setError(errorvalue::na);
  EXPECT_EQ(errorOfCompatValue(*fnCB_NORMAL(nullptr, 1, 2, args.data(), &u.context)),
            errorvalue::num);
  // A count beyond 32 bits or NaN draws NaN, not an undefined conversion.
  u.singleTrial(1);
  for (double successes : {1e12, std::nan("")}) {
    const Value& nb = u.run({fnCB_NEGBINOMIAL, {0.5, successes}});
    ASSERT_EQ(nb.kind, kind::number);
    EXPECT_TRUE(std::isnan(nb.number));
  }
}

TEST(CompatibilityFunctionsTest, RegistrationWritesKindTypeAndCell) {
  UncertaintyContext u;
  u.variable(1).distributionType = 0;
  u.registrationPass();
  const Value& x = u.run({fnCB_NORMAL, {10, 2}});
  EXPECT_EQ(x.kind, kind::degreeMap);
  // 36 is also the kind that QorNormal keeps on its variable, so the member stands for the same
  // distribution.
  EXPECT_EQ(u.variable(1).distributionType, 36);
  EXPECT_EQ(u.variable(1).definingFamily, 3);
  u.run({fnCB_EXTREMEVALUE2, {1, 2}});
  // The second run overwrites the first on the same variable; 33 is the type that the minimum form
  // of QorExtremeValue records.
  EXPECT_EQ(u.variable(1).distributionType, 33);
  // While registering, the iteration count is answered with 0; once the flag is off below, the
  // same call gives a name error.
  const Value& iterations = *fnCB_ITERATIONSFN(nullptr, 0, nullptr, &u.context);
  EXPECT_EQ(iterations.kind, kind::integer);
  EXPECT_EQ(iterations.number, 0);
  u.context.registrationPass = false;
  EXPECT_EQ(errorOfCompatValue(*fnCB_ITERATIONSFN(nullptr, 0, nullptr, &u.context)),
            errorvalue::name);
}

TEST(CompatibilityFunctionsTest, StatisticsOverATrialVector) {
  UncertaintyContext u;
  u.simulate(5, 0);
  std::vector<Value>& args = u.arguments(2);
  UncertaintyContext::trialVector(args[0], 5, [](std::int32_t j) { return 1.0 * j * j; });
  // Generic, so that one lambda can take each of the entries. The trial vector stays in the first
  // argument and just the second changes between calls.
  const auto statistic = [&](auto entry, double x) -> const Value& {
    args[1].setNumber(x);
    return *entry(nullptr, 2, args.data(), &u.context);
  };
  EXPECT_EQ(statistic(fnCB_GETFORESTATFN, 1).number, 5);  // the trial count
  EXPECT_EQ(statistic(fnCB_GETFORESTATFN, 11).number, 25);
  EXPECT_EQ(statistic(fnCB_GETFORESTATFN, 9).kind, kind::error);
  // Of the trials 1, 4, 9, 16 and 25 the lowest has certainty 0 and the highest 1. Counting the
  // trials at or below would give 1 / 5 for the lowest instead.
  EXPECT_EQ(statistic(fnCB_GETCERTAINTYFN, 1).number, 0);
  EXPECT_EQ(statistic(fnCB_GETCERTAINTYFN, 25).number, 1);
  EXPECT_EQ(statistic(fnCB_GETFOREPERCENTFN, 0.5).number, 9);
  EXPECT_EQ(statistic(fnCB_GETASSUMPERCENTFN, 0.5).number, 9);
}

// A table of rows of numbers.
void compatTable(Value& v, const std::vector<std::vector<double>>& rows) {
  // The width comes from the first row, so there must be at least one row and no later row may be
  // longer than it.
  ASSERT_TRUE(v.makeArray(static_cast<std::int32_t>(rows.size()),
                          static_cast<std::int32_t>(rows[0].size())));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      v.array->at(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c)).setNumber(rows[r][c]);
}

TEST(CompatibilityFunctionsTest, CustomTablesOfWeightsAndOfCumulativeShares) {
  UncertaintyContext u;
  u.prepareUniforms(100);
  u.simulate(100, 0);
  std::vector<Value>& args = u.arguments(1);
  compatTable(args[0], {{1, 0.2}, {2, 0.3}, {3, 0.5}});
  // The second column holds running totals here, 0.2, 0.5 and 1, where fnCB_CUSTOM below takes the
  // weights 0.2, 0.3 and 0.5 and must draw the same values.
  compatTable(args[0], {{1, 0.2}, {2, 0.5}, {3, 1}});
  const Value& cumulative = *fnCB_CUSTOMCUMUL(nullptr, 1, 1, args.data(), &u.context);
  ASSERT_EQ(cumulative.kind, kind::trialVector);
  for (std::int32_t j = 1; j <= 100; ++j) {
    const double uj = UncertaintyContext::preparedUniform(1, j, 100);
    const double expected = uj < 0.2 ? 1 : uj < 0.5 ? 2 : 3;
    EXPECT_EQ(UncertaintyContext::trials(cumulative).element(j), expected) << uj;
  }
  compatTable(args[0], {{1, 0.2}, {2, 0.3}, {3, 0.5}});
  const Value& again = *fnCB_CUSTOM(nullptr, 1, 1, args.data(), &u.context);
  for (std::int32_t j = 1; j <= 100; ++j) {
    const double uj = UncertaintyContext::preparedUniform(1, j, 100);
    EXPECT_EQ(UncertaintyContext::trials(again).element(j), uj < 0.2 ? 1 : uj < 0.5 ? 2 : 3);
  }

  // Six columns: every cell a value of weight 1, column after column.
  compatTable(args[0], {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
  u.singleTrial(4);
  // With twelve equal weights, 0.1 lies between 1 / 12 and 2 / 12, which is the second cell down
  // the first column.
  u.registry().uniformTrials[1][4] = 0.1;  // the second of twelve: 7
  EXPECT_EQ(fnCB_CUSTOM(nullptr, 1, 1, args.data(), &u.context)->number, 7);
  args[0].setKind(kind::missing);
  EXPECT_TRUE(std::isnan(fnCB_CUSTOM(nullptr, 1, 1, args.data(), &u.context)->number));
  args[0].setError(errorvalue::na);  // an error table is a blank cell
  EXPECT_TRUE(std::isnan(fnCB_CUSTOM(nullptr, 1, 1, args.data(), &u.context)->number));
}

// The draws of a table of points and ranges equal the generator's own
// custom-table draw at the same numbers.
TEST(CompatibilityFunctionsTest, CustomTableDrawsEqualTheGeneratorsDraw) {
  const std::vector<std::vector<double>> rows = {
      {1, 2, 0.5, 1, 0}, {3, 3, 0.25, 0.25, 0}, {4, 6, 1, 3, 0.5}, {7, 9, 2, 1, 0}};
  UncertaintyContext u;
  u.prepareUniforms(200);
  u.simulate(200, 0);
  std::vector<Value>& args = u.arguments(1);
  compatTable(args[0], rows);
  const Value& x = *fnCB_CUSTOM(nullptr, 1, 1, args.data(), &u.context);
  ASSERT_EQ(x.kind, kind::trialVector);
  // One place longer than the table and filled from index 1, as the generator counts table rows
  // from 1; place 0 stays unused.
  std::vector<std::vector<double>> columns(5, std::vector<double>(rows.size() + 1));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < 5; ++c) columns[c][r + 1] = rows[r][c];
  const CustomTableColumns table = {columns[0].data(), columns[1].data(), columns[2].data(),
                                    columns[3].data(), columns[4].data()};
  CVariateGenerator generator;
  for (std::int32_t j = 1; j <= 200; ++j) {
    const double uj = UncertaintyContext::preparedUniform(1, j, 200);
    EXPECT_DOUBLE_EQ(
        UncertaintyContext::trials(x).element(j),
        generator.drawCustomTable(4, table, -INFINITY, INFINITY, 0, uj, false, false, false))
        << uj;
  }
}

}  // namespace
}  // namespace kelvo
