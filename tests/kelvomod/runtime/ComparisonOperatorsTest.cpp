/*
 * Checks the six comparison operators over pairs of value kinds, mostly by running a pair through
 * all six and comparing a six-letter pattern. Plain numbers, booleans and texts have one common
 * order; error operands are passed on, and pairs without an order give an error value. Some kinds
 * also need a permission in the context or are handled element by element. Results come back in a
 * shared scratch value, and failures may show in the context's error code as well, so tests look
 * at both.
 */
#include "kelvomod/runtime/ComparisonOperators.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

using namespace kelvo;

namespace {

using Compare = const Value& (*)(const Value&, const Value&);

// The six operators in the order =, <>, <, <=, >, >=.
constexpr Compare kOperators[] = {compareEqual,     compareNotEqual, compareLess,
                                  compareLessEqual, compareGreater,  compareGreaterEqual};

class ComparisonOperatorsTest : public ::testing::Test {
 protected:
  // The six results as a text of T and F (E for a result that is not a
  // boolean).
  std::string underAll(const Value& x, const Value& y) {
    // Each result is read before the next operator runs, because all six return the same scratch
    // value and overwrite it.
    std::string results;
    for (Compare op : kOperators) {
      const Value& r = op(x, y);
      EXPECT_EQ(&r, &values.scratch);
      results += r.kind != kind::boolean ? 'E' : r.number != 0 ? 'T' : 'F';
    }
    return results;
  }

  test::RuntimeValues values;
};

}  // namespace

