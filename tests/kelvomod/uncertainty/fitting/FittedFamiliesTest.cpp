// QorFit and QorMomentFit evaluated as the family that they fit.
#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/distributions/fit/DataFitCache.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/fitting/FittingFunctions.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/simulation/SimulationFunctions.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;

// Eight values drawn from a normal distribution of mean 50 and standard
// deviation 5 (SciPy, seed 68): too few for the metalogs to win, the
// fitter takes a shifted Weibull.
const std::vector<double> kFewNormalValues = {59.3377, 54.3110, 53.5524, 50.0719,
                                              56.6080, 54.0352, 50.2015, 51.6138};

ErrorValueCode errorOfFittedValue(const Value& v) {
  return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
}

class FittedFamiliesTest : public ::testing::Test {
 protected:
  FittedFamiliesTest() : u(3) { u.prepareUniforms(10); }

  // The entry for the variable in the single evaluation of trial 4, whose
  // prepared uniform number is at.
  const Value& drawFitted(UncertaintyContext::MemberEntry entry, std::int32_t variable,
                          std::vector<Value>& args, double at) {
    u.singleTrial(4);
    u.registry().uniformTrials[variable][4] = at;
    return *entry(nullptr, variable, static_cast<std::int32_t>(args.size()), args.data(),
                  &u.context);
  }
  // A column of the numbers.
  static void column(Value& v, const std::vector<double>& numbers) {
    ASSERT_TRUE(v.makeArray(static_cast<std::int32_t>(numbers.size()), 1));
    for (std::size_t i = 0; i < numbers.size(); ++i)
      v.array->at(static_cast<std::int32_t>(i), 0).setNumber(numbers[i]);
  }
  const CDist* fittedOf(std::int32_t variable) {
    return u.variable(variable).fitState ? u.variable(variable).fitState->best() : nullptr;
  }

  UncertaintyContext u;
};

// Data at the logistic's quantiles: the winning two-term metalog is that
// logistic, x = 5 + 2 ln(p / (1 - p)).
TEST_F(FittedFamiliesTest, FitOfLogisticDataDrawsTheLogistic) {
  std::vector<double> data;
  for (int i = 1; i <= 50; ++i) {
    const double q = (i - 0.5) / 50;
    data.push_back(5 + 2 * std::log(q / (1 - q)));
  }
  std::vector<Value>& args = u.arguments(1);
  column(args[0], data);
  for (double p : {0.025, 0.3, 0.5, 0.975})
    EXPECT_NEAR(drawFitted(QorFit, 1, args, p).number, 5 + 2 * std::log(p / (1 - p)), 1e-6) << p;
  ASSERT_NE(fittedOf(1), nullptr);
  EXPECT_EQ(fittedOf(1)->kind, dist_kind::metalog);
}

TEST_F(FittedFamiliesTest, FitOfUniformDataDrawsTheUniform) {
  std::vector<double> data;
  for (int i = 1; i <= 40; ++i) data.push_back(10 + 20 * (i - 0.5) / 40);
  std::vector<Value>& args = u.arguments(1);
  column(args[0], data);
  for (double p : {0.1, 0.5, 0.975})
    EXPECT_NEAR(drawFitted(QorFit, 1, args, p).number, 10 + 20 * p, 1e-9) << p;
}

// A shifted family: the fitted shift becomes a shift property, or is added
// to the caller's. Weibull quantile: shift + scale (-ln(1 - p))^(1 / shape).
TEST_F(FittedFamiliesTest, FittedShiftJoinsTheShiftProperty) {
  std::vector<Value>& args = u.arguments(2);
  column(args[0], kFewNormalValues);
  UncertaintyContext::property(args[1], property_code::shift, {5});
  std::vector<Value> unshifted(1);
  unshifted[0].setContext(&u.context);
  column(unshifted[0], kFewNormalValues);
  const double p = 0.975;
  const double plain = drawFitted(QorFit, 1, unshifted, p).number;
  const CDist* fitted = fittedOf(1);
  ASSERT_NE(fitted, nullptr);
  ASSERT_EQ(fitted->kind, dist_kind::weibull);
  ASSERT_NE(fitted->shift, 0);
  double parameters[2];
  fitted->getParams(parameters);
  const double weibull =
      fitted->shift + parameters[1] * std::pow(-std::log(1 - p), 1 / parameters[0]);
  EXPECT_NEAR(plain, weibull, 1e-9);
  EXPECT_NEAR(drawFitted(QorFit, 2, args, p).number, weibull + 5, 1e-9);
  // The caller's shift property is left as it was given.
  EXPECT_EQ(args[1].array->at(0, 1).number, 5);
}

TEST_F(FittedFamiliesTest, FitIsKeptUntilTheDataChange) {
  std::vector<Value>& args = u.arguments(1);
  column(args[0], kFewNormalValues);
  drawFitted(QorFit, 1, args, 0.5);
  const CDist* first = fittedOf(1);
  ASSERT_NE(first, nullptr);
  drawFitted(QorFit, 1, args, 0.7);
  EXPECT_EQ(fittedOf(1), first);
  args[0].array->at(3, 0).setNumber(70);
  drawFitted(QorFit, 1, args, 0.7);
  ASSERT_NE(fittedOf(1), nullptr);
  EXPECT_NE(fittedOf(1), first);
}

