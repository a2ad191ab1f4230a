/*
 * Checks the two metalog fitting functions: the plain fit against exactly solved coefficients, and
 * both fits against a table of faulty inputs. The fixture writes the term count, a data row and an
 * optional probability row into argument values supplied by the test context. A fit returns either
 * an array, whose first column holds the coefficients, or an error value, with the matching code
 * left in the context. Since that code outlives a call, it is cleared before a call whose code is
 * checked.
 */
#include "kelvomod/uncertainty/metalog/MetalogFunctions.h"

#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ValueArray.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;

class MetalogFitFunctionsTest : public ::testing::Test {
 protected:
  // terms, data as a row, and probabilities as a row when given.
  std::vector<Value>& fitArgs(double terms, const std::vector<double>& data,
                              const std::vector<double>& probabilities = {}) {
    // The count passed on to the fit is the size of this vector, so leaving out the probabilities
    // really means a call with two arguments, not three with an empty one.
    std::vector<Value>& args = u.arguments(probabilities.empty() ? 2 : 3);
    args[0].setNumber(terms);
    row(args[1], data);
    if (!probabilities.empty()) row(args[2], probabilities);
    return args;
  }
  static void row(Value& v, const std::vector<double>& cells) {
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper;
    // fitArgs carries on afterwards.
    ASSERT_TRUE(v.makeArray(1, static_cast<std::int32_t>(cells.size())));
    for (std::size_t i = 0; i < cells.size(); ++i)
      v.array->at(0, static_cast<std::int32_t>(i)).setNumber(cells[i]);
  }
  std::vector<double> column(const Value& v) {
    std::vector<double> out;
    // A failed fit yields an empty vector here, so the size check in the test reports it before
    // any coefficient is read.
    if (v.kind != kind::array) return out;
    for (std::int32_t r = 0; r < v.array->rows; ++r) out.push_back(v.array->at(r, 0).number);
    return out;
  }

  UncertaintyContext u;
};

// Least squares over the basis 1, logit(p), (p - 1/2) logit(p) at the
// plotting positions (i - 1/2) / 5, solved with mpmath at 40 digits; given
// probabilities equal to those positions fit the same.
TEST_F(MetalogFitFunctionsTest, LeastSquaresFitMatchesAnExactSolve) {
  const std::vector<double> expected = {4.091298393269535886, 3.429872748576568398,
                                        5.028623092339545573};
  for (bool withProbabilities : {false, true}) {
    // The term count 3.9 is cut to 3, hence three coefficients. With five data points the
    // positions run from (1 - 1/2) / 5 = 0.1 to (5 - 1/2) / 5 = 0.9, the same as the probabilities
    // given.
    std::vector<Value>& args = withProbabilities
                                   ? fitArgs(3.9, {1, 2, 4, 8, 16}, {0.1, 0.3, 0.5, 0.7, 0.9})
                                   : fitArgs(3.9, {1, 2, 4, 8, 16});
    const std::vector<double> got = column(
        *QorMetalogFit(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context));
    ASSERT_EQ(got.size(), 3u) << withProbabilities;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 1e-12) << i;
  }
}

TEST_F(MetalogFitFunctionsTest, FaultsRecordTheirCodeAndGiveTheirErrorValue) {
  enum Tweak { none, errorCell, textTerms };
  struct Case {
    const char* name;
    bool constrained;
    double terms;
    std::vector<double> data;
    std::vector<double> probabilities;
    Tweak tweak;
    ErrorCode code;
    ErrorValueCode result;
  };
  // Three data against two probabilities give ref, while the other infeasible inputs give num, all
  // with code 88. The 17-term case has 18 data points, so it is the number of terms that is
  // refused and not a shortage of data.
  const Case cases[] = {
      {"counts differ", false, 3, {1, 2, 3}, {0.1, 0.5}, none, 88, errorvalue::ref},
      {"fewer data than terms", true, 5, {1, 2, 3}, {}, none, 88, errorvalue::num},
      {"17 terms",
       false,
       17,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
       {},
       none,
       88,
       errorvalue::num},
      {"error cell", false, 2, {1, 2, 3}, {}, errorCell, kErrorTypeMismatch, errorvalue::div0},
      {"text terms", true, 2, {1, 2, 3}, {}, textTerms, kErrorTypeMismatch, errorvalue::value},
      {"probability above 1", false, 2, {1, 2, 3}, {0.1, 0.5, 1.5}, none, 88, errorvalue::num},
  };
  for (const Case& c : cases) {
    std::vector<Value>& args = fitArgs(c.terms, c.data, c.probabilities);
    // The tweaks overwrite cells already filled with numbers. An error cell comes back as its own
    // error, div0, although the code recorded is the type mismatch.
    if (c.tweak == errorCell) args[1].array->at(0, 1).setError(errorvalue::div0);
    if (c.tweak == textTerms) args[0].setString(L"a");
    u.context.clearError(-1);
    auto* fit = c.constrained ? QorMetalog2Fit : QorMetalogFit;
    const Value& r = *fit(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
    ASSERT_EQ(r.kind, kind::error) << c.name;
    EXPECT_EQ(errorValueFromNumber(r.number), c.result) << c.name;
    EXPECT_EQ(u.context.errorCode, c.code) << c.name;
  }
  // Reached with one argument: a wrong argument count, not a read past it.
  u.context.clearError(-1);
  EXPECT_EQ(errorValueFromNumber(
                QorMetalogFit(nullptr, 1, fitArgs(3, {1, 2, 3}).data(), &u.context)->number),
            errorvalue::na);
  EXPECT_EQ(u.context.errorCode, kErrorWrongArgumentCount);
}

}  // namespace
}  // namespace kelvo
