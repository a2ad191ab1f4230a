/*
 * Follows QorNormal from its argument checks to its result in a single trial and in a simulation,
 * with the properties and settings that change what comes back. The fixture turns plain numbers
 * into parameters and properties; the tests steer the call through the context and variable 1.
 * That variable also carries state from one call to the next: a fixed value, its use mode and the
 * kept distribution. Where uniform numbers are prepared, the exact result of a trial is known, and
 * with an offset of 7 trial j reads number 7 + j.
 */
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/NormalMath.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

using test::UncertaintyContext;

class NormalFunctionTest : public ::testing::Test {
 protected:
  // QorNormal(mean, stdev, properties...) for variable `index`.
  const Value& normal(double mean, double stdev, std::vector<std::vector<double>> properties = {},
                      std::int32_t index = 1) {
    std::vector<Value>& args = u.arguments(2 + properties.size());
    args[0].setNumber(mean);
    args[1].setNumber(stdev);
    for (std::size_t i = 0; i < properties.size(); ++i) {
      // The first number of a row is the property code and the rest are its values, so a row must
      // not be empty.
      const std::vector<double>& p = properties[i];
      UncertaintyContext::property(args[2 + i], static_cast<std::int32_t>(p[0]),
                                   std::vector<double>(p.begin() + 1, p.end()));
    }
    return *QorNormal(nullptr, index, static_cast<std::int32_t>(args.size()), args.data(),
                      &u.context);
  }

  UncertaintyContext u;
};

// Draws at a prepared uniform number against SciPy's norm.ppf(u, 10, 2)
// (and, truncated to the 5th to 95th percentiles, norm.ppf(0.05 + 0.9 u)).
TEST_F(NormalFunctionTest, DrawsAtPreparedUniformsMatchTheNormalQuantile) {
  struct Case {
    double u;
    bool truncated;
    double expected;
  };
  // Truncation to percentiles squeezes the uniform number before the quantile is taken: 0.0005
  // becomes 0.05 + 0.9 * 0.0005 = 0.05045. At 0.5 the cut is even on both sides and the result
  // stays 10.
  const Case cases[] = {
      {0.0005, false, 3.418946537016211}, {0.0235, false, 6.027399591741146},
      {0.1, false, 7.436896868910799},    {0.5, false, 10.0},
      {0.77, false, 11.477693698370427},  {0.9995, false, 16.581053462983853},
      {0.0005, true, 6.718987981079991},  {0.5, true, 10.0},
      {0.9995, true, 13.281012018920013},
  };
  u.prepareUniforms(10);
  u.singleTrial(4);
  for (const Case& c : cases) {
    // Trial 4 of variable 1 is the one singleTrial selected, so overwriting this number sets the
    // draw.
    u.registry().uniformTrials[1][4] = c.u;
    const Value& x =
        c.truncated ? normal(10, 2, {{property_code::truncate, 0.05, 0.95, 3}}) : normal(10, 2);
    ASSERT_EQ(x.kind, kind::number) << c.u;
    EXPECT_NEAR(x.number, c.expected, 1e-8) << c.u << " truncated " << c.truncated;
  }
}

TEST_F(NormalFunctionTest, TrialPassDrawsEachTrialAtItsPreparedUniform) {
  // 1000 trials after an offset of 7 need 1007 numbers; the last trial reads number 1007.
  u.prepareUniforms(1007);
  u.simulate(1000, 7);
  const Value& x = normal(10, 2);
  ASSERT_EQ(x.kind, kind::trialVector);
  const VectorValue& trials = UncertaintyContext::trials(x);
  ASSERT_EQ(trials.count, 1000);
  for (std::int32_t j : {1, 2, 500, 1000}) {
    const double uj = UncertaintyContext::preparedUniform(1, 7 + j, 1007);
    EXPECT_NEAR(trials.element(j), 10 + 2 * normalInvAcklam(uj), 1e-12) << j;
  }
  // A distribution of constant parameters is kept on the variable.
  ASSERT_TRUE(u.variable(1).keptDist);
  EXPECT_EQ(u.variable(1).keptDist->kind, 36);
}

TEST_F(NormalFunctionTest, IgnoringPreparedUniformsDrawsFromTheGenerator) {
  u.prepareUniforms(1007);
  u.simulate(1000, 7);
  u.context.ignorePreparedUniforms = true;
  const Value& x = normal(10, 2);
  ASSERT_EQ(x.kind, kind::trialVector);
  const VectorValue& trials = UncertaintyContext::trials(x);
  std::int32_t atPrepared = 0;
  for (std::int32_t j = 1; j <= 1000; ++j)
    if (std::fabs(trials.element(j) - (10 + 2 * normalInvAcklam(UncertaintyContext::preparedUniform(
                                                    1, 7 + j, 1007)))) < 1e-12)
      ++atPrepared;
  // Use of the prepared numbers would match in all 1000 trials; the bound leaves room for chance
  // matches.
  EXPECT_LT(atPrepared, 5);
}