TEST_F(FittedFamiliesTest, DistributionInformationReadsTheFit) {
  std::vector<Value>& args = u.arguments(1);
  column(args[0], kFewNormalValues);
  drawFitted(QorFit, 1, args, 0.5);
  u.variable(1).keptDist.reset();
  u.variable(1).name = L"fitted";
  std::vector<Value>& info = u.arguments(2);
  info[0].setString(L"fitted");
  info[1].setNumber(0);
  EXPECT_EQ(QorDistInfo(nullptr, 2, info.data(), &u.context)->text, L"Weibull distribution");
  u.variable(1).fitState.reset();
  EXPECT_EQ(errorOfFittedValue(*QorDistInfo(nullptr, 2, info.data(), &u.context)), errorvalue::na);
}

TEST_F(FittedFamiliesTest, FitRefusals) {
  std::vector<Value>& args = u.arguments(1);
  args[0].setNumber(5);
  EXPECT_EQ(errorOfFittedValue(drawFitted(QorFit, 1, args, 0.5)), errorvalue::na);
  column(args[0], {1, 1, 1});  // no spread
  EXPECT_EQ(errorOfFittedValue(drawFitted(QorFit, 1, args, 0.5)), errorvalue::na);
  column(args[0], kFewNormalValues);
  EXPECT_EQ(errorOfFittedValue(*QorFit(nullptr, 7, 1, args.data(), &u.context)), errorvalue::na);
  args[0].array->at(2, 0).makeError(errorvalue::div0);
  EXPECT_EQ(errorOfFittedValue(drawFitted(QorFit, 1, args, 0.5)), errorvalue::div0);
  args[0].setString(L"1,2,3");
  EXPECT_EQ(errorOfFittedValue(drawFitted(QorFit, 1, args, 0.5)), errorvalue::value);
}

// Moments of a normal (skewness 0, kurtosis 3, each within 0.1) give the
// normal; those of a log-normal of mean 10 and standard deviation 2
// (skewness 0.608, kurtosis 3.66439) that log-normal. Quantiles from SciPy.
TEST_F(FittedFamiliesTest, MomentFitDrawsTheNormalOrTheLogNormal) {
  struct Case {
    std::vector<double> moments;
    double p;
    double expected;
  };
  const Case cases[] = {
      {{10, 2, 0, 3}, 0.975, 13.919927969080108},
      {{10, 2, 0, 3}, 0.1, 7.436896868910799},
      {{10, 2, 0.05, 3.05}, 0.975, 13.919927969080108},
      {{10, 2, 0.608, 3.6643865600000005}, 0.975, 14.45630015882446},
      {{10, 2, 0.608, 3.6643865600000005}, 0.1, 7.607795493336782},
      {{10, 2, 0, 3}, 0.1, 7.436896868910799},  // refits when the moments change back
  };
  for (const Case& c : cases) {
    std::vector<Value>& args = u.arguments(4);
    for (std::size_t i = 0; i < 4; ++i) args[i].setNumber(c.moments[i]);
    EXPECT_NEAR(drawFitted(QorMomentFit, 1, args, c.p).number, c.expected, 1e-9)
        << c.moments[2] << " " << c.p;
  }
}

TEST_F(FittedFamiliesTest, MomentFitHandsOnItsProperties) {
  std::vector<Value>& args = u.arguments(5);
  for (std::size_t i = 0; i < 4; ++i) args[i].setNumber(std::vector<double>{10, 2, 0, 3}[i]);
  UncertaintyContext::property(args[4], property_code::truncate, {5, 15});
  const double fitted = drawFitted(QorMomentFit, 1, args, 0.999).number;
  std::vector<Value> normal(3);
  for (Value& v : normal) v.setContext(&u.context);
  normal[0].setNumber(10);
  normal[1].setNumber(2);
  UncertaintyContext::property(normal[2], property_code::truncate, {5, 15});
  EXPECT_EQ(fitted, drawFitted(QorNormal, 2, normal, 0.999).number);
  EXPECT_LE(fitted, 15);
}

TEST_F(FittedFamiliesTest, MomentsThatFitNeitherFormRecordTheirError) {
  const std::vector<double> refused[] = {
      {10, 2, 0, 4},          // the log-normal's skewness is not 0
      {10, 2, 2, 4},          // kurtosis - skewness^2 below 1
      {10, 0, 0, 3},          // no spread
      {-10, 2, 0.608, 3.66},  // a log-normal needs a positive mean
      {10, 2, 0, 0.5},        // kurtosis not above 1
  };
  for (const std::vector<double>& moments : refused) {
    std::vector<Value>& args = u.arguments(4);
    for (std::size_t i = 0; i < 4; ++i) args[i].setNumber(moments[i]);
    u.context.clearError(-1);
    EXPECT_EQ(errorOfFittedValue(drawFitted(QorMomentFit, 1, args, 0.5)), errorvalue::na)
        << moments[0] << " " << moments[2] << " " << moments[3];
    EXPECT_EQ(u.context.errorCode, kErrorMomentFit);
  }
}

}  // namespace
}  // namespace kelvo
