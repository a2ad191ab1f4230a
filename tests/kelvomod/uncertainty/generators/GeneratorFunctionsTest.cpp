/*
 * Draws from the generator functions at known uniform numbers and compares the samples with
 * quantiles worked out elsewhere. The numbers sit in the registry by variable and trial, so a test
 * prepares them, picks a trial or a simulation, and then calls a generator directly or through the
 * context's run and drawAt. Other tests cover the order in which bad arguments are reported, what
 * the registration pass records, the array results of the multivariate generators, and how an
 * array hands one element to each trial.
 */
#include "kelvomod/uncertainty/generators/GeneratorFunctions.h"

#include "kelvomod/numeric/special/NormalMath.h"
#include "kelvomod/runtime/ErrorValueCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;

ErrorValueCode errorOfGeneratorValue(const Value& v) {
  return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
}

// This generator takes no argument count. The adapter drops it so that the function fits the
// common entry type used in the case table.
Value* genExponentialEntry(Value* r, std::int32_t i, std::int32_t, Value* args, Context* c) {
  return fnGEN_EXPONENTIAL(r, i, args, c);
}
Value* genPoissonEntry(Value* r, std::int32_t i, std::int32_t, Value* args, Context* c) {
  return fnGEN_POISSON(r, i, args, c);
}
// Drops the argument array as well, since the unit uniform has no parameters.
Value* genUnitUniformEntry(Value* r, std::int32_t i, std::int32_t, Value*, Context* c) {
  return fnGEN_UNIT_UNIFORM(r, i, c);
}

// Draws at a prepared uniform number, against SciPy's quantiles:
// norm.ppf(u, 10, 2), weibull_min.ppf(0.3, 2, scale=3), expon.ppf(0.3,
// scale=4), triang.ppf(0.5, 1/3, 1, 3), poisson.ppf(0.3, 4),
// binom.ppf(0.3, 10, 0.5); the uniform ones by hand.
TEST(GeneratorFunctionsTest, DrawsAtThePreparedNumberOfTheTrial) {
  struct Case {
    UncertaintyContext::MemberEntry entry;
    std::vector<double> parameters;
    double u;
    double expected;
  };
  // For the discrete families the draw is the first value whose cumulative probability reaches the
  // number: Poisson(4) has 0.238 at 2 and 0.433 at 3, so 0.3 gives 3. The integer case is 1 +
  // floor(0.5 x 6) = 4, the uniform one 1 + 0.5 x 5 = 3.5.
  const Case cases[] = {
      {fnGEN_NORMAL, {10, 2}, 0.1, 7.436896868910799},
      {fnGEN_NORMAL, {10, 2}, 0.77, 11.477693698370427},
      {fnGEN_WEIBULL, {2, 3}, 0.3, 1.7916680762486648},
      {genExponentialEntry, {4}, 0.3, 1.4266997757549298},
      {fnGEN_TRIANG, {1, 2, 4}, 0.5, 2.2679491924311224},
      {genPoissonEntry, {4}, 0.3, 3},
      {fnGEN_BINOMIAL, {10, 0.5}, 0.3, 4},
      {fnGEN_INTEGER, {1, 6}, 0.5, 4},
      {fnGEN_UNIFORM, {1, 6}, 0.5, 3.5},
      {genUnitUniformEntry, {}, 0.625, 0.625},
  };
  UncertaintyContext u;
  u.prepareUniforms(10);
  for (const Case& c : cases) {
    const Value& x = u.drawAt({c.entry, c.parameters}, c.u);
    ASSERT_EQ(x.kind, kind::number) << c.expected;
    EXPECT_NEAR(x.number, c.expected, 1e-9) << c.expected;
  }
}

