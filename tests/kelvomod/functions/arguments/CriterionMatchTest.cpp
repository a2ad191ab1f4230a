/*
 * Checks how a candidate value is tested against a criterion. A criterion text is split into an
 * operator and an operand: an operand that converts to a number is compared by number, another as
 * text or pattern. Number, error and blank criteria ask for equality, and blank or NaN candidates
 * fail whatever the operator.
 */
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Value.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kelvo;

class CriterionMatchTest : public ::testing::Test {
 protected:
  CriterionMatchTest() {
    values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  }
  bool matches(Value& candidate, const wchar_t* criterion) {
    return candidate.matchesCriterion(values.text(criterion));
  }

  test::RuntimeValues values;
};

// A text candidate is converted too, so "12" passes ">=10". One that cannot be converted, such as
// "abc", fails an ordering, while "x" passes "<>5" because it differs from 5.
TEST_F(CriterionMatchTest, OperatorsCompareConvertedOperandsNumerically) {
  EXPECT_TRUE(matches(values.number(10), L">=10"));
  EXPECT_TRUE(matches(values.number(12), L">=10"));
  EXPECT_TRUE(matches(values.text(L"12"), L">=10"));
  EXPECT_FALSE(matches(values.number(9), L">=10"));
  EXPECT_FALSE(matches(values.text(L"abc"), L">=10"));
  EXPECT_TRUE(matches(values.number(4), L"<>5"));
  EXPECT_TRUE(matches(values.text(L"x"), L"<>5"));
  EXPECT_FALSE(matches(values.number(5), L"<>5"));
  EXPECT_TRUE(matches(values.integer(3), L"3"));
  EXPECT_TRUE(matches(values.number(2.5), L"<=2.5"));
  EXPECT_TRUE(matches(values.number(-1), L"<0"));
  EXPECT_TRUE(matches(values.boolean(true), L"=1"));
  EXPECT_TRUE(matches(values.number(4), L"<>x"));  // the operand does not convert
}

// Letter case is ignored and ? stands for exactly one character, so "ac" fails "a?c". "*aab" on
// "aaab" makes the matcher try again: aab fails at the first a and fits from the second.
TEST_F(CriterionMatchTest, UnconvertedOperandsArePatterns) {
  EXPECT_TRUE(matches(values.text(L"ab"), L"ab*"));
  EXPECT_TRUE(matches(values.text(L"ABx"), L"ab*"));
  EXPECT_TRUE(matches(values.text(L"abc"), L"a?c"));
  EXPECT_FALSE(matches(values.text(L"ac"), L"a?c"));
  EXPECT_TRUE(matches(values.text(L"a"), L"<b"));
  EXPECT_TRUE(matches(values.text(L"Apple"), L"<b"));
  EXPECT_TRUE(matches(values.text(L""), L"*"));
  EXPECT_TRUE(matches(values.text(L"aaab"), L"*aab"));
  EXPECT_FALSE(matches(values.number(1), L"a*"));
}

// Equality converts FALSE and the text "0" to 0 but not a blank, so a blank does not equal 0, even
// when the criterion is itself blank and therefore asks for 0.
TEST_F(CriterionMatchTest, NumberAndErrorCriteriaAskForEquality) {
  Value& zero = values.number(0);
  EXPECT_TRUE(values.number(0).matchesCriterion(zero));
  EXPECT_TRUE(values.boolean(false).matchesCriterion(zero));
  EXPECT_TRUE(values.text(L"0").matchesCriterion(zero));
  EXPECT_FALSE(values.ofKind(kind::empty).matchesCriterion(zero));
  Value& na = values.error(errorvalue::na);
  EXPECT_TRUE(values.error(errorvalue::na).matchesCriterion(na));
  EXPECT_FALSE(values.error(errorvalue::div0).matchesCriterion(na));
  EXPECT_FALSE(values.number(1).matchesCriterion(values.integerGrid(1, 1)));
  // An empty criterion (a blank cell) asks for 0: the number and FALSE,
  // not a blank (not Excel's count of the 0 alone: see docs/formulas.md).
  Value& blank = values.ofKind(kind::empty);
  EXPECT_TRUE(values.number(0).matchesCriterion(blank));
  EXPECT_TRUE(values.boolean(false).matchesCriterion(blank));
  EXPECT_FALSE(values.boolean(true).matchesCriterion(blank));
  EXPECT_FALSE(values.number(1).matchesCriterion(blank));
  EXPECT_FALSE(values.ofKind(kind::empty).matchesCriterion(blank));
}

TEST_F(CriterionMatchTest, EmptyAndNaNCandidatesMatchNothing) {
  Value& empty = values.ofKind(kind::empty);
  Value& nan = values.number(std::nan(""));
  // So "<>23" counts neither 23, nor the text 23, nor a blank (not the
  // spreadsheets' count of all but the number: see docs/formulas.md).
  EXPECT_FALSE(matches(values.number(23), L"<>23"));
  EXPECT_FALSE(matches(values.text(L"23"), L"<>23"));
  EXPECT_TRUE(matches(values.boolean(true), L"<>23"));
  EXPECT_TRUE(matches(values.number(-23), L"<>23"));
  // A blank is not the empty text: "" passes "*", a blank does not. Blank and NaN fail "=" and
  // "<>" alike, so opposite criteria need not cover all the cells between them.
  for (const wchar_t* criterion : {L"<>5", L"*", L"=", L">=0", L"<>x", L"<>23"}) {
    EXPECT_FALSE(matches(empty, criterion));
    EXPECT_FALSE(matches(nan, criterion));
  }
  EXPECT_FALSE(values.number(1).matchesCriterion(values.number(std::nan(""))));
}
