/*
 * Checks the continuous Qor members as one family: their draws, the shapes they derive, the
 * distribution they keep and the order in which they refuse arguments. A call lists an entry, its
 * parameters and its properties; the fixture hands it to an UncertaintyContext, which holds
 * variable 1, the prepared uniform numbers and the kind of pass. Draws at a chosen number are
 * compared with known quantiles or with another member. After a draw, the distribution kept on
 * variable 1 shows the parameters it was built with, and after a registration pass the variable
 * shows its type.
 */
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using Call = UncertaintyContext::MemberCall;
using Entry = UncertaintyContext::MemberEntry;

class ContinuousMembersTest : public ::testing::Test {
 protected:
  // Tests that look up a trial's number with preparedUniform pass the same 10; both must change
  // together.
  ContinuousMembersTest() { u.prepareUniforms(10); }

  const Value& draw(const Call& call, double at) { return u.drawAt(call, at); }
  const Value& run(const Call& call) { return u.run(call); }
  // Parameter i of the distribution kept on variable 1 (NaN: none kept).
  double keptParameter(std::size_t i) {
    // NaN equals nothing, so a check on a parameter fails when no distribution was kept. The
    // buffer below has room for 16 parameters, and i must stay below that.
    if (!u.variable(1).keptDist) return std::nan("");
    std::array<double, 16> p{};
    u.variable(1).keptDist->getParams(p.data());
    return p[i];
  }
  double number(const Call& call, double at) {
    const Value& x = draw(call, at);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(x.kind, kind::number);
    return x.number;
  }

  UncertaintyContext u;
};

// QorExtremeValue takes an extra flag and so doesn't fit the entry type of the tables. These two
// wrappers fix it: false gives the distribution of the largest value, true that of the smallest.
Value* maxExtreme(Value* r, std::int32_t i, std::int32_t n, Value* a, Context* c) {
  return QorExtremeValue(r, false, i, n, a, c);
}
Value* minExtreme(Value* r, std::int32_t i, std::int32_t n, Value* a, Context* c) {
  return QorExtremeValue(r, true, i, n, a, c);
}