TEST(GeneratorFunctionsTest, TrialJUsesPreparedNumberJWhateverTheOffset) {
  UncertaintyContext u;
  // Enough numbers for offset 7 plus 1000 trials, so a draw that wrongly added the offset would
  // read a valid but different number and fail the comparison.
  u.prepareUniforms(1007);
  u.simulate(1000, 7);
  u.context.ignorePreparedUniforms = true;  // the generators read them all the same
  const Value& x = u.run({fnGEN_NORMAL, {10, 2}});
  ASSERT_EQ(x.kind, kind::trialVector);
  const VectorValue& trials = UncertaintyContext::trials(x);
  ASSERT_EQ(trials.count, 1000);
  for (std::int32_t j : {1, 2, 500, 1000})
    EXPECT_NEAR(trials.element(j),
                10 + 2 * normalInvAcklam(UncertaintyContext::preparedUniform(1, j, 1007)), 1e-12)
        << j;
}

TEST(GeneratorFunctionsTest, SingleEvaluationUsesTrialIndexOrTheFirstNumber) {
  UncertaintyContext u;
  u.prepareUniforms(10);
  u.registry().uniformTrials[1][1] = 0.25;
  u.registry().uniformTrials[1][7] = 0.75;
  u.singleTrial(7);
  // Trial 7 reads 0.75, and 0.75 x 4 = 3.
  EXPECT_EQ(u.run({fnGEN_UNIFORM, {0, 4}}).number, 3);
  // Index 0 names no trial, so the first prepared number is used: 0.25 x 4 = 1.
  u.singleTrial(0);
  EXPECT_EQ(u.run({fnGEN_UNIFORM, {0, 4}}).number, 1);
}

TEST(GeneratorFunctionsTest, BadArgumentsGiveTheirErrorInArgumentOrder) {
  UncertaintyContext u;
  std::vector<Value>& args = u.arguments(2);
  const auto normal = [&] {
    return errorOfGeneratorValue(*fnGEN_NORMAL(nullptr, 1, 2, args.data(), &u.context));
  };
  args[0].setString(L"a");
  args[1].setError(errorvalue::na);
  // The text in the first argument is reported as num before the na in the second is looked at.
  EXPECT_EQ(normal(), errorvalue::num);
  args[0].setError(errorvalue::div0);
  // An error value in an argument comes back unchanged, again ahead of the second one's.
  EXPECT_EQ(normal(), errorvalue::div0);
  args[0].setNumber(10);
  EXPECT_EQ(normal(), errorvalue::na);
  args[1].setNumber(-1);  // outside the family: a NaN sample, not an error
  const Value& nan = *fnGEN_NORMAL(nullptr, 1, 2, args.data(), &u.context);
  ASSERT_EQ(nan.kind, kind::number);
  EXPECT_TRUE(std::isnan(nan.number));
  // A trial vector that does not hold one number per trial is refused.
  u.simulate(4, 0);
  // Three elements for four trials.
  UncertaintyContext::trialVector(args[0], 3, [](std::int32_t j) { return 1.0 * j; });
  args[1].setNumber(1);
  EXPECT_EQ(normal(), errorvalue::num);
}

TEST(GeneratorFunctionsTest, TrialVectorParametersAreReadPerTrial) {
  UncertaintyContext u;
  u.prepareUniforms(4);
  u.simulate(4, 0);
  std::vector<Value>& args = u.arguments(2);
  UncertaintyContext::trialVector(args[0], 4, [](std::int32_t j) { return 10.0 * j; });
  // The upper bound of 41 stays above the largest lower bound, 40, so all four trials have a valid
  // range.
  args[1].setNumber(10.0 * 4 + 1);
  const Value& x = *fnGEN_UNIFORM(nullptr, 1, 2, args.data(), &u.context);
  ASSERT_EQ(x.kind, kind::trialVector);
  for (std::int32_t j = 1; j <= 4; ++j) {
    const double lower = 10.0 * j;
    EXPECT_NEAR(UncertaintyContext::trials(x).element(j),
                lower + (41 - lower) * UncertaintyContext::preparedUniform(1, j, 4), 1e-12);
  }
}

