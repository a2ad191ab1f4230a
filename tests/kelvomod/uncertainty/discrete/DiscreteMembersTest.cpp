#include "kelvomod/uncertainty/discrete/DiscreteDistributionFunctions.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using CountCall = UncertaintyContext::MemberCall;

class DiscreteMembersTest : public ::testing::Test {
 protected:
  DiscreteMembersTest() { u.prepareUniforms(10); }

  // The number drawn for variable 1 in trial 4 at the prepared uniform `at`.
  double draw(const CountCall& call, double at) {
    const Value& x = u.drawAt(call, at);
    EXPECT_EQ(x.kind, kind::number);
    return x.number;
  }
  const Value& run(const CountCall& call) { return u.run(call); }
  // Kind and parameters of the distribution kept on variable 1 (kind 0:
  // none kept).
  std::pair<DistKind, std::array<double, 8>> kept() {
    std::array<double, 8> p{};
    if (!u.variable(1).keptDist) return {0, p};
    u.variable(1).keptDist->getParams(p.data());
    return {u.variable(1).keptDist->kind, p};
  }

  UncertaintyContext u;
};

// Draws at the prepared uniform numbers 0.1, 0.45 and 0.9 against SciPy's
// quantile functions: binom(10, 0.3), poisson(2), geom(0.3, loc=-1) (the
// failures before the first success), nbinom(2, 0.5), hypergeom(20, 7, 5),
// logser(0.5), bernoulli(0.3).
TEST_F(DiscreteMembersTest, DrawsAtPreparedUniformsMatchSciPyQuantiles) {
  struct Case {
    const char* name;
    CountCall call;
    std::array<double, 3> expected;
  };
  const Case cases[] = {
      {"binomial", {QorBinomial, {10, 0.3}}, {1, 3, 5}},
      {"poisson", {QorPoisson, {2}}, {0, 2, 4}},
      {"geometric", {QorGeometric, {0.3}}, {0, 1, 6}},
      {"negbinomial", {QorNegBinomial, {2, 0.5}}, {0, 1, 5}},
      {"hypergeo", {QorHyperGeo, {5, 7, 20}}, {1, 2, 3}},
      {"logarithmic", {QorLogarithmic, {0.5}}, {1, 1, 2}},
      {"bernoulli", {QorBernoulli, {0.3}}, {0, 0, 1}},
  };
  const double at[] = {0.1, 0.45, 0.9};
  for (const Case& c : cases)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(draw(c.call, at[i]), c.expected[i]) << c.name << at[i];
}

TEST_F(DiscreteMembersTest, BernoulliIsOneBinomialTrialAndKeepsItsOwnClass) {
  for (double at : {0.05, 0.69, 0.71, 0.99})
    EXPECT_EQ(draw({QorBernoulli, {0.3}}, at), draw({QorBinomial, {1, 0.3}}, at)) << at;
  u.variable(1).keptDist.reset();
  draw({QorBernoulli, {0.3}}, 0.5);
  EXPECT_EQ(kept().first, 1);
  u.registrationPass();
  run({QorBernoulli, {0.3}});
  EXPECT_EQ(u.variable(1).distributionType, 1);
}

TEST_F(DiscreteMembersTest, IntUniformDrawsOnTheTruncatedShiftedIntegers) {
  const double truncate = property_code::truncate;
  const double shift = property_code::shift;
  EXPECT_EQ(draw({QorIntUniform, {1, 6}}, 0.5), 4);
  EXPECT_EQ(draw({QorIntUniform, {1, 6}, {{truncate, 2, 4, 1}}}, 0.5), 3);
  EXPECT_EQ(draw({QorIntUniform, {1, 6}, {{truncate, 2, 4, 1}, {shift, 10}}}, 0.5), 13);
  // Bounds stated for the shifted value act as plain bounds.
  EXPECT_EQ(draw({QorIntUniform, {1, 6}, {{truncate, 2, 4, -1}, {shift, 10}}}, 0.5), 13);
  EXPECT_EQ(draw({QorIntUniform, {1.5, 6.5}}, 0), 2);
  EXPECT_EQ(draw({QorIntUniform, {1.5, 6.5}}, 1), 6);
  EXPECT_TRUE(std::isnan(draw({QorIntUniform, {1, 6}, {{truncate, 20, 30, 1}}}, 0.5)));
  // A single value is drawn, but no distribution is kept (lower < upper).
  u.variable(1).keptDist.reset();
  EXPECT_EQ(draw({QorIntUniform, {3, 3}}, 0.7), 3);
  EXPECT_EQ(kept().first, 0);
}