// Draws at the prepared uniform numbers 0.1, 0.5 and 0.9 against SciPy's
// quantile functions (scipy.stats, the member's parameters in SciPy's
// form: gamma(2, scale=3), t(2) for a df of 2.7, pert as beta(1.8, 4.2)
// on [0, 10], ...).
TEST_F(ContinuousMembersTest, DrawsAtPreparedUniformsMatchSciPyQuantiles) {
  struct Case {
    const char* name;
    Call call;
    double q10, q50, q90;
  };
  // The medians show the parameter forms. QorExponential takes the mean: 4 * ln 2 = 2.7726.
  // QorLogNormal takes the mean and deviation of the value itself, 10 / sqrt(1 + 0.2 * 0.2) =
  // 9.8058, while QorLogNorm2 takes those of its logarithm, e to the power 1 = 2.7183.
  const Case cases[] = {
      {"gamma", {QorGamma, {2, 3}}, 1.595434825168836, 5.035040970049984, 11.669160509602287},
      {"expon", {QorExponential, {4}}, 0.42144206263130524, 2.772588722239781, 9.210340371976184},
      {"weibull",
       {QorWeibull, {1.5, 2}},
       0.4461510512738342,
       1.5664395375493025,
       3.487443027192823},
      {"lognormal",
       {QorLogNormal, {10, 2}},
       7.607795493336782,
       9.805806756909197,
       12.638857897542268},
      {"lognorm2",
       {QorLogNorm2, {1, 0.5}},
       1.432217893498685,
       2.718281828459045,
       5.159170355622591},
      {"beta", {QorBeta, {2, 5}}, 0.09259525891312873, 0.26444998329566005, 0.5103163065514917},
      {"betagen",
       {QorBetaGen, {2, 5, 1, 11}},
       1.9259525891312872,
       3.6444998329566003,
       6.103163065514917},
      {"chisquare 3.5 draws df 3",
       {QorChiSquare, {3.5}},
       0.5843743741551835,
       2.3659738843753377,
       6.251388631170325},
      {"student 2.7 draws df 2", {QorStudent, {2.7}}, -1.88561808316415, 0, 1.8856180831641507},
      {"cauchy", {QorCauchy, {1, 2}}, -5.155367074350505, 1, 7.155367074350505},
      {"laplace", {QorLaplace, {1, 2}}, -2.2188758248682006, 1, 4.218875824868201},
      {"logistic", {QorLogistic, {1, 2}}, -3.3944491546724382, 1, 5.394449154672439},
      {"gumbel_r",
       {maxExtreme, {1, 2}},
       -0.6680648904959114,
       1.7330258411633288,
       5.500734654624891},
      {"gumbel_l",
       {minExtreme, {1, 2}},
       -3.5007346546248908,
       0.2669741588366712,
       2.668064890495912},
      {"rayleigh", {QorRayleigh, {2}}, 0.9180872100528416, 2.3548200450309493, 4.291932052578694},
      {"triang",
       {QorTriangular, {0, 2, 10}},
       1.4142135623730954,
       3.675444679663241,
       7.17157287525381},
      {"pert", {QorPert, {0, 2, 10}}, 0.8990213045924167, 2.7667225939251887, 5.45334050433582},
      {"betasubj",
       {QorBetaSubj, {0, 2, 4, 10}},
       0.8694703191779098,
       3.753842113044925,
       7.54725912169822},
      {"f", {QorFDist, {3, 7}}, 0.18989043672042047, 0.8709442531872845, 3.074071993909001},
      {"pareto", {QorPareto, {3, 2}}, 2.0714883373025725, 2.5198420997897464, 4.308869380063768},
      {"lomax", {QorPareto2, {2, 3}}, 0.07148833730257259, 0.5198420997897463, 2.3088693800637676},
      {"invgauss",
       {QorInvNormal, {2, 3}},
       0.6104113993428311,
       1.512250663605367,
       3.984738795776085},
      {"erlang", {QorErlang, {3, 2}}, 2.2041306564986427, 5.348120627447118, 10.644640675668422},
      {"invgamma",
       {QorPearson5, {3, 2}},
       0.37577595354094223,
       0.7479262863802246,
       1.814774450056502},
      {"betaprime",
       {QorPearson6, {2, 3, 1.5}},
       0.24939214948905092,
       0.941913265486223,
       3.1807628650583197},
      {"levy", {QorLevy, {1, 2}}, 1.7392230189363898, 5.396218676635465, 127.65623535403351},
      {"reciprocal",
       {QorReciprocal, {1, 10}},
       1.258925411794167,
       3.162277660168379,
       7.943282347242816},
      {"fisk", {QorLogLogistic, {0, 2, 3}}, 0.9614997135382723, 2, 4.160167646103807},
      {"invweibull",
       {QorFrechet, {0, 2, 3}},
       1.5145772626618155,
       2.2598945526747802,
       4.234518486249393},
      {"uniform", {QorUniform, {0, 10}}, 1, 5, 9},
  };
  for (const Case& c : cases) {
    const double expected[] = {c.q10, c.q50, c.q90};
    const double at[] = {0.1, 0.5, 0.9};
    // The tolerance grows with the expected value, and the added 1 keeps it above zero for a
    // median of 0 such as Student's.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(number(c.call, at[i]), expected[i], 1e-7 * (1 + std::fabs(expected[i])))
          << c.name << " at " << at[i];
  }
}

TEST_F(ContinuousMembersTest, UniformDrawsOnTheOverlapOfItsIntervalAndTheTruncation) {
  const double truncate = property_code::truncate;
  const double shift = property_code::shift;
  EXPECT_DOUBLE_EQ(number({QorUniform, {0, 10}}, 0.25), 2.5);
  // The overlap of [0, 10] and [2, 20] is [2, 10], so 0.25 gives 2 + 0.25 * 8 = 4. The last
  // number, 1, states the bounds for the value before a shift.
  EXPECT_DOUBLE_EQ(number({QorUniform, {0, 10}, {{truncate, 2, 20, 1}}}, 0.25), 4);
  for (double at : {0.0, 0.4, 1.0}) {
    const double x = number({QorUniform, {0, 10}, {{truncate, 2, 20, 1}, {shift, 100}}}, at);
    EXPECT_GE(x, 102);
    EXPECT_LE(x, 110);
  }
  // Bounds stated for the shifted value are not moved back by the shift.
  EXPECT_DOUBLE_EQ(number({QorUniform, {0, 10}, {{truncate, 2, 20, -1}, {shift, 100}}}, 0), 102);
  EXPECT_TRUE(std::isnan(number({QorUniform, {0, 10}, {{truncate, 20, 30, 1}}}, 0.5)));
}

