/*
 * Checks the metalog distribution functions in three ways: single draws against closed-form
 * quantiles, refused parameters against their error values, and a whole pass of trials under a
 * truncation. Arguments are described as MetalogArg entries, which fill turns into context values
 * and call hands to the function as variable 1. For a single draw the uniform of that variable is
 * overwritten first, so the result is an exactly known quantile. The pass of trials leaves the
 * uniforms alone and checks only the range of the results.
 */
#include "kelvomod/uncertainty/metalog/MetalogFunctions.h"

#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using MetalogEntry = UncertaintyContext::MemberEntry;

// Compared exactly, which works because the constant reaches fill unchanged. Only single numbers
// are tested for it, not the cells of a list.
constexpr double kOpen = -1e300;  // stands for an empty bound argument

// An argument: numbers as one row (a list) or a single number.
struct MetalogArg {
  // Needs at least one element when asList is false, because fill then reads cells[0].
  std::vector<double> cells;
  bool asList = false;
};
MetalogArg list(std::vector<double> cells) { return {std::move(cells), true}; }
MetalogArg number(double x) { return {{x}, false}; }

class MetalogMembersTest : public ::testing::Test {
 protected:
  // The uniforms must be prepared before drawAt overwrites the one of trial 4; ten also matches
  // the length of the simulated pass below.
  MetalogMembersTest() { u.prepareUniforms(10); }