TEST_F(DiscreteMembersTest, CountsAreWholeNumbersForTheDrawsAndAsGivenOrTruncatedForTheClass) {
  // QorHyperGeo truncates for its class too; QorNegBinomial keeps suc.
  draw({QorHyperGeo, {5.9, 7, 20}}, 0.45);
  EXPECT_EQ(kept().first, 22);
  EXPECT_EQ(kept().second[0], 5);
  EXPECT_EQ(draw({QorHyperGeo, {5.9, 7, 20}}, 0.45), draw({QorHyperGeo, {5, 7, 20}}, 0.45));
  u.variable(1).keptDist.reset();
  draw({QorNegBinomial, {2.7, 0.5}}, 0.45);
  EXPECT_EQ(kept().first, 35);
  EXPECT_DOUBLE_EQ(kept().second[0], 2.7);
  for (double at : {0.1, 0.45, 0.9})
    EXPECT_EQ(draw({QorNegBinomial, {2.7, 0.5}}, at), draw({QorNegBinomial, {2, 0.5}}, at));
  // Counts that no draw accepts: NaN samples, no distribution kept.
  const CountCall refused[] = {{QorHyperGeo, {25, 7, 20}},    {QorHyperGeo, {1e12, 7, 20}},
                               {QorHyperGeo, {5, -1e12, 20}}, {QorNegBinomial, {0.5, 0.5}},
                               {QorBinomial, {10, 1.5}},      {QorGeometric, {1}},
                               {QorLogarithmic, {0}}};
  for (const CountCall& c : refused) {
    u.variable(1).keptDist.reset();
    EXPECT_TRUE(std::isnan(draw(c, 0.5))) << c.parameters[0];
    EXPECT_EQ(kept().first, 0) << c.parameters[0];
  }
  // Successes beyond 32 bits: the class keeps them, the draw refuses them.
  EXPECT_TRUE(std::isnan(draw({QorNegBinomial, {1e12, 0.5}}, 0.5)));
  // A mean of 0 keeps no Poisson, but draws.
  u.variable(1).keptDist.reset();
  EXPECT_EQ(draw({QorPoisson, {0}}, 0.9), 0);
  EXPECT_EQ(kept().first, 0);
}

TEST_F(DiscreteMembersTest, TrialVectorCountsTruncatePerTrialAndKeepNoDistribution) {
  u.simulate(3, 0);
  std::vector<Value>& args = u.arguments(3);
  args[0].setNumber(5);
  UncertaintyContext::trialVector(args[1], 3, [](std::int32_t j) { return j + 0.8; });
  args[2].setNumber(20);
  const Value& x = *QorHyperGeo(nullptr, 1, 3, args.data(), &u.context);
  ASSERT_EQ(x.kind, kind::trialVector);
  EXPECT_EQ(kept().first, 0);
  const std::array<double, 3> trials = {UncertaintyContext::trials(x).element(1),
                                        UncertaintyContext::trials(x).element(2),
                                        UncertaintyContext::trials(x).element(3)};
  for (std::int32_t j = 1; j <= 3; ++j)
    EXPECT_EQ(trials[j - 1], draw({QorHyperGeo, {5, static_cast<double>(j), 20}},
                                  UncertaintyContext::preparedUniform(1, j, 10)))
        << j;
}

TEST_F(DiscreteMembersTest, ExactCompoundSumOfAPlainCount) {
  // With a plain count, no bound and no limit, the Poisson sum of 3 draws
  // is one Poisson draw with 3 times the mean.
  u.variable(1).compoundCountIsPlain = true;
  const double compound = property_code::compound;
  for (double at : {0.1, 0.45, 0.9})
    EXPECT_EQ(draw({QorPoisson, {2}, {{compound, 3, 0, HUGE_VAL}}}, at),
              draw({QorPoisson, {6}}, at))
        << at;
}

TEST_F(DiscreteMembersTest, ParameterChecksLookForErrorsFirstExceptHyperGeo) {
  u.singleTrial(1);
  std::vector<Value>& args = u.arguments(3);
  args[0].setString(L"a");
  args[1].setError(errorvalue::na);
  args[2].setNumber(20);
  EXPECT_EQ(errorValueFromNumber(QorBinomial(nullptr, 1, 2, args.data(), &u.context)->number),
            errorvalue::na);
  EXPECT_EQ(errorValueFromNumber(QorHyperGeo(nullptr, 1, 3, args.data(), &u.context)->number),
            errorvalue::value);
  // An error parameter and a malformed property: the property wins.
  args[0].setError(errorvalue::div0);
  args[1].setNumber(0.5);
  ASSERT_TRUE(args[2].makeArray(1, 2));
  args[2].array->at(0, 0).setInteger(property_code::shift);
  args[2].array->at(0, 1).setString(L"a");
  EXPECT_EQ(errorValueFromNumber(QorBinomial(nullptr, 1, 3, args.data(), &u.context)->number),
            errorvalue::value);
  // Too few arguments.
  u.context.errorDetail = std::make_unique<ErrorDetail>();
  EXPECT_EQ(errorValueFromNumber(QorHyperGeo(nullptr, 1, 2, args.data(), &u.context)->number),
            errorvalue::na);
  EXPECT_EQ(u.context.errorCode, kErrorWrongArgumentCount);
  EXPECT_EQ(u.context.errorDetail->detail, L"QorHyperGeo");
}

}  // namespace
}  // namespace kelvo