TEST(GeneratorFunctionsTest, MyersonReadsItsTailAndBoundsAsPlainNumbers) {
  UncertaintyContext u;
  u.prepareUniforms(10);
  // The three points are the low, middle and high quantiles, so a uniform number of 0.5 must
  // return the middle one.
  const double median = u.drawAt({fnGEN_MYERSON, {10, 20, 40}}, 0.5).number;
  EXPECT_NEAR(median, 20, 1e-9);
  // The lower bound 25 lies above the median: the draw at 0.5 moves up.
  const Value& bounded = u.drawAt({fnGEN_MYERSON, {10, 20, 40, 0.2, 25}}, 0.5);
  ASSERT_EQ(bounded.kind, kind::number);
  EXPECT_GE(bounded.number, 25);
  std::vector<Value>& args = u.arguments(4);
  for (std::int32_t i = 0; i < 3; ++i) args[i].setNumber(10.0 * (i + 1));
  // The tail would be acceptable as the number 0.2, but wrapped in a trial vector it is refused,
  // even with a single element.
  UncertaintyContext::trialVector(args[3], 1, [](std::int32_t) { return 0.2; });
  EXPECT_EQ(errorOfGeneratorValue(*fnGEN_MYERSON(nullptr, 1, 4, args.data(), &u.context)),
            errorvalue::num);
}

// A one-row array of the numbers.
void rowOfNumbers(Value& v, const std::vector<double>& numbers) {
  // The ASSERT ends only this helper; a caller goes on after a failure.
  ASSERT_TRUE(v.makeArray(1, static_cast<std::int32_t>(numbers.size())));
  for (std::size_t i = 0; i < numbers.size(); ++i)
    v.array->at(0, static_cast<std::int32_t>(i)).setNumber(numbers[i]);
}

TEST(GeneratorFunctionsTest, TablesInterpolateOrPickByWeight) {
  using Entry = UncertaintyContext::MemberEntry;
  struct Case {
    Entry entry;
    std::vector<double> first, values;
    double u, expected;  // NaN: a NaN sample
  };
  const double nan = std::nan("");
  // In the cumulative cases 0.25 lies halfway between 0 and 0.5, so the draw is halfway between 0
  // and 10; values that fall give NaN. Discrete weights 1 and 3 give the first value a share of 1
  // / 4, and a number of exactly 0.25 already belongs to the next value.
  const Case cases[] = {
      {fnGEN_CUMULATIVE, {0, 0.5, 1}, {0, 10, 20}, 0.25, 5},
      {fnGEN_CUMULATIVE, {0, 0.5, 1}, {0, 10, 20}, 0.75, 15},
      {fnGEN_CUMULATIVE, {0, 0.5, 1}, {0, 20, 10}, 0.25, nan},
      {fnGEN_DISCRETE, {1, 3}, {5, 7}, 0.2499, 5},
      {fnGEN_DISCRETE, {1, 3}, {5, 7}, 0.25, 7},
      {fnGEN_DISCRETE, {3, 1}, {7, 5}, 0.2499, 5},  // values taken in rising order
  };
  UncertaintyContext u;
  u.prepareUniforms(10);
  for (const Case& c : cases) {
    u.singleTrial(4);
    // Set by hand because these parameters are arrays, while drawAt is given plain numbers.
    u.registry().uniformTrials[1][4] = c.u;
    std::vector<Value>& args = u.arguments(2);
    rowOfNumbers(args[0], c.first);
    rowOfNumbers(args[1], c.values);
    const Value& x = *c.entry(nullptr, 1, 2, args.data(), &u.context);
    ASSERT_EQ(x.kind, kind::number) << c.u;
    // NaN equals nothing, itself included, so it needs a check of its own.
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(x.number));
    else
      EXPECT_NEAR(x.number, c.expected, 1e-6) << c.u;
  }
  std::vector<Value>& args = u.arguments(2);
  rowOfNumbers(args[0], {1, 3});
  // Three values against two weights.
  rowOfNumbers(args[1], {5, 7, 9});
  EXPECT_EQ(errorOfGeneratorValue(*fnGEN_DISCRETE(nullptr, 1, 2, args.data(), &u.context)),
            errorvalue::na);
}