  std::vector<Value>& fill(const std::vector<MetalogArg>& given) {
    std::vector<Value>& args = u.arguments(given.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
      const MetalogArg& a = given[i];
      if (!a.asList) {
        // An open bound leaves the argument as the context supplied it, so the function still
        // counts it but finds no number there.
        if (a.cells[0] != kOpen) args[i].setNumber(a.cells[0]);
        continue;
      }
      EXPECT_TRUE(args[i].makeArray(1, static_cast<std::int32_t>(a.cells.size())));
      for (std::size_t k = 0; k < a.cells.size(); ++k)
        args[i].array->at(0, static_cast<std::int32_t>(k)).setNumber(a.cells[k]);
    }
    return args;
  }
  const Value& call(MetalogEntry entry, std::vector<Value>& args) {
    return *entry(nullptr, 1, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  // The draw for variable 1 in trial 4 at the prepared uniform `at`.
  const Value& drawAt(MetalogEntry entry, const std::vector<MetalogArg>& given, double at) {
    // The trial selected here and the second index written below must agree, as must the first
    // index and the variable number 1 passed by call. Otherwise the draw would use a different
    // uniform.
    u.singleTrial(4);
    u.registry().uniformTrials[1][4] = at;
    return call(entry, fill(given));
  }
  static ErrorValueCode errorOf(const Value& v) {
    // 0 stands for a value that is not an error, so a draw that wrongly succeeds shows up as a
    // mismatch.
    return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
  }

  UncertaintyContext u;
};

// The quantiles in closed form: two terms a1 + a2 ln(u / (1 - u)); bounded
// below at 0, exp of that; the triplet form passes through its three
// quantiles.
TEST_F(MetalogMembersTest, DrawsAreTheQuantilesAtThePreparedUniform) {
  // This is ln(1/3), about -1.0986, so 3 + 2 * logit is about 0.803 and exp(logit) is 1/3.
  const double logit = std::log(0.25 / 0.75);
  struct Case {
    MetalogEntry entry;
    std::vector<MetalogArg> arguments;
    double u;
    double expected;
  };
  // At u = 0.5 the logarithm is zero, which leaves a1 = 3, or exp(0) = 1 with the lower bound at
  // 0. The triplet 1, 2, 4 with probability 0.1 is met at u = 0.1, 0.5 and 0.9, the last being 1 -
  // 0.1.
  const Case cases[] = {
      {QorMetalog2, {list({3, 2})}, 0.5, 3},
      {QorMetalog2, {list({3, 2})}, 0.25, 3 + 2 * logit},
      {QorMetalog, {number(kOpen), number(kOpen), list({3, 2})}, 0.25, 3 + 2 * logit},
      {QorMetalog, {number(0), number(kOpen), list({0, 1})}, 0.25, std::exp(logit)},
      {QorMetalog, {number(0), number(kOpen), list({0, 1})}, 0.5, 1},
      {QorMetalogSPT, {number(kOpen), number(kOpen), list({1, 2, 4}), number(0.1)}, 0.5, 2},
      {QorMetalogSPT, {number(kOpen), number(kOpen), list({1, 2, 4}), number(0.1)}, 0.1, 1},
      {QorMetalogSPT, {number(kOpen), number(kOpen), list({1, 2, 4}), number(0.1)}, 0.9, 4},
  };
  for (const Case& c : cases) {
    const Value& x = drawAt(c.entry, c.arguments, c.u);
    ASSERT_EQ(x.kind, kind::number) << c.u << " " << c.expected;
    EXPECT_NEAR(x.number, c.expected, 1e-9) << c.u;
  }
}

TEST_F(MetalogMembersTest, Refusals) {
  struct Case {
    MetalogEntry entry;
    std::vector<MetalogArg> arguments;
    ErrorValueCode error;
  };
  std::vector<double> seventeen(17, 1.0);
  // An unusable coefficient or quantile list gives value: a plain number, one coefficient,
  // seventeen, or two quantiles in place of three. Parameters that contradict each other give na:
  // a lower bound of 10 over an upper of 0, a probability of 0 or 0.5, or quantiles out of order.
  const Case cases[] = {
      {QorMetalog2, {number(5)}, errorvalue::value},
      {QorMetalog2, {list({1})}, errorvalue::value},
      {QorMetalog2, {list(seventeen)}, errorvalue::value},
      {QorMetalog, {number(10), number(0), list({4, 1})}, errorvalue::na},
      {QorMetalogSPT, {number(kOpen), number(kOpen), list({1, 2, 4}), number(0.5)}, errorvalue::na},
      {QorMetalogSPT, {number(kOpen), number(kOpen), list({1, 2, 4}), number(0)}, errorvalue::na},
      {QorMetalogSPT, {number(kOpen), number(kOpen), list({2, 1, 4}), number(0.1)}, errorvalue::na},
      {QorMetalogSPT, {number(kOpen), number(kOpen), list({1, 2}), number(0.1)}, errorvalue::value},
      {QorMetalog, {number(0), number(1)}, errorvalue::na},  // too few arguments
  };
  for (const Case& c : cases) {
    u.singleTrial(1);
    EXPECT_EQ(errorOf(call(c.entry, fill(c.arguments))), c.error) << c.arguments.size();
  }
  // A text cell in the list, an error among the parameters, an error
  // property.
  std::vector<Value>& args = fill({number(0), number(10), list({4, 1})});
  args[2].array->at(0, 1).setString(L"a");
  EXPECT_EQ(errorOf(call(QorMetalog, args)), errorvalue::value);
  // The text cell set above is still in the list, so this also shows that an error argument takes
  // precedence over a bad list.
  args[1].setError(errorvalue::div0);
  EXPECT_EQ(errorOf(call(QorMetalog, args)), errorvalue::div0);
  std::vector<Value>& withProperty = fill({list({3, 2}), number(0)});
  UncertaintyContext::property(withProperty[1], property_code::truncate, {0, 1, 1});
  // Cell 0 holds the property code, so this spoils the first bound. The result is num, not the na
  // stored in the cell: an error inside a property is not passed through.
  withProperty[1].array->at(0, 1).setError(errorvalue::na);
  EXPECT_EQ(errorOf(call(QorMetalog2, withProperty)), errorvalue::num);
}

// A pass of trials draws every trial from the engine; a per-trial
// truncation uses the bounds of trial 1 throughout.
TEST_F(MetalogMembersTest, TrialsUseThePropertiesOfTheFirstTrial) {
  u.simulate(10, 0);
  std::vector<Value>& args = fill({list({3, 2}), number(0)});
  ASSERT_TRUE(args[1].makeArray(1, 4));
  args[1].array->at(0, 0).setInteger(property_code::truncate);
  // Trial 1 gives the bounds 2.5 and 3.5, the later trials -100 and 100. Untruncated, 3 + 2
  // logit(u) lies between 2.5 and 3.5 only for u from about 0.438 to 0.562, so draws that used
  // their own trial's bounds would almost surely leave the range checked below.
  UncertaintyContext::trialVector(args[1].array->at(0, 1), 10,
                                  [](std::int32_t j) { return j == 1 ? 2.5 : -100.0; });
  UncertaintyContext::trialVector(args[1].array->at(0, 2), 10,
                                  [](std::int32_t j) { return j == 1 ? 3.5 : 100.0; });
  args[1].array->at(0, 3).setNumber(1);
  const Value& v = call(QorMetalog2, args);
  ASSERT_EQ(v.kind, kind::trialVector);
  const VectorValue& trials = UncertaintyContext::trials(v);
  ASSERT_EQ(trials.size(), 10);
  // Trial vectors are numbered from 1, so the loop runs up to and including 10.
  for (std::int32_t j = 1; j <= 10; ++j) {
    EXPECT_GE(trials.element(j), 2.5) << j;
    EXPECT_LE(trials.element(j), 3.5) << j;
  }
}

}  // namespace
}  // namespace kelvo