// PERT weights the likely value by four: for 0, 2 and 10 the shapes are 1 + 4 * 2 / 10 = 1.8 and 1
// + 4 * 8 / 10 = 4.2, so a likely value that changes by trial changes both.
TEST_F(ContinuousMembersTest, PertAndBetaSubjDeriveTheirShapes) {
  // Likely outside [min, max]: NaN; a zero-width PERT gives its one value.
  EXPECT_TRUE(std::isnan(number({QorPert, {0, 12, 10}}, 0.5)));
  EXPECT_EQ(number({QorPert, {4, 4, 4}}, 0.5), 4);
  // A trial vector as the likely value recomputes the shapes per trial.
  u.simulate(2, 0);
  // Built by hand, as the parameter lists of a Call hold plain numbers and can't carry a trial
  // vector.
  std::vector<Value>& args = u.arguments(3);
  args[0].setNumber(0);
  UncertaintyContext::trialVector(args[1], 2, [](std::int32_t j) { return j == 1 ? 2.0 : 5.0; });
  args[2].setNumber(10);
  const Value& x = *QorPert(nullptr, 1, 3, args.data(), &u.context);
  ASSERT_EQ(x.kind, kind::trialVector);
  // Copied out now because the calls to number() below run the member again, and x just refers to
  // the earlier result.
  const double trial1 = UncertaintyContext::trials(x).element(1);
  const double trial2 = UncertaintyContext::trials(x).element(2);
  EXPECT_NEAR(trial1, number({QorPert, {0, 2, 10}}, UncertaintyContext::preparedUniform(1, 1, 10)),
              1e-12);
  EXPECT_NEAR(trial2, number({QorPert, {0, 5, 10}}, UncertaintyContext::preparedUniform(1, 2, 10)),
              1e-12);
}

TEST_F(ContinuousMembersTest, WholeDegreesOfFreedomAreDrawnWhileTheClassKeepsTheGivenOnes) {
  number({QorStudent, {2.7}}, 0.5);
  ASSERT_TRUE(u.variable(1).keptDist);
  EXPECT_EQ(u.variable(1).keptDist->kind, 47);
  // The fraction survives in the kept class although the draws below equal those for 2.
  EXPECT_DOUBLE_EQ(keptParameter(0), 2.7);
  EXPECT_DOUBLE_EQ(number({QorStudent, {2.7}}, 0.9), number({QorStudent, {2}}, 0.9));
  EXPECT_DOUBLE_EQ(number({QorChiSquare, {3.5}}, 0.3), number({QorChiSquare, {3}}, 0.3));
  // Degrees of freedom beyond 32 bits become -2147483648, which no draw
  // accepts.
  EXPECT_TRUE(std::isnan(number({QorStudent, {1e12}}, 0.5)));
  EXPECT_TRUE(std::isnan(number({QorChiSquare, {-5e9}}, 0.5)));
}

TEST_F(ContinuousMembersTest, MyersonTakesItsTotalTailFromANumberAboveZeroOnly) {
  const double shift = property_code::shift;
  const auto keptTail = [&](const Call& call) {
    // Dropped first, so that a call that keeps nothing reads as NaN and not as the tail of the
    // call before.
    u.variable(1).keptDist.reset();
    draw(call, 0.5);
    return keptParameter(3);
  };
  EXPECT_DOUBLE_EQ(keptTail({QorMyerson, {10, 20, 40}}), 0.5);
  EXPECT_DOUBLE_EQ(keptTail({QorMyerson, {10, 20, 40, 0.2}}), 0.2);
  // A fourth argument 0 is passed over: the properties start there.
  EXPECT_DOUBLE_EQ(keptTail({QorMyerson, {10, 20, 40, 0}, {{shift, 5}}}), 0.5);
  // The draw at 0.5 is the middle value, 20, plus the shift of 5, which shows that the property
  // after the 0 was still read.
  EXPECT_DOUBLE_EQ(number({QorMyerson, {10, 20, 40, 0}, {{shift, 5}}}, 0.5), 25);
  EXPECT_DOUBLE_EQ(number({QorMyerson, {10, 20, 40}, {{shift, 5}}}, 0.5), 25);
}