TEST_F(NormalFunctionTest, LockedValueIsReturnedWithoutDrawingUnlessLocksAreIgnored) {
  u.simulate(10, 0);
  // A lock gives its own value, 3, as one number even though ten trials are asked for.
  const Value& locked = normal(0, 1, {{property_code::lock, 3}});
  EXPECT_EQ(locked.kind, kind::number);
  EXPECT_EQ(locked.number, 3);
  u.context.ignoreLocks = true;
  EXPECT_EQ(normal(0, 1, {{property_code::lock, 3}}).kind, kind::trialVector);
}

TEST_F(NormalFunctionTest, FirstDrawIsCapturedWhenTheFixedValueAsksForIt) {
  u.simulate(10, 0);
  // An infinite fixed value is the request to capture: the first draw takes its place and is
  // returned as one number, and the next call, finding the request gone, gives trials again.
  u.variable(1).fixedValue = PropertySet::kInf;
  const Value& first = normal(10, 2);
  ASSERT_EQ(first.kind, kind::number);
  EXPECT_EQ(u.variable(1).fixedValue, first.number);
  EXPECT_EQ(u.variable(1).useMode, 0);
  EXPECT_EQ(normal(10, 2).kind, kind::trialVector);

  u.variable(1).fixedValue = PropertySet::kInf;
  u.context.suppressFirstDrawCapture = true;
  EXPECT_EQ(normal(10, 2).kind, kind::trialVector);
}

TEST_F(NormalFunctionTest, TrialVectorParametersAndPropertiesAreReadPerTrial) {
  u.prepareUniforms(4);
  u.simulate(4, 0);
  std::vector<Value>& args = u.arguments(3);
  UncertaintyContext::trialVector(args[0], 4, [](std::int32_t j) { return 10.0 * j; });
  args[1].setNumber(1);
  ASSERT_TRUE(args[2].makeArray(1, 2));
  // The property is built by hand because its value is a trial vector, too. Trial 2 has mean 20
  // and shift 200, so it must be 110 * 2 = 220 plus the standard normal draw.
  args[2].array->at(0, 0).setInteger(property_code::shift);
  UncertaintyContext::trialVector(args[2].array->at(0, 1), 4,
                                  [](std::int32_t j) { return 100.0 * j; });
  const Value& x = *QorNormal(nullptr, 1, 3, args.data(), &u.context);
  ASSERT_EQ(x.kind, kind::trialVector);
  for (std::int32_t j = 1; j <= 4; ++j)
    EXPECT_NEAR(UncertaintyContext::trials(x).element(j),
                110.0 * j + normalInvAcklam(UncertaintyContext::preparedUniform(1, j, 4)), 1e-12);
  // A trial vector whose length is not the trial count is refused.
  UncertaintyContext::trialVector(args[0], 3, [](std::int32_t j) { return 1.0 * j; });
  const Value& refused = *QorNormal(nullptr, 1, 3, args.data(), &u.context);
  EXPECT_EQ(refused.kind, kind::error);
  EXPECT_EQ(errorValueFromNumber(refused.number), errorvalue::value);
}

TEST_F(NormalFunctionTest, ActiveEntryWithoutFixedValueGivesTheMeanOfTheTrials) {
  u.prepareUniforms(1007);
  u.simulate(1000, 7);
  u.context.formulaTable = std::make_unique<FormulaTable>(&u.context);
  auto* entry = new FormulaEntry;
  u.context.formulaTable->entryLists[0].append(entry);
  u.context.formulaTable->entries.push_back(entry);
  u.context.formulaTable->count = 1;
  // With tracking on and the entry at the current index active, the member gives the mean of its
  // trials in place of the trials.
  u.context.formulaTable->tracking = 1;
  u.context.formulaIndex = 0;
  entry->active = 1;
  double sum = 0;
  for (std::int32_t j = 1; j <= 1000; ++j)
    sum += 10 + 2 * normalInvAcklam(UncertaintyContext::preparedUniform(1, 7 + j, 1007));
  const Value& mean = normal(10, 2);
  ASSERT_EQ(mean.kind, kind::number);
  EXPECT_NEAR(mean.number, sum / 1000, 1e-12);
  // A variable with a fixed value keeps its trials.
  u.variable(1).fixedValue = 4;
  u.variable(1).useMode = 0;
  EXPECT_EQ(normal(10, 2).kind, kind::trialVector);
}

