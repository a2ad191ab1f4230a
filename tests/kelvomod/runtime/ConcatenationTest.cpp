/*
 * Runs concatValues, which joins two operand Values as text, over operands of many kinds. Each
 * test takes its operands from the fixture, then checks the returned Value and the first error
 * recorded in the context. A text result is the shared scratch Value and not a new object, so a
 * result has to be examined before the next call. Error operands come back as values without
 * touching the error record, whereas an overlong text or an unsuitable kind yields an error value
 * and also records an error.
 */
#include "kelvomod/runtime/RuntimeOperators.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace kelvo;

namespace {

class ConcatenationTest : public ::testing::Test {
 protected:
  test::RuntimeValues values;
};

}  // namespace

TEST_F(ConcatenationTest, EachOperandContributesItsText) {
  // The kind is switched after the number is stored, so 45296 is still in the Value. That the
  // joined text is just "on " shows that the kind alone decides what an operand contributes.
  Value& date = values.number(45296);
  date.kind = kind::feelDate;
  Value& grid = values.make();
  ASSERT_TRUE(grid.makeArray(1, 2));
  const struct {
    Value& x;
    Value& y;
    const wchar_t* text;
  } cases[] = {
      {values.number(2.5), values.text(L"x"), L"2.5x"},
      // Numbers keep up to 15 significant digits (numberToValueText).
      {values.number(10000000000.0), values.text(L""), L"10000000000"},
      {values.number(1.0 / 3.0), values.text(L""), L"0.333333333333333"},
      {values.number(1e-15), values.text(L""), L"1e-15"},
      {values.integer(-2147483647 - 1), values.text(L""), L"-2147483648"},
      {values.integer(1), values.integer(2), L"12"},
      {values.integer(-7), values.number(0.5), L"-70.5"},
      {values.boolean(true), values.text(L"x"), L"TRUEx"},
      {values.text(L"y"), values.boolean(false), L"yFALSE"},
      {values.ofKind(kind::empty), values.text(L"a"), L"a"},
      {values.ofKind(kind::missing), values.text(L"a"), L"a"},
      // Kinds without a text of their own contribute nothing.
      {values.text(L"on "), date, L"on "},
      {grid, values.text(L"b"), L"b"},
  };
  for (const auto& c : cases) {
    const Value& result = concatValues(c.x, c.y);
    // The result must be the scratch Value itself; a caller that needs two results at once has to
    // copy the first.
    EXPECT_EQ(&result, &values.scratch);
    EXPECT_EQ(result.kind, kind::text) << "kinds " << c.x.kind << ", " << c.y.kind;
    EXPECT_EQ(result.text, c.text) << "kinds " << c.x.kind << ", " << c.y.kind;
  }
  // Nothing clears the error in the loop, so this one check also covers the date and the array:
  // contributing no text is not an error.
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ConcatenationTest, ErrorOperandsPassTheLeftOneFirst) {
  const Value& a = concatValues(values.error(errorvalue::div0), values.text(L"x"));
  EXPECT_TRUE(a.containsError(errorvalue::div0));
  const Value& b = concatValues(values.text(L"x"), values.error(errorvalue::na));
  EXPECT_TRUE(b.containsError(errorvalue::na));
  // With an error on both sides the left one is returned: ref comes back and na is dropped.
  const Value& c = concatValues(values.error(errorvalue::ref), values.error(errorvalue::na));
  EXPECT_TRUE(c.containsError(errorvalue::ref));
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ConcatenationTest, TheJoinedTextIsLimitedTo32767Characters) {
  // 32766 characters plus one make exactly 32767, the longest text still accepted.
  const Value& longest = concatValues(values.text(std::wstring(32766, L'a')), values.text(L"b"));
  ASSERT_EQ(longest.kind, kind::text);
  EXPECT_EQ(longest.text.size(), 32767u);
  EXPECT_EQ(values.firstError(), kNoError);

  // The integer counts with the length of its text: 32767 characters plus the one digit of 1 are
  // one too many.
  const Value& tooLong = concatValues(values.text(std::wstring(32767, L'a')), values.integer(1));
  EXPECT_TRUE(tooLong.containsError(errorvalue::value));
  EXPECT_EQ(values.firstError(), kErrorStringTooLong);
}

TEST_F(ConcatenationTest, TrialVectorsAndDimensionedArraysAreATypeMismatch) {
  for (ValueKind k : {kind::trialVector, kind::dimArray}) {
    // The error is cleared before each call, so that the code read afterwards comes from this
    // operand order and not from the one before.
    values.context.clearError(-1);
    EXPECT_TRUE(concatValues(values.ofKind(k), values.text(L"x")).containsError(errorvalue::value));
    EXPECT_EQ(values.firstError(), kErrorTypeMismatch) << k;
    values.context.clearError(-1);
    EXPECT_TRUE(concatValues(values.text(L"x"), values.ofKind(k)).containsError(errorvalue::value));
    EXPECT_EQ(values.firstError(), kErrorTypeMismatch) << k;
  }
}

TEST_F(ConcatenationTest, AnalysisKindsGoToTheAnalysisLayer) {
  // A linearity node needs a node buffer, which this context does not have.
  values.context.clearError(-1);
  EXPECT_TRUE(concatValues(values.text(L"x"), values.ofKind(kind::linearityNode))
                  .containsError(errorvalue::value));
  EXPECT_EQ(values.firstError(), kErrorNotEnoughMemory);
  for (ValueKind k : {kind::degreeMap, kind::dimensionList, kind::dependencySet}) {
    values.context.clearError(-1);
    // These kinds win over the text operand: the result takes the kind of the analysis operand
    // instead of becoming text.
    EXPECT_EQ(concatValues(values.text(L"x"), values.ofKind(k)).kind, k);
    EXPECT_EQ(values.firstError(), kNoError) << k;
  }
}