TEST_F(ContinuousMembersTest, NormalSkewIsAMyersonWithItsMedianBetweenLowAndHigh) {
  draw({QorNormalSkew, {0, 10, 0}}, 0.5);
  ASSERT_TRUE(u.variable(1).keptDist);
  // 34 is the Myerson kind. The registration pass records 53 for the same member, so kept kind and
  // registered type differ.
  EXPECT_EQ(u.variable(1).keptDist->kind, 34);
  EXPECT_DOUBLE_EQ(number({QorNormalSkew, {0, 10, 0}}, 0.5), 5);
  // The median starts from the middle of low and high and moves by the third argument times half
  // the width: 5 + 0.5 * 5 = 7.5. A third argument of 2 would put it at 15, beyond high, hence the
  // NaN below.
  EXPECT_DOUBLE_EQ(number({QorNormalSkew, {0, 10, 0.5}}, 0.5), 7.5);
  EXPECT_DOUBLE_EQ(number({QorNormalSkew, {0, 10, 0}}, 0.2),
                   number({QorMyerson, {0, 5, 10, 0.0026997961465112}}, 0.2));
  EXPECT_TRUE(std::isnan(number({QorNormalSkew, {0, 10, 2}}, 0.5)));
}

TEST_F(ContinuousMembersTest, RegistrationPassRecordsEachMembersKind) {
  struct Case {
    Call call;
    DistKind expected;
  };
  const Case cases[] = {
      {{maxExtreme, {0, 1}}, 32},        {{minExtreme, {0, 1}}, 33},
      {{QorNormalSkew, {0, 10, 0}}, 53}, {{QorMyerson, {10, 20, 40}}, 34},
      {{QorGamma, {2, 3}}, 18},          {{QorUniform, {0, 1}}, 50},
  };
  u.registrationPass();
  for (const Case& c : cases) {
    run(c.call);
    // The rows share variable 1 and neighbouring rows expect different types, so a type left by
    // the row before fails.
    EXPECT_EQ(u.variable(1).distributionType, c.expected);
  }
}

TEST_F(ContinuousMembersTest, ParameterChecksFollowEachMembersOrder) {
  u.singleTrial(1);
  std::vector<Value>& args = u.arguments(3);
  const auto call = [&](Entry entry) {
    return errorValueFromNumber(entry(nullptr, 1, 3, args.data(), &u.context)->number);
  };
  // An error parameter and a malformed property: QorNormal passes the
  // error on, the other members refuse the property first.
  args[0].setError(errorvalue::na);
  args[1].setNumber(1);
  args[2].setString(L"a");
  ASSERT_TRUE(args[2].makeArray(1, 2));
  // A shift needs a number; the text set as its value makes the property malformed.
  args[2].array->at(0, 0).setInteger(property_code::shift);
  args[2].array->at(0, 1).setString(L"a");
  EXPECT_EQ(call(QorNormal), errorvalue::na);
  EXPECT_EQ(call(QorBeta), errorvalue::value);
  // A text before an error: errors are looked for first, except by the
  // members that check parameter by parameter.
  args[0].setString(L"a");
  args[1].setError(errorvalue::na);
  args[2].setNumber(0);
  EXPECT_EQ(call(QorBeta), errorvalue::na);
  // These two stop at the text in the first parameter and do not get to the error in the second.
  EXPECT_EQ(call(QorNormalSkew), errorvalue::value);
  EXPECT_EQ(call(QorMyerson), errorvalue::value);
  // Too few arguments: error 18 with the member's name.
  const struct {
    Entry entry;
    // One fewer than the least the member accepts.
    std::int32_t argc;
    // The name given in the error detail, which can differ from the function's own:
    // QorExtremeValue reports QorExtValue.
    const wchar_t* name;
  } shortCalls[] = {{QorBetaGen, 3, L"QorBetaGen"},
                    {QorMyerson, 2, L"QorMyerson"},
                    {maxExtreme, 1, L"QorExtValue"},
                    {QorLogNorm2, 1, L"QorLognorm2"}};
  for (const auto& s : shortCalls) {
    // The code and detail of the round before are replaced, so the checks see just this call's
    // error.
    u.context.clearError(-1);
    u.context.errorDetail = std::make_unique<ErrorDetail>();
    args[0].setNumber(1);
    args[1].setNumber(1);
    EXPECT_EQ(errorValueFromNumber(s.entry(nullptr, 1, s.argc, args.data(), &u.context)->number),
              errorvalue::na);
    EXPECT_EQ(u.context.errorCode, kErrorWrongArgumentCount);
    ASSERT_TRUE(u.context.errorDetail);
    EXPECT_EQ(u.context.errorDetail->detail, s.name);
  }
}

}  // namespace
}  // namespace kelvo
