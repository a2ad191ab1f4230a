#include "kelvomod/uncertainty/alt/AltEntries.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using AltEntryFn = UncertaintyContext::MemberEntry;

// An argument of an entry call: a number, a quantity name, a trial vector
// (its elements), a property [code, numbers...] or an error value.
struct Trials {
  std::vector<double> elements;
};
struct Property {
  std::vector<double> codeAndNumbers;
};
using AltArg = std::variant<double, std::wstring, Trials, Property, ErrorValueCode>;

Value* maxExtremeAlt(Value* r, std::int32_t i, std::int32_t n, Value* a, Context* c) {
  return QorExtremeAlt(r, false, i, n, a, c);
}
Value* minExtremeAlt(Value* r, std::int32_t i, std::int32_t n, Value* a, Context* c) {
  return QorExtremeAlt(r, true, i, n, a, c);
}

class AltEntryFrameTest : public ::testing::Test {
 protected:
  AltEntryFrameTest() { u.prepareUniforms(10); }

  const Value& call(AltEntryFn entry, const std::vector<AltArg>& arguments,
                    std::int32_t index = 1) {
    std::vector<Value>& args = u.arguments(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) fill(args[i], arguments[i]);
    return *entry(nullptr, index, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  static void fill(Value& v, const AltArg& a) {
    if (const double* x = std::get_if<double>(&a)) {
      v.setNumber(*x);
    } else if (const std::wstring* name = std::get_if<std::wstring>(&a)) {
      v.setString(*name);
    } else if (const Trials* t = std::get_if<Trials>(&a)) {
      UncertaintyContext::trialVector(v, static_cast<std::int32_t>(t->elements.size()),
                                      [&](std::int32_t j) { return t->elements[j - 1]; });
    } else if (const Property* p = std::get_if<Property>(&a)) {
      UncertaintyContext::property(
          v, static_cast<std::int32_t>(p->codeAndNumbers[0]),
          std::vector<double>(p->codeAndNumbers.begin() + 1, p->codeAndNumbers.end()));
    } else {
      v.setError(std::get<ErrorValueCode>(a));
    }
  }
  static ErrorValueCode errorOf(const Value& v) {
    EXPECT_EQ(v.kind, kind::error);
    return errorValueFromNumber(v.number);
  }
  // The call in the single evaluation of trial 4, at uniform number `at`.
  const Value& drawAt(AltEntryFn entry, const std::vector<AltArg>& arguments, double at) {
    u.singleTrial(4);
    u.registry().uniformTrials[1][4] = at;
    return call(entry, arguments);
  }
  const CDist* kept() { return u.variable(1).keptDist.get(); }

  UncertaintyContext u;
};

// For every family with a solver, two percentile pairs of a SciPy
// distribution (parameters in the family's class order): the distribution
// kept on the variable has the requested percentiles and the family's kind.
// SciPy forms: norm, lognorm(s, scale=e^m), cauchy, chi2 (one pair),
// norm(0, 1 / (h sqrt 2)) for the error function, expon, gumbel_r,
// gumbel_l, hypsecant(loc, 2 scale / pi), laplace, levy, logistic,
// pareto(shape, scale), lomax(shape, scale).
TEST_F(AltEntryFrameTest, KeptDistributionHasTheRequestedPercentiles) {
  struct Case {
    const char* what;
    AltEntryFn entry;
    double p1, x1, p2, x2;  // p2 NaN: one pair
    std::int32_t kind;
  };
  const double one = std::nan("");
  const Case cases[] = {
      {"normal", QorNormalAlt, 0.1, 10, 0.9, 30, 36},
      {"lognormal", QorLogNormalAlt, 0.05, 5, 0.95, 20, 30},
      {"cauchy", QorCauchyAlt, 0.25, -1, 0.75, 1, 7},
      {"chi-square", QorChiSquareAlt, 0.95, 14.067140449340169, one, 0, 8},
      {"erf", QorErfAlt, 0.8, 0.39674405429999654, one, 0, 15},
      {"exponential", QorExponentialAlt, 0.9, 5.756462732485115, one, 0, 17},
      {"max extreme", maxExtremeAlt, 0.2, 2.048230009345779, 0.7, 5.061860866317446, 32},
      {"min extreme", minExtremeAlt, 0.2, 0.00012002648096887114, 0.7, 3.371253517724731, 33},
      {"hyperbolic secant", QorHypSecantAlt, 0.2, -0.43134688631687546, 0.9, 3.3462367504526553,
       67},
      {"laplace", QorLaplaceAlt, 0.1, -2.8283137373023006, 0.8, 4.748872195622466, 26},
      {"levy", QorLevyAlt, 0.2, 2.2177491207554896, 0.7, 14.47056590598767, 71},
      {"logistic", QorLogisticAlt, 0.1, -2.0986122886681096, 0.95, 0.4722194895832197, 28},
      {"pareto", QorParetoAlt, 0.2, 3.4811916252095836, 0.6, 5.526047247960579, 37},
      {"pareto2", QorPareto2Alt, 0.3, 0.04291225212034372, 0.95, 0.5414187574601007, 38},
  };
  for (const Case& c : cases) {
    u.variable(1).keptDist.reset();
    u.singleTrial(1);
    const Value& x =
        std::isnan(c.p2) ? call(c.entry, {c.p1, c.x1}) : call(c.entry, {c.p1, c.x1, c.p2, c.x2});
    EXPECT_EQ(x.kind, kind::number) << c.what;
    ASSERT_TRUE(kept()) << c.what;
    EXPECT_EQ(kept()->kind, c.kind) << c.what;
    EXPECT_NEAR(kept()->inverseCdf(c.p1), c.x1, 1e-9 * (1 + std::fabs(c.x1))) << c.what;
    if (!std::isnan(c.p2)) {
      EXPECT_NEAR(kept()->inverseCdf(c.p2), c.x2, 1e-9 * (1 + std::fabs(c.x2))) << c.what;
    }
  }
}

// SciPy's norm.ppf(u, 20, 7.803041460723791) at the prepared numbers.
TEST_F(AltEntryFrameTest, DrawsAtPreparedUniformsFollowTheSolvedDistribution) {
  const double sd = 7.803041460723791;
  EXPECT_NEAR(drawAt(QorNormalAlt, {0.1, 10.0, 0.9, 30.0}, 0.1).number, 10, 1e-9);
  EXPECT_NEAR(drawAt(QorNormalAlt, {0.9, 30.0, std::wstring(L"mean"), 20.0}, 0.5).number, 20,
              1e-12);
  EXPECT_NEAR(
      drawAt(QorNormalAlt, {std::wstring(L"mu"), 20.0, std::wstring(L"sigma"), sd}, 0.9).number, 30,
      1e-9);
  // A shift property is read after the pairs.
  EXPECT_NEAR(
      drawAt(QorNormalAlt, {0.1, 10.0, 0.9, 30.0, Property{{property_code::shift, 100}}}, 0.9)
          .number,
      130, 1e-9);
}

// Families solved by root search: a draw at a percentile's probability
// gives back its value (values from SciPy and mpmath as in the solvers'
// tests).
TEST_F(AltEntryFrameTest, RootSearchFamiliesDrawAtTheirPercentiles) {
  const std::wstring shape1 = L"shape1";
  struct Case {
    const char* what;
    AltEntryFn entry;
    std::vector<AltArg> arguments;
    double at, expected;
  };
  const Case cases[] = {
      {"generalised beta",
       QorBetaGenAlt,
       {0.5, 3.0, shape1, 2.0, std::wstring(L"min"), 0.0, std::wstring(L"max"), 10.0},
       0.5,
       3},
      {"gamma", QorGammaAlt, {0.1, 2.0, 0.9, 10.0}, 0.9, 10},
      {"inverse Gaussian",
       QorInvNormalAlt,
       {0.1, 0.9714897003097609, 0.9, 3.3066769919419294},
       0.1,
       0.9714897003097609},
      {"log-logistic", QorLogLogisticAlt, {0.2, 0.5, 0.5, 1.0, 0.8, 2.0}, 0.8, 2},
      {"Pearson V", QorPearson5Alt, {0.5, 10.0, std::wstring(L"shape"), 1.0}, 0.5, 10},
      {"Pearson VI",
       QorPearson6Alt,
       {0.2, 1.347732291129926, 0.5, 3.1397108849540767, 0.8, 6.974716330774539},
       0.5,
       3.1397108849540767},
      {"Rayleigh", QorRayleighAlt, {0.3, 0.8446004309005916}, 0.3, 0.8446004309005916},
      {"uniform", QorUniformAlt, {0.25, 2.5, 0.75, 7.5}, 0.75, 7.5},
      {"Weibull", QorWeibullAlt, {0.5, std::log(2.0), 0.9, std::log(10.0)}, 0.9, std::log(10.0)},
  };
  for (const Case& c : cases) {
    const Value& v = drawAt(c.entry, c.arguments, c.at);
    ASSERT_EQ(v.kind, kind::number) << c.what;
    EXPECT_NEAR(v.number, c.expected, 1e-6 * c.expected) << c.what;
  }
  u.singleTrial(1);
  EXPECT_EQ(
      errorOf(call(QorUniformAlt, {std::wstring(L"lower"), 5.0, std::wstring(L"upper"), 5.0})),
      errorvalue::value);
  EXPECT_EQ(errorOf(call(QorGammaAlt, {0.5, 0.0, std::wstring(L"scale"), 2.0})), errorvalue::value);
}

TEST_F(AltEntryFrameTest, RefusedCallsGiveTheirErrorValues) {
  u.singleTrial(1);
  struct Case {
    const char* what;
    AltEntryFn entry;
    std::vector<AltArg> arguments;
    ErrorValueCode expected;
  };
  const Case cases[] = {
      {"probability 0.005", QorNormalAlt, {0.005, 1.0, 0.9, 3.0}, errorvalue::value},
      {"probability 0.995", QorNormalAlt, {0.1, 1.0, 0.995, 3.0}, errorvalue::value},
      {"NaN probability", QorNormalAlt, {std::nan(""), 1.0, 0.9, 3.0}, errorvalue::value},
      {"falling pairs", QorNormalAlt, {0.1, 30.0, 0.9, 10.0}, errorvalue::value},
      {"stdev 0",
       QorNormalAlt,
       {std::wstring(L"mean"), 1.0, std::wstring(L"stdev"), 0.0},
       errorvalue::value},
      {"capitalised name",
       QorNormalAlt,
       {std::wstring(L"Mean"), 1.0, std::wstring(L"stdev"), 2.0},
       errorvalue::value},
      {"text value", QorNormalAlt, {0.1, std::wstring(L"a"), 0.9, 3.0}, errorvalue::value},
      {"property as a pair",
       QorNormalAlt,
       {0.1, 1.0, Property{{property_code::shift, 1}}, 3.0},
       errorvalue::value},
      {"median at the mean",
       QorNormalAlt,
       {0.5, 100.0, std::wstring(L"mean"), 100.0},
       errorvalue::value},
      {"extreme W = 0",
       maxExtremeAlt,
       {0.36787944117144233, 4.0, std::wstring(L"mode"), 3.0},
       errorvalue::value},
      {"chi-square at a negative value", QorChiSquareAlt, {0.5, -1.0}, errorvalue::value},
      {"error among the pairs", QorNormalAlt, {0.1, errorvalue::div0, 0.9, 3.0}, errorvalue::div0},
      {"first error in argument order",
       QorNormalAlt,
       {0.1, errorvalue::na, errorvalue::div0, 3.0},
       errorvalue::na},
      {"malformed property",
       QorNormalAlt,
       {0.1, 1.0, 0.9, 3.0, Property{{property_code::lock, 1, 2}}},
       errorvalue::num},
      {"malformed property before an error",
       QorNormalAlt,
       {0.1, errorvalue::div0, 0.9, 3.0, Property{{property_code::lock, 1, 2}}},
       errorvalue::num},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(call(c.entry, c.arguments)), c.expected) << c.what;
  // The range ends are accepted.
  EXPECT_EQ(call(QorNormalAlt, {0.01, 1.0, 0.99, 3.0}).kind, kind::number);
}

TEST_F(AltEntryFrameTest, TooFewArgumentsNameTheEntry) {
  const struct {
    AltEntryFn entry;
    std::vector<AltArg> arguments;
    const wchar_t* name;
  } calls[] = {{QorNormalAlt, {0.1, 1.0, 0.9}, L"QorNormalAlt"},
               {QorFrechetAlt, {0.1, 1.0, 0.9}, L"QorFrechetAlt"},
               {minExtremeAlt, {0.1}, L"QorExtValueAlt"}};
  for (const auto& c : calls) {
    u.context.clearError(-1);
    u.context.errorDetail = std::make_unique<ErrorDetail>();
    EXPECT_EQ(errorOf(call(c.entry, c.arguments)), errorvalue::na);
    EXPECT_EQ(u.context.errorCode, kErrorWrongArgumentCount);
    ASSERT_TRUE(u.context.errorDetail);
    EXPECT_EQ(u.context.errorDetail->detail, c.name);
  }
}

TEST_F(AltEntryFrameTest, LockReturnsItsValueWhateverThePairs) {
  u.simulate(10, 0);
  const Value& locked =
      call(QorNormalAlt, {0.1, 30.0, 0.9, 10.0, Property{{property_code::lock, 5}}});
  ASSERT_EQ(locked.kind, kind::number);
  EXPECT_EQ(locked.number, 5);
  EXPECT_FALSE(kept());
  // Also for a family whose solver is still missing.
  EXPECT_EQ(call(QorGammaAlt, {0.1, 1.0, 0.9, 3.0, Property{{property_code::lock, 7}}}).number, 7);
}

TEST_F(AltEntryFrameTest, RegistrationRecordsTheEntrysTypeCode) {
  const struct {
    AltEntryFn entry;
    std::int32_t type;
  } cases[] = {{maxExtremeAlt, 32},
               {minExtremeAlt, 33},
               {QorNormalAlt, 36},
               {QorLogNormalAlt, 30},
               {QorGammaAlt, 18}};
  for (const auto& c : cases) {
    UncertaintyContext pass;
    pass.registrationPass();
    std::vector<Value>& args = pass.arguments(4);
    for (Value& v : args) v.setNumber(0.5);
    args[0].setString(L"mean");
    args[2].setString(L"stdev");
    const Value& r = *c.entry(nullptr, 1, 4, args.data(), &pass.context);
    EXPECT_EQ(r.kind, kind::degreeMap);
    EXPECT_EQ(pass.variable(1).distributionType, c.type);
  }
}

TEST_F(AltEntryFrameTest, TrialVectorPairsAreSolvedPerTrial) {
  u.simulate(4, 0);
  // Trial j: (0.1, 10 j) and the median 20 j, so the mean is 20 j and the
  // standard deviation 10 j / z(0.9).
  const Value& x = call(QorNormalAlt, {0.1, Trials{{10, 20, 30, 40}}, std::wstring(L"mean"),
                                       Trials{{20, 40, 60, 80}}});
  ASSERT_EQ(x.kind, kind::trialVector);
  // SciPy: norm.ppf(0.9) and norm.ppf at the prepared numbers 0.15, 0.25,
  // 0.35 and 0.45 of trials 1 to 4.
  const double z90 = 1.2815515655446004;
  const double z[] = {-1.0364333894937898, -0.6744897501960817, -0.38532046640756773,
                      -0.12566134685507402};
  for (std::int32_t j = 1; j <= 4; ++j)
    EXPECT_NEAR(UncertaintyContext::trials(x).element(j), 20.0 * j + 10.0 * j / z90 * z[j - 1],
                1e-9)
        << j;
  // The distribution kept on the variable is the first trial's.
  ASSERT_TRUE(kept());
  EXPECT_NEAR(kept()->mean(), 20, 1e-12);
  EXPECT_NEAR(kept()->inverseCdf(0.1), 10, 1e-9);
  // A trial vector of another length than the trials is refused.
  EXPECT_EQ(errorOf(call(QorNormalAlt, {0.1, Trials{{1, 2, 3}}, 0.9, 30.0})), errorvalue::value);
}

TEST_F(AltEntryFrameTest, FirstDrawBecomesTheBaseValue) {
  u.simulate(10, 0);
  u.variable(1).fixedValue = PropertySet::kInf;
  const Value& first = call(QorLogNormalAlt, {0.05, 5.0, 0.95, 20.0});
  ASSERT_EQ(first.kind, kind::number);
  EXPECT_EQ(u.variable(1).fixedValue, first.number);
  EXPECT_EQ(u.variable(1).useMode, 0);
  EXPECT_EQ(call(QorLogNormalAlt, {0.05, 5.0, 0.95, 20.0}).kind, kind::trialVector);
}

// A solved df lands a rounding error off the whole number it stands for;
// the draws take it as that number, where a df stated between whole
// numbers is truncated as the plain function does. mpmath: the 0.95
// quantiles of Student t with 5 and 4 degrees of freedom.
TEST_F(AltEntryFrameTest, StudentDrawsWithTheWholeDfItSolved) {
  const double t5 = 2.0150483733330242;
  const double t4 = 2.1318467863266503;
  const Property compound{{property_code::compound, 1, 0, HUGE_VAL}};
  struct Case {
    const char* what;
    std::vector<AltArg> arguments;
    double expected;
  };
  const Case cases[] = {
      {"solved df 5", {0.95, t5}, t5},
      {"stated df 5", {std::wstring(L"df"), 5.0}, t5},
      {"stated df 4.5", {std::wstring(L"df"), 4.5}, t4},
  };
  for (const Case& c : cases) {
    u.variable(1).keptDist.reset();
    const Value& v = drawAt(QorStudentAlt, c.arguments, 0.95);
    ASSERT_EQ(v.kind, kind::number) << c.what;
    EXPECT_NEAR(v.number, c.expected, 1e-9) << c.what;
  }
  // A compound sum takes the whole df too: from the same generator state
  // it is the plain function's sum with df 5, not with df 4.
  const auto sumOf = [&](AltEntryFn entry, std::vector<AltArg> arguments) {
    u.context.variateGenerator->reset(11, generator::mrg32k3a, 0, 100);
    return drawAt(entry, arguments, 0.95).number;
  };
  const double solved = sumOf(QorStudentAlt, {0.95, t5, compound});
  EXPECT_EQ(solved, sumOf(QorStudent, {5.0, compound}));
  EXPECT_NE(solved, sumOf(QorStudent, {4.0, compound}));
}

// QorUniformAlt draws on its solved interval [0, 10] intersected with the
// truncation (after its conversion to values) and moved by the shift.
TEST_F(AltEntryFrameTest, UniformDrawsOnItsIntervalWithinTheTruncation) {
  const double truncate = property_code::truncate;
  const double truncateP = property_code::truncateP;
  const double shift = property_code::shift;
  struct Case {
    const char* what;
    std::vector<AltArg> properties;
    double at, expected;
  };
  const Case cases[] = {
      {"no property", {}, 0.25, 2.5},
      {"truncated to [2, 20]", {Property{{truncate, 2, 20, 1}}}, 0.25, 4},
      {"truncated to [-5, 8]", {Property{{truncate, -5, 8, 1}}}, 0.5, 4},
      {"truncated and shifted",
       {Property{{truncate, 2, 20, 1}}, Property{{shift, 100}}},
       0.25,
       104},
      {"truncated at the 20th and 60th percentiles", {Property{{truncateP, 0.2, 0.6, 3}}}, 0.5, 4},
  };
  for (const Case& c : cases) {
    std::vector<AltArg> arguments{0.25, 2.5, 0.75, 7.5};
    arguments.insert(arguments.end(), c.properties.begin(), c.properties.end());
    const Value& v = drawAt(QorUniformAlt, arguments, c.at);
    ASSERT_EQ(v.kind, kind::number) << c.what;
    EXPECT_NEAR(v.number, c.expected, 1e-12) << c.what;
  }
}

// Without a prepared uniform number the draws take the variable's own
// generator stream.
TEST_F(AltEntryFrameTest, UniformDrawsFromTheVariablesStream) {
  UncertaintyContext two(2);
  two.simulate(3, 0);
  two.context.variateGenerator->reset(11, generator::mrg32k3a, 2, 100);
  CVariateGenerator reference;
  reference.reset(11, generator::mrg32k3a, 2, 100);
  std::vector<Value>& args = two.arguments(4);
  const double pairs[] = {0.25, 2.5, 0.75, 7.5};
  for (std::size_t i = 0; i < 4; ++i) args[i].setNumber(pairs[i]);
  const Value& x = *QorUniformAlt(nullptr, 2, 4, args.data(), &two.context);
  ASSERT_EQ(x.kind, kind::trialVector);
  for (std::int32_t j = 1; j <= 3; ++j)
    EXPECT_EQ(UncertaintyContext::trials(x).element(j), reference.drawUniform(0, 10, false, -1, 2))
        << j;
}

// The fits and searches of the PERT, triangular, Frechet and fatigue-life
// entries: draws at a uniform number u are the solved distribution's
// u-quantile. Expected values: the quantiles of the reference
// distributions, PERT (0, 3, 12) = beta(2, 4) on [0, 12], Frechet
// (0.5, 2, 3) and fatigue life (2, 3, 0.8) from SciPy (invweibull,
// fatiguelife), triangular (0, 5, 10) in closed form.
TEST_F(AltEntryFrameTest, FittedFamiliesDrawAtTheirPercentiles) {
  const std::wstring min = L"min";
  const std::wstring likely = L"likely";
  const std::wstring max = L"max";
  struct Case {
    const char* what;
    AltEntryFn entry;
    std::vector<AltArg> arguments;
    double at, expected, tolerance;
  };
  const Case cases[] = {
      {"PERT from the mean",
       QorPertAlt,
       {std::wstring(L"mean"), 4.0, min, 0.0, max, 12.0},
       0.9,
       7.006684495434348,
       1e-9},
      {"PERT from two percentiles",
       QorPertAlt,
       {0.1, 1.3468195025503027, 0.9, 7.006684495434348, min, 0.0},
       0.5,
       3.765722045468369,
       1e-6},
      {"triangular", QorTriangularAlt, {0.08, 2.0, 0.5, 5.0, 0.98, 9.0}, 0.32, 4, 1e-9},
      {"triangular from min and max",
       QorTriangularAlt,
       {min, 0.0, max, 10.0, 0.5, 5.0},
       0.82,
       7,
       1e-9},
      {"Frechet",
       QorFrechetAlt,
       {0.1, 2.0145772626618155, 0.5, 2.7598945526747802, 0.9, 4.734518486249393},
       0.5,
       2.7598945526747802,
       1e-4},
      {"fatigue life",
       QorFatigueLifeAlt,
       {0.2, 3.548714217064169, 0.6, 5.672764553371464, 0.95, 12.322785755752388},
       0.6,
       5.672764553371464,
       1e-4},
      // A likely value beside min and max draws min.
      {"PERT of one point", QorPertAlt, {min, 5.0, likely, 5.0, max, 5.0}, 0.3, 5, 0},
  };
  for (const Case& c : cases) {
    const Value& v = drawAt(c.entry, c.arguments, c.at);
    ASSERT_EQ(v.kind, kind::number) << c.what;
    EXPECT_NEAR(v.number, c.expected, c.tolerance * c.expected) << c.what;
  }
  // An unordered triple is solved, and every draw of it is NaN.
  const Value& unordered = drawAt(QorPertAlt, {min, 0.0, likely, 10.0, max, 5.0}, 0.5);
  EXPECT_TRUE(unordered.kind != kind::number || std::isnan(unordered.number));
  u.singleTrial(1);
  EXPECT_EQ(errorOf(call(QorTriangularAlt, {min, 5.0, likely, 3.0, 0.5, 4.0})), errorvalue::value);
  EXPECT_EQ(errorOf(call(QorFrechetAlt,
                         {0.5, 0.0, std::wstring(L"loc"), 0.0, std::wstring(L"shape"), 2.0})),
            errorvalue::value);
  EXPECT_EQ(errorOf(call(QorFatigueLifeAlt, {0.5, 3.0, 0.9, 5.0, std::wstring(L"scale"), -1.0})),
            errorvalue::value);
}

}  // namespace
}  // namespace kelvo