TEST(GeneratorFunctionsTest, RegistrationRecordsTheKindAndLeavesTheCell) {
  UncertaintyContext u;
  // Copied before the pass, to compare with what the record holds afterwards.
  const CellRef cell = u.variable(1).cell;
  u.registrationPass();
  const Value& x = u.run({fnGEN_NORMAL, {10, 2}});
  EXPECT_EQ(x.kind, kind::degreeMap);
  EXPECT_EQ(u.variable(1).distributionType, 36);
  EXPECT_EQ(u.variable(1).definingFamily, 2);
  EXPECT_EQ(u.variable(1).cell.row, cell.row);
  // Registers the same variable again, so the new type replaces the one recorded for the normal.
  const Value& unit = *fnGEN_UNIT_UNIFORM(nullptr, 1, &u.context);
  EXPECT_EQ(unit.kind, kind::degreeMap);
  EXPECT_EQ(u.variable(1).distributionType, 51);
}

TEST(GeneratorFunctionsTest, MultivariateDrawsGiveOneRowOrValueError) {
  UncertaintyContext u;
  std::vector<Value>& args = u.arguments(2);
  rowOfNumbers(args[0], {0, 0});
  // Builds an n x n matrix with ones on the diagonal and the same number everywhere else.
  const auto covariance = [&](std::int32_t n, double off) {
    ASSERT_TRUE(args[1].makeArray(n, n));
    for (std::int32_t r = 0; r < n; ++r)
      for (std::int32_t c = 0; c < n; ++c) args[1].array->at(r, c).setNumber(r == c ? 1 : off);
  };
  covariance(2, 0.5);
  u.simulate(50, 0);
  const Value& x = *fnGEN_MVNORMAL(nullptr, 1, &args[0], &args[1], &u.context);
  ASSERT_EQ(x.kind, kind::array);
  ASSERT_EQ(x.array->rows, 1);
  ASSERT_EQ(x.array->columns, 2);
  // The result has one column per variable, and the cell holds that variable's trials.
  EXPECT_EQ(x.array->at(0, 1).kind, kind::trialVector);
  const struct {
    std::int32_t n;
    double off;
  } refused[] = {{3, 0}, {2, 2}};  // another size; not positive definite
  // The first matrix is a valid identity but does not match the two means. The second has the
  // determinant 1 - 2 x 2 = -3, so it cannot be a covariance.
  for (const auto& r : refused) {
    covariance(r.n, r.off);
    EXPECT_EQ(errorOfGeneratorValue(*fnGEN_MVNORMAL(nullptr, 1, &args[0], &args[1], &u.context)),
              errorvalue::value);
    EXPECT_EQ(errorOfGeneratorValue(*fnGEN_MVLOGNORMAL(nullptr, 1, &args[0], &args[1], &u.context)),
              errorvalue::value);
  }
}

// Trial t + 1 takes element t of the array, row by row; past the last row
// #N/A; any other argument comes back as it is.
TEST(GeneratorFunctionsTest, SelectTrialElementPicksTheTrialsElementRowByRow) {
  UncertaintyContext u;
  u.prepareUniforms(10);
  Value table;
  ASSERT_TRUE(table.makeArray(2, 3));
  // The cell value shows its position: 12 is the third cell of the second row.
  for (std::int32_t r = 0; r < 2; ++r)
    for (std::int32_t c = 0; c < 3; ++c) table.array->at(r, c).setNumber(10 * r + c);
  const struct {
    std::int32_t trial;
    double element;
  } picks[] = {{0, 0}, {1, 0}, {3, 2}, {4, 10}, {6, 12}};
  // Trial 4 is the first to reach the second row, since the three columns serve trials 1 to 3.
  // Trial 0 gives the first element, just as trial 1 does.
  for (const auto& p : picks) {
    u.singleTrial(p.trial);
    const Value& x = *selectTrialElement(nullptr, &table, &u.context);
    ASSERT_EQ(x.kind, kind::number) << p.trial;
    EXPECT_EQ(x.number, p.element) << p.trial;
  }
  // The table has six elements and does not wrap, so trial 7 is the first without one.
  u.singleTrial(7);
  EXPECT_EQ(errorOfGeneratorValue(*selectTrialElement(nullptr, &table, &u.context)),
            errorvalue::na);
  Value plain;
  plain.setNumber(4.5);
  EXPECT_EQ(selectTrialElement(nullptr, &plain, &u.context)->number, 4.5);
}

}  // namespace
}  // namespace kelvo
