/*
 * Checks the process capability functions on one small sample against reference numbers, then
 * their refusals, and finally QorSixSigma, which packs parameters into a property row. Most calls
 * go through over(), which puts the same five numbers in the first argument and the limits, shift
 * or target behind it. Tests that need other data or a wrong type in one place build the argument
 * vector themselves.
 */
#include "kelvomod/uncertainty/sixsigma/SixSigmaFunctions.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using SixSigmaFn = Value* (*)(Value*, std::int32_t, Value*, Context*);

class SixSigmaFunctionsTest : public ::testing::Test {
 protected:
  // The function over the numbers 8, 9, 10, 11, 12 (one row) and the
  // parameters.
  const Value& over(SixSigmaFn f, const std::vector<double>& parameters) {
    // One argument more than the parameters, since the data row takes the first place and each
    // parameter moves up by one.
    std::vector<Value>& args = u.arguments(parameters.size() + 1);
    EXPECT_TRUE(args[0].makeArray(1, 5));
    // 8 to 12 have the mean 10 and the sample deviation sqrt(2.5) = 1.5811, from which the
    // expected values below follow.
    for (std::int32_t i = 0; i < 5; ++i) args[0].array->at(0, i).setNumber(8 + i);
    for (std::size_t i = 0; i < parameters.size(); ++i) args[i + 1].setNumber(parameters[i]);
    return *f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  static ErrorValueCode errorOf(const Value& v) {
    return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
  }

  UncertaintyContext u;
};

// References from SciPy (norm.cdf, norm.ppf) and NumPy (std with ddof 1)
// over the same numbers: LSL 6, USL 14, shift 0.5, target 9, 2 sigmas.
TEST_F(SixSigmaFunctionsTest, MeasuresMatchTheirClosedForms) {
  struct Case {
    SixSigmaFn f;
    std::vector<double> parameters;
    double expected;
  };
  // Cp is (14 - 6) / (6 * 1.5811) = 0.8433. The mean lies midway between the limits, so the
  // one-sided indices equal it and K is 0. Cpm adds the squared distance to the target: 8 / (6 *
  // sqrt(2.5 + 1)) = 0.7127. The shift moves the process towards the upper limit: its distance
  // drops from 2.53 to 2.03 deviations while the lower one grows to 3.03, hence the unequal defect
  // rates.
  const Case cases[] = {
      {QorSigmaCP, {6, 14}, 0.8432740427115678},
      {QorSigmaCPK, {6, 14}, 0.8432740427115678},
      {QorSigmaCPKLower, {6}, 0.8432740427115678},
      {QorSigmaCPKUpper, {14}, 0.8432740427115678},
      {QorSigmaCPM, {6, 14, 9}, 0.7126966450997984},
      {QorSigmaDefectPPM, {6, 14}, 11412.036386001744},
      {QorSigmaDefectShiftPPM, {6, 14, 0.5}, 22410.800433636414},
      {QorSigmaDefectShiftPPMLower, {6, 0.5}, 1223.4890165484214},
      {QorSigmaDefectShiftPPMUpper, {14, 0.5}, 21187.311417088073},
      {QorSigmaK, {6, 14}, 0.0},
      {QorSigmaLowerBound, {2}, 6.83772233983162},
      {QorSigmaProbDefectShift, {6, 14, 0.5}, 0.022410800433636413},
      {QorSigmaProbDefectShiftLower, {6, 0.5}, 0.0012234890165484214},
      {QorSigmaProbDefectShiftUpper, {14, 0.5}, 0.021187311417088073},
      {QorSigmaSigmaLevel, {6, 14, 0.5}, 2.006324845625613},
      {QorSigmaUpperBound, {2}, 13.16227766016838},
      {QorSigmaYield, {6, 14, 0.5}, 0.9775891995663635},
      {QorSigmaZLower, {6}, 2.5298221281347035},
      {QorSigmaZMin, {6, 14}, 2.5298221281347035},
      {QorSigmaZUpper, {14}, 2.5298221281347035},
      // A trailing argument past the parameters is not read.
      {QorSigmaCP, {6, 14, 99}, 0.8432740427115678},
  };
  for (const Case& c : cases) {
    const Value& v = over(c.f, c.parameters);
    ASSERT_EQ(v.kind, kind::number) << c.expected;
    // The tolerance is absolute up to 1 and relative above it, so a rate of 11412 may differ by
    // about 1e-5.
    EXPECT_NEAR(v.number, c.expected, 1e-9 * std::max(1.0, c.expected)) << c.expected;
  }
}

TEST_F(SixSigmaFunctionsTest, RefusalsAndTheRegistrationPass) {
  std::vector<Value>& args = u.arguments(3);
  ASSERT_TRUE(args[0].makeArray(1, 1));
  // A single value has no sample deviation, hence #NUM! although the limits are valid.
  args[0].array->at(0, 0).setNumber(3);
  args[1].setNumber(1);
  args[2].setNumber(5);
  EXPECT_EQ(errorOf(*QorSigmaCP(nullptr, 3, args.data(), &u.context)), errorvalue::num);
  // An error as a limit is not passed on but becomes #VALUE!. The text "1" below gives the same,
  // as it is not converted to a number.
  args[1].setError(errorvalue::na);
  EXPECT_EQ(errorOf(*QorSigmaCP(nullptr, 3, args.data(), &u.context)), errorvalue::value);
  args[1].setString(L"1");
  EXPECT_EQ(errorOf(*QorSigmaK(nullptr, 3, args.data(), &u.context)), errorvalue::value);
  // Equal limits leave K with a width of 0 to divide by; Cp has the width on top and simply
  // becomes 0.
  EXPECT_EQ(errorOf(over(QorSigmaK, {10, 10})), errorvalue::num);
  EXPECT_EQ(over(QorSigmaCP, {10, 10}).number, 0);
  // A defect probability of 0 has no sigma level.
  EXPECT_EQ(errorOf(over(QorSigmaSigmaLevel, {-1e9, 1e9, 0})), errorvalue::num);
  // The output must name a formula's cell in the registration pass.
  u.registrationPass();
  EXPECT_EQ(errorOf(over(QorSigmaCP, {6, 14})), errorvalue::ref);
}

TEST_F(SixSigmaFunctionsTest, SixSigmaPacksItsFiveParameters) {
  std::vector<Value>& args = u.arguments(5);
  for (std::int32_t i = 0; i < 5; ++i) args[i].setNumber(i + 1);
  const Value& v = *QorSixSigma(nullptr, 5, args.data(), &u.context);
  ASSERT_EQ(v.kind, kind::array);
  std::vector<double> row;
  for (std::int32_t c = 0; c < v.array->columns; ++c) row.push_back(v.array->at(0, c).number);
  EXPECT_EQ(row, (std::vector<double>{9457, 1, 2, 3, 4, 5}));
  args[2].setString(L"a");
  EXPECT_EQ(errorOf(*QorSixSigma(nullptr, 5, args.data(), &u.context)), errorvalue::num);
  // The text is still in the third place, yet the error in the second is what comes back,
  // unchanged.
  args[1].setError(errorvalue::div0);
  EXPECT_EQ(errorOf(*QorSixSigma(nullptr, 5, args.data(), &u.context)), errorvalue::div0);
}

}  // namespace
}  // namespace kelvo