TEST_F(NormalFunctionTest, CensorClampsAndCrossedCensorClampsNothing) {
  u.prepareUniforms(3);
  u.simulate(3, 0);
  // A deviation of 100 makes draws outside [-1, 1] likely; censoring moves those to a bound and
  // does not draw again.
  const Value& clamped = normal(0, 100, {{property_code::censor, -1, 1, 1}});
  for (std::int32_t j = 1; j <= 3; ++j) {
    EXPECT_GE(UncertaintyContext::trials(clamped).element(j), -1);
    EXPECT_LE(UncertaintyContext::trials(clamped).element(j), 1);
  }
  // With the lower bound 5 above the upper bound 1 there is no range to clamp to, and the plain
  // draw comes through.
  const Value& crossed = normal(0, 100, {{property_code::censor, 5, 1, 1}});
  EXPECT_NEAR(UncertaintyContext::trials(crossed).element(1),
              100 * normalInvAcklam(UncertaintyContext::preparedUniform(1, 1, 3)), 1e-9);
}

TEST_F(NormalFunctionTest, ShiftedBoundsMoveWithTheShift) {
  u.prepareUniforms(2);
  u.singleTrial(1);
  // Truncation to [10, 11] stated for the shifted value, shift 10: the
  // unshifted draw lies in [0, 1].
  const Value& x =
      normal(0, 1, {{property_code::shift, 10}, {property_code::truncate, 10, 11, -1}});
  ASSERT_EQ(x.kind, kind::number);
  // QorUniform treats such bounds differently: with the same -1 its test keeps 2 and 20 for the
  // unshifted draw and expects 102 after a shift of 100.
  EXPECT_GE(x.number, 10);
  EXPECT_LE(x.number, 11);
}

TEST_F(NormalFunctionTest, VariableIndexZeroKeepsAndCapturesNothing) {
  u.simulate(5, 0);
  // Index 0 names no variable, so the trials are drawn but nothing is stored.
  EXPECT_EQ(normal(10, 2, {}, 0).kind, kind::trialVector);
  EXPECT_FALSE(u.variable(1).keptDist);
}

TEST_F(NormalFunctionTest, ParametersOutsideTheDomainGiveNaNAndKeepNoDistribution) {
  u.singleTrial(1);
  const Value& x = normal(0, -1);
  ASSERT_EQ(x.kind, kind::number);
  EXPECT_TRUE(std::isnan(x.number));
  EXPECT_FALSE(u.variable(1).keptDist);
}

TEST_F(NormalFunctionTest, ErrorsAndBadArguments) {
  u.singleTrial(1);
  // Too few arguments.
  std::vector<Value>& one = u.arguments(1);
  one[0].setNumber(5);
  const Value& few = *QorNormal(nullptr, 1, 1, one.data(), &u.context);
  EXPECT_EQ(errorValueFromNumber(few.number), errorvalue::na);
  EXPECT_EQ(u.context.errorCode, kErrorWrongArgumentCount);
  // An error parameter is passed on before a malformed property.
  std::vector<Value>& args = u.arguments(3);
  args[0].setError(errorvalue::div0);
  args[1].setNumber(1);
  args[2].setError(errorvalue::num);
  EXPECT_EQ(errorValueFromNumber(QorNormal(nullptr, 1, 3, args.data(), &u.context)->number),
            errorvalue::div0);
  // A text parameter, an error or a forged array among the properties.
  args[0].setString(L"a");
  args[2].setNumber(7);
  EXPECT_EQ(errorValueFromNumber(QorNormal(nullptr, 1, 3, args.data(), &u.context)->number),
            errorvalue::value);
  args[0].setNumber(0);
  // In the place of a property an error loses its own code: na comes back as value.
  args[2].setError(errorvalue::na);
  EXPECT_EQ(errorValueFromNumber(QorNormal(nullptr, 1, 3, args.data(), &u.context)->number),
            errorvalue::value);
  // A property code has to be a whole number that fits 32 bits; 1.5 fails the first and 1e12 the
  // second.
  for (const std::vector<double>& forged : {std::vector<double>{1.5}, std::vector<double>{1e12}}) {
    ASSERT_TRUE(args[2].makeArray(1, 2));
    args[2].array->at(0, 0).setNumber(forged[0]);  // no integer code
    EXPECT_EQ(errorValueFromNumber(QorNormal(nullptr, 1, 3, args.data(), &u.context)->number),
              errorvalue::value);
  }
  // Truncation takes two bounds and a third number that tells how they are stated, so two values
  // are one too few.
  UncertaintyContext::property(args[2], property_code::truncate, {1, 2});  // short
  EXPECT_EQ(errorValueFromNumber(QorNormal(nullptr, 1, 3, args.data(), &u.context)->number),
            errorvalue::value);
}

}  // namespace
}  // namespace kelvo