TEST_F(ComparisonOperatorsTest, NumbersAndBooleans) {
  // A boolean sorts above a number whatever their values, so true is greater than 5. Empty equals
  // false, missing counts as 0 and so exceeds -1, and a NaN makes just <> true.
  const struct {
    Value& x;
    Value& y;
    const char* results;  // =, <>, <, <=, >, >=
  } cases[] = {
      {values.integer(1), values.number(1.0), "TFFTFT"},
      {values.integer(1), values.number(std::nan("")), "FTFFFF"},
      {values.boolean(true), values.number(5), "FTFFTT"},
      {values.number(5), values.boolean(true), "FTTTFF"},
      {values.boolean(false), values.ofKind(kind::empty), "TFFTFT"},
      {values.boolean(true), values.boolean(false), "FTFFTT"},
      {values.ofKind(kind::missing), values.integer(-1), "FTFFTT"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(underAll(c.x, c.y), c.results) << "kinds " << c.x.kind << ", " << c.y.kind;
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ComparisonOperatorsTest, TextsCompareIgnoringTheCaseOfAToZ) {
  const struct {
    const wchar_t* x;
    const wchar_t* y;
    const char* results;
  } cases[] = {
      {L"abc", L"ABC", "TFFTFT"},
      {L"a", L"B", "FTTTFF"},
      {L"ab", L"abc", "FTTTFF"},  // a prefix sorts first
      {L"b", L"A", "FTFFTT"},
      {L"", L"", "TFFTFT"},
      {L"\u00E9", L"\u00C9", "FTFFTT"},  // other letters by their codes
      {L"Z", L"_", "FTFFTT"},            // Z folds to z (122), which sorts above _ (95)
  };
  for (const auto& c : cases)
    EXPECT_EQ(underAll(values.text(c.x), values.text(c.y)), c.results) << std::wstring(c.x);
}

TEST_F(ComparisonOperatorsTest, NumberLikeValuesSortBelowTexts) {
  // A number is below a text whatever its size, even against the empty text. Empty equals the
  // empty text, but 0 and missing do not, although both are number-like.
  const struct {
    Value& x;
    Value& y;
    const char* results;
  } cases[] = {
      {values.integer(5), values.text(L"x"), "FTTTFF"},
      {values.text(L"x"), values.integer(5), "FTFFTT"},
      {values.boolean(true), values.text(L"x"), "FTTTFF"},
      {values.number(-1e300), values.text(L""), "FTTTFF"},
      // The empty value against the empty text is equal, in either order.
      {values.ofKind(kind::empty), values.text(L""), "TFFTFT"},
      {values.text(L""), values.ofKind(kind::empty), "TFFTFT"},
      {values.integer(0), values.text(L""), "FTTTFF"},
      {values.ofKind(kind::missing), values.text(L""), "FTTTFF"},
      {values.ofKind(kind::empty), values.text(L"a"), "FTTTFF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(underAll(c.x, c.y), c.results) << "kinds " << c.x.kind << ", " << c.y.kind;
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ComparisonOperatorsTest, ErrorOperandsPassTheLeftOneFirst) {
  EXPECT_TRUE(
      compareEqual(values.error(errorvalue::na), values.integer(1)).containsError(errorvalue::na));
  EXPECT_TRUE(compareLess(values.integer(1), values.error(errorvalue::div0))
                  .containsError(errorvalue::div0));
  // With an error on both sides the left one wins, so the result is the ref error and not na.
  EXPECT_TRUE(compareGreater(values.error(errorvalue::ref), values.error(errorvalue::na))
                  .containsError(errorvalue::ref));
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ComparisonOperatorsTest, OtherPairsGiveValueErrorsWithoutAnErrorCode) {
  Value& date = values.number(45296);
  // The date keeps the number 45296, yet it does not compare with the plain number 45296: the kind
  // decides, not the stored number.
  date.kind = kind::feelDate;
  Value& grid = values.make();
  ASSERT_TRUE(grid.makeArray(1, 2));
  grid.array->at(0, 0).setNumber(1);
  const struct {
    Value& x;
    Value& y;
  } cases[] = {
      {date, values.number(45296)},
      {values.text(L"x"), date},
      {grid, values.integer(1)},
      {values.integer(1), grid},
      {values.ofKind(kind::valueVector), values.ofKind(kind::valueVector)},
      {values.ofKind(kind::symbolicText), values.text(L"x")},
      {values.ofKind(kind::interval), values.number(1)},  // permitted, but not a number pair
  };
  for (const auto& c : cases)
    EXPECT_EQ(underAll(c.x, c.y), "EEEEEE") << "kinds " << c.x.kind << ", " << c.y.kind;
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ComparisonOperatorsTest, DerivativeKindsNeedTheContextsPermission) {
  // Without this permission the four kinds below are refused on either side, with a value error as
  // the result and kErrorNonSmooth in the context.
  values.context.compareAnalysisKinds = false;
  for (ValueKind k : {kind::dimArray, kind::gradient, kind::interval, kind::affineForm}) {
    for (bool left : {true, false}) {
      // Cleared before each comparison, since the error of the previous pass would otherwise
      // satisfy the check even if this one reported nothing.
      values.context.clearError(-1);
      const Value& v = values.ofKind(k);
      const Value& r =
          left ? compareEqual(v, values.integer(1)) : compareLess(values.text(L"x"), v);
      EXPECT_TRUE(r.containsError(errorvalue::value)) << k;
      EXPECT_EQ(values.firstError(), kErrorNonSmooth) << k;
    }
  }
  // A trial vector needs no permission, nor does an array holding
  // dimensioned arrays (it is refused by the element-wise comparison).
  values.context.clearError(-1);
  Value& grid = values.make();
  ASSERT_TRUE(grid.makeArray(1, 1));
  grid.array->at(0, 0).setKind(kind::dimArray);
  values.context.clearError(-1);
  // The scratch value still holds the error of the last comparison. A number in its place makes
  // sure that the error found next was written by this call.
  values.scratch.setNumber(123);
  EXPECT_TRUE(compareEqual(grid, values.integer(1)).containsError(errorvalue::value));
  EXPECT_EQ(values.firstError(), kNoError);
  EXPECT_TRUE(compareEqual(values.ofKind(kind::trialVector), values.integer(1))
                  .containsError(errorvalue::value));
  EXPECT_EQ(values.firstError(), kErrorInvalidOperation);  // a vector without elements
}

TEST_F(ComparisonOperatorsTest, ElementwiseComparisonsAnswerBooleansWithError42) {
  for (ValueKind k : {kind::trialVector, kind::dimArray}) {
    values.context.clearError(-1);
    // The answer is a plain false although the comparison failed. Only the error code tells it
    // from a real false, so a caller has to look at the context too.
    const Value& r = compareGreater(values.ofKind(k), values.boolean(true));
    EXPECT_EQ(r.kind, kind::boolean) << k;
    EXPECT_EQ(r.number, 0) << k;
    EXPECT_EQ(values.firstError(), kErrorVectorEvaluation) << k;
  }
}

TEST_F(ComparisonOperatorsTest, PermittedDerivativeValuesReachTheirPayloads) {
  // The gradient's value part (0) is compared.
  EXPECT_EQ(underAll(values.ofKind(kind::gradient), values.integer(1)), "FTTTFF");
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ComparisonOperatorsTest, AnalysisKindsGoToTheAnalysisLayer) {
  // A linearity node needs a node buffer, which this context does not have.
  values.context.clearError(-1);
  EXPECT_TRUE(compareNotEqual(values.integer(1), values.ofKind(kind::linearityNode))
                  .containsError(errorvalue::value));
  EXPECT_EQ(values.firstError(), kErrorNotEnoughMemory);
  for (ValueKind k : {kind::degreeMap, kind::dimensionList, kind::dependencySet}) {
    values.context.clearError(-1);
    // The result is no boolean here: it has the kind of the analysis operand, even with a plain
    // integer on the left.
    EXPECT_EQ(compareNotEqual(values.integer(1), values.ofKind(k)).kind, k);
    EXPECT_EQ(values.firstError(), kNoError) << k;
  }
}
