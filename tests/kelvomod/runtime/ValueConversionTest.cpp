/*
 * Checks how a Value is turned into other forms: a text, a constant shaped like itself, one of its
 * columns or rows, and a scalar or array built from a list of numbers. The fixture's RuntimeValues
 * makes the inputs, and its scratch Value receives what constantLike and toTextValue produce, so a
 * result is read before the next conversion replaces it. Most outputs start with old content or
 * are reused between cases, which shows that a conversion replaces what was there. Several tests
 * end by asking for the first recorded error, since a right result alone does not show that the
 * context stayed free of errors.
 */
#include "kelvomod/runtime/ValueConversion.h"

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/CellRange.h"
#include "support/FunctionArguments.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace kelvo;

namespace {

class ValueConversionTest : public ::testing::Test {
 protected:
  // values.integerGrid, as it came from the range that starts at row 5,
  // column 2 of sheet 1.
  Value& grid(std::int32_t rows, std::int32_t columns) {
    // The elements are 10 times the row plus the column, both counted from 1, so the third row of
    // a 3 x 2 grid holds 31 and 32.
    Value& v = values.integerGrid(rows, columns);
    v.location = std::make_unique<CellLocation>();
    // The order is sheet, first row, first column, last row, last column, with both ends included:
    // 3 x 2 gives rows 5 to 4 + 3 = 7 and columns 2 to 1 + 2 = 3.
    test::setRange(*v.location, {1, 5, 2, static_cast<std::int32_t>(4 + rows),
                                 static_cast<std::int16_t>(1 + columns)});
    return v;
  }

  // The numbers of an array Value, row by row, or the number of a scalar.
  static std::vector<double> numbersOf(const Value& v) {
    // The kind of a scalar is not checked, so callers that care whether it is an integer or a
    // number must test that themselves.
    if (v.kind != kind::array) return {v.number};
    std::vector<double> numbers;
    for (std::int32_t r = 0; r < v.array->rows; ++r)
      for (std::int32_t c = 0; c < v.array->columns; ++c)
        numbers.push_back(v.array->at(r, c).number);
    return numbers;
  }

  test::RuntimeValues values;
};

}  // namespace

TEST_F(ValueConversionTest, ToTextWritesEachKindWithAText) {
  Value& date = values.number(45296);
  // Writing the field directly leaves 45296 in place as the datum of the date.
  date.kind = kind::feelDate;
  const struct {
    const Value& v;
    bool keepCase;
    const wchar_t* text;
  } cases[] = {
      {values.boolean(true), false, L"true"},
      {values.boolean(false), false, L"false"},
      {values.ofKind(kind::empty), false, L""},
      {values.text(L"Net \u00C9T"), false, L"net \u00C9t"},  // only A to Z are lowered
      {values.text(L"Net \u00C9T"), true, L"Net \u00C9T"},
      {values.integer(-42), false, L"-42"},
      {values.number(2.5), false, L"2.5"},
      {values.number(1e10), false, L"10000000000"},
      {values.number(0.1 + 0.2), false, L"0.3"},  // 15 significant digits
      {values.ofKind(kind::missing), false, L"0"},
      {date, false, L"45296"},
  };
  for (const auto& c : cases) {
    // The old content makes the empty kind a real test: its text must replace what was there, not
    // merely add nothing.
    std::wstring out = L"old";
    EXPECT_TRUE(c.v.toText(out, c.keepCase)) << c.v.kind;
    EXPECT_EQ(out, c.text) << c.v.kind;
  }
  // A boolean whose number is NaN counts as not 0.
  Value& nanBoolean = values.boolean(false);
  // NaN compares unequal to 0, so a test for "not 0" says true where a test for "greater than 0"
  // would say false.
  nanBoolean.number = std::nan("");
  std::wstring out;
  EXPECT_TRUE(nanBoolean.toText(out, false));
  EXPECT_EQ(out, L"true");
}

TEST_F(ValueConversionTest, ToTextRefusesKindsWithoutAText) {
  Value& grid = values.make();
  // Even a 1 x 1 array, the nearest an array comes to a scalar, is refused.
  ASSERT_TRUE(grid.makeArray(1, 1));
  for (const Value* v : {&values.ofKind(kind::dimArray), &grid, &values.ofKind(kind::valueVector),
                         &values.ofKind(kind::feelRange)}) {
    std::wstring out = L"old";
    EXPECT_FALSE(v->toText(out, true)) << v->kind;
    // A refusal also empties the output, so a caller never goes on with the text of an earlier
    // conversion.
    EXPECT_EQ(out, L"") << v->kind;
  }
}

TEST_F(ValueConversionTest, ErrorValuesGiveTheirWorksheetText) {
  std::wstring out = L"old";
  EXPECT_TRUE(values.error(errorvalue::value).toText(out, true));
  EXPECT_EQ(out, L"#VALUE!");
}

// The rules differ from those of toText: booleans come in capitals, a missing argument gives an
// empty text instead of 0, and arrays and dates give an empty text where toText refuses the one
// and writes 45296 for the other.
TEST_F(ValueConversionTest, ToTextValueGivesTheTextTheTextFunctionsRead) {
  Value& grid = values.make();
  ASSERT_TRUE(grid.makeArray(1, 1));
  Value& date = values.number(45296);
  date.kind = kind::feelDate;
  Value& nanBoolean = values.boolean(false);
  nanBoolean.number = std::nan("");
  // 2147483647 is the largest signed 32-bit integer, so the numbers around it and 3e9 cover both
  // sides of that limit. Negative zero loses its sign, and one third stops after 15 significant
  // digits.
  const struct {
    const Value& v;
    const wchar_t* text;
  } cases[] = {
      {values.boolean(true), L"TRUE"},
      {values.boolean(false), L"FALSE"},
      {nanBoolean, L"TRUE"},  // NaN counts as not 0
      {values.integer(12), L"12"},
      {values.number(12.0), L"12"},
      {values.number(-0.0), L"0"},
      {values.number(2147483646), L"2147483646"},
      {values.number(2147483647), L"2147483647"},
      {values.number(0.1 + 0.2), L"0.3"},
      {values.number(1.0 / 3), L"0.333333333333333"},
      {values.number(1234567.891), L"1234567.891"},
      {values.number(3e9), L"3000000000"},
      {values.error(errorvalue::na), L"#N/A"},
      {values.error(errorvalue::spill), L"#SPILL!"},
      {values.error(errorvalue::calc), L"#CALC!"},
      {values.ofKind(kind::empty), L""},
      {values.ofKind(kind::missing), L""},
      {grid, L""},
      {date, L""},
  };
  for (const auto& c : cases) {
    // The reference leads to the scratch Value, so it is read within the same pass, before the
    // next conversion overwrites it.
    const Value& text = c.v.toTextValue();
    EXPECT_EQ(text.kind, kind::text) << c.v.kind;
    EXPECT_EQ(text.text, c.text) << c.v.kind << " " << c.v.number;
  }
}

TEST_F(ValueConversionTest, ToTextValueCopiesATextIntoTheScratchValue) {
  Value& text = values.text(L"Ab c");
  const Value& copy = text.toTextValue();
  EXPECT_NE(&copy, &text);
  EXPECT_EQ(copy.kind, kind::text);
  EXPECT_EQ(copy.text, L"Ab c");
  // Source and result are one object here; a conversion that emptied its result before reading the
  // source would lose the text.
  EXPECT_EQ(&copy.toTextValue(), &copy);  // converting the scratch Value itself
  EXPECT_EQ(copy.text, L"Ab c");
}

TEST_F(ValueConversionTest, NumberListsBecomeScalarsErrorsOrArrays) {
  const double inf = std::numeric_limits<double>::infinity();
  Value& target = values.make();
  // An empty list is not a failure: it returns true and gives #N/A.
  EXPECT_TRUE(valueFromNumberList({}, false, target));
  EXPECT_TRUE(target.containsError(errorvalue::na));
  // A number that is not finite has no worksheet form and becomes #VALUE!, alone here and as a NaN
  // inside an array below.
  const std::vector<double> one = {inf};
  EXPECT_TRUE(valueFromNumberList(one, false, target));
  EXPECT_TRUE(target.containsError(errorvalue::value));
  const std::vector<double> single = {2.5};
  // One number gives a plain number, not a 1 x 1 array, even when a row is asked for.
  EXPECT_TRUE(valueFromNumberList(single, true, target));
  EXPECT_EQ(target.kind, kind::number);
  EXPECT_EQ(target.number, 2.5);

  const std::vector<double> three = {1, std::nan(""), 3};
  // The second pass finds the 1 x 3 array of the first in target and must reshape it to 3 x 1.
  for (bool asRow : {true, false}) {
    EXPECT_TRUE(valueFromNumberList(three, asRow, target));
    ASSERT_EQ(target.kind, kind::array);
    EXPECT_EQ(target.array->rows, asRow ? 1 : 3);
    EXPECT_EQ(target.array->columns, asRow ? 3 : 1);
    const Value& middle = asRow ? target.array->at(0, 1) : target.array->at(1, 0);
    const Value& last = asRow ? target.array->at(0, 2) : target.array->at(2, 0);
    EXPECT_TRUE(middle.containsError(errorvalue::value));
    EXPECT_EQ(last.kind, kind::number);
    EXPECT_EQ(last.number, 3);
  }
  // Error values in a result are data; they are not recorded as errors of the context.
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueConversionTest, ANumberListTooWideForAnArrayFails) {
  const std::vector<double> wide(40000, 1.0);  // an array row holds at most 32,767 columns
  Value& target = values.make();
  EXPECT_FALSE(valueFromNumberList(wide, true, target));
  EXPECT_EQ(values.firstError(), kErrorNotEnoughMemory);
  // After the failure target must not claim to be an array, or a reader would look for elements
  // that were never made.
  EXPECT_NE(target.kind, kind::array);
}

TEST_F(ValueConversionTest, ConstantLikeScalarKindsGivesANumber) {
  for (ValueKind k : {kind::empty, kind::missing, kind::boolean, kind::integer, kind::number}) {
    // A text in the scratch Value ensures that the number found afterwards was put there by this
    // call.
    values.scratch.setString(L"old");
    EXPECT_TRUE(values.ofKind(k).constantLike(4.5, false)) << k;
    EXPECT_EQ(values.scratch.kind, kind::number) << k;
    EXPECT_EQ(values.scratch.number, 4.5) << k;
  }
  values.scratch.setString(L"old");
  // With the second argument true a boolean is refused, while an integer is still accepted; the
  // loop above passes false and accepts both.
  EXPECT_FALSE(values.boolean(true).constantLike(4.5, true));
  EXPECT_TRUE(values.integer(1).constantLike(4.5, true));
  for (ValueKind k : {kind::text, kind::error, kind::array, kind::feelDate, kind::degreeMap})
    EXPECT_FALSE(values.ofKind(k).constantLike(1, false)) << k;
  // Refusing a kind shows only in the return value, so a caller can try something else without
  // clearing an error first.
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueConversionTest, ATrialVectorConstantHasTheVectorsCount) {
  ASSERT_TRUE(test::makeTrialVector(values.make(), {1, 2, 3}).constantLike(4.5, false));
  // Asserted, not just expected, because the cast below is valid only for a payload of this kind.
  ASSERT_EQ(values.scratch.kind, kind::trialVector);
  const auto& constant = static_cast<const VectorValue&>(*values.scratch.payload);
  ASSERT_EQ(constant.count, 3);
  // Elements are counted from 1, so the last one is at count itself.
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(constant.element(i), 4.5);
}

TEST_F(ValueConversionTest, PayloadKindsHaveTheirConstants) {
  // Trial vectors, mixed Hessians and affine forms have their constants.
  for (ValueKind k :
       {kind::trialVector, kind::mixedHessian, kind::intervalMixedHessian, kind::affineForm}) {
    // Clearing the context each time keeps an error of one kind from deciding the outcome of the
    // next.
    values.context.clearError(-1);
    EXPECT_TRUE(values.ofKind(k).constantLike(1, false)) << k;
    EXPECT_EQ(values.scratch.kind, k);
  }
}

TEST_F(ValueConversionTest, AGradientBecomesTheConstantOverItsVariables) {
  Value g(&values.context);
  ASSERT_TRUE(g.setKindSized(kind::gradient, 2));
  // Seeding gives the source a derivative to lose: the constant keeps the count of 2 variables,
  // but its partial is 0.
  static_cast<GradientValue&>(*g.payload).seedVariable(1, 7, 1);
  ASSERT_TRUE(g.constantLike(2.5, false));
  ASSERT_EQ(values.scratch.kind, kind::gradient);
  const auto& c = static_cast<const GradientValue&>(*values.scratch.payload);
  EXPECT_EQ(c.varCount, 2);
  EXPECT_EQ(c.value, 2.5);
  EXPECT_EQ(c.partial(1), 0);
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueConversionTest, NodesBecomeConstantsKeepingTheirSlotsOrPlainNumbers) {
  Value node(&values.context);
  ASSERT_TRUE(node.setKind(kind::adjointNode));
  // Slot 3 and value 7 are set so that the result can show what is kept and what is replaced: the
  // slot stays 3, the value becomes 2.5.
  static_cast<AdjointNodeValue&>(*node.payload).seedVariable(3, 7, &values.context);
  ASSERT_TRUE(node.constantLike(2.5, false));
  ASSERT_EQ(values.scratch.kind, kind::adjointNode);
  const auto& c = static_cast<const AdjointNodeValue&>(*values.scratch.payload);
  EXPECT_EQ(c.value, 2.5);
  EXPECT_EQ(c.partials[0], 0);
  EXPECT_EQ(c.own.index, 3);
  // These two node kinds have no constant form of their own and fall back to a plain number.
  for (ValueKind k : {kind::linearityNode, kind::graphNode}) {
    ASSERT_TRUE(values.ofKind(k).constantLike(2.5, false)) << k;
    EXPECT_EQ(values.scratch.kind, kind::number) << k;
    EXPECT_EQ(values.scratch.number, 2.5) << k;
  }
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueConversionTest, AnIntervalBecomesThePointConstant) {
  ASSERT_TRUE(values.ofKind(kind::interval).constantLike(2.5, false));
  ASSERT_EQ(values.scratch.kind, kind::interval);
  const auto& point = static_cast<const Interval&>(*values.scratch.payload);
  // Both bounds are the constant itself, an interval of width 0.
  EXPECT_EQ(point.lo, 2.5);
  EXPECT_EQ(point.hi, 2.5);
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueConversionTest, ColumnsAndRowsKeepTheirShapeAndNarrowTheLocation) {
  const Value& v = grid(3, 2);
  Value& out = values.make();
  // Indexes count from 1 within the array. Column 2 lies at sheet column 2 + 2 - 1 = 3 and keeps
  // rows 5 to 7; row 3 lies at sheet row 5 + 3 - 1 = 7 and keeps columns 2 to 3.
  const struct {
    bool byColumn;
    std::int32_t index;
    std::int32_t rows, columns;
    std::vector<double> numbers;
    test::RangeSpec range;
  } cases[] = {
      {true, 2, 3, 1, {12, 22, 32}, {1, 5, 3, 7, 3}},
      {true, 1, 3, 1, {11, 21, 31}, {1, 5, 2, 7, 2}},
      {false, 3, 1, 2, {31, 32}, {1, 7, 2, 7, 3}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.byColumn ? v.takeColumn(c.index, out, false) : v.takeRow(c.index, out, false));
    ASSERT_EQ(out.kind, kind::array);
    EXPECT_EQ(out.array->rows, c.rows);
    EXPECT_EQ(out.array->columns, c.columns);
    EXPECT_EQ(numbersOf(out), c.numbers);
    // With the last argument false the elements keep their kind, so integers stay integers.
    EXPECT_EQ(out.array->at(0, 0).kind, kind::integer);
    ASSERT_NE(out.location, nullptr);
    CellLocation expected;
    test::setRange(expected, c.range);
    EXPECT_TRUE(out.location->equals(expected)) << c.index;
    // The narrowed location is a separate object; narrowing the source's own would falsify the
    // range of the whole grid.
    EXPECT_NE(out.location.get(), v.location.get());
  }
}

TEST_F(ValueConversionTest, ASingleLineGivesOneElement) {
  const Value& row = grid(1, 3);
  Value& out = values.make();
  // One column of a single row is one element, so the result is a scalar, located at sheet column
  // 2 + 2 - 1 = 3.
  ASSERT_TRUE(row.takeColumn(2, out, false));
  EXPECT_EQ(out.kind, kind::integer);
  EXPECT_EQ(out.number, 12);
  EXPECT_EQ(out.location->column, 3);
  EXPECT_EQ(out.location->lastColumn, 3);
  const Value& column = grid(3, 1);
  ASSERT_TRUE(column.takeRow(3, out, false));
  EXPECT_EQ(out.kind, kind::integer);
  EXPECT_EQ(out.number, 31);
  EXPECT_EQ(out.location->row, 7);
  EXPECT_EQ(out.location->lastRow, 7);
}

TEST_F(ValueConversionTest, AColumnOrRowOutsideTheArrayLeavesOutReleased) {
  const Value& v = grid(2, 2);
  // Text and location are set beforehand so that the failed call has something to release.
  Value& out = values.text(L"old");
  out.location = std::make_unique<CellLocation>();
  EXPECT_FALSE(v.takeColumn(0, out, false));
  EXPECT_EQ(out.kind, kind::empty);
  EXPECT_EQ(out.location, nullptr);
  // Column 3 is one past the end of a 2 x 2 array, as 0 is one before its start.
  EXPECT_FALSE(v.takeColumn(3, out, false));
  EXPECT_FALSE(v.takeRow(0, out, true));
  EXPECT_FALSE(v.takeRow(3, out, true));
  EXPECT_EQ(out.kind, kind::empty);
}

TEST_F(ValueConversionTest, NormalisedElementsTakeTheFormOfArithmeticResults) {
  Value& v = grid(2, 2);
  v.array->at(1, 0).setBoolean(1);  // not a numeric kind: copied as it is
  v.array->at(0, 0).setString(L"t");
  Value& out = values.make();
  ASSERT_TRUE(v.takeColumn(1, out, true));
  EXPECT_EQ(out.array->at(0, 0).kind, kind::text);
  EXPECT_EQ(out.array->at(1, 0).kind, kind::boolean);
  ASSERT_TRUE(v.takeRow(2, out, true));
  EXPECT_EQ(out.array->at(0, 1).kind, kind::number);  // the integer 22 as a sum with 0
  EXPECT_EQ(out.array->at(0, 1).number, 22);
  // A Value that is not an array is copied whole, normalised as well.
  Value& scalar = values.integer(7);
  // A scalar counts as having one column and one row, so index 1 is accepted.
  ASSERT_TRUE(scalar.takeColumn(1, out, true));
  EXPECT_EQ(out.kind, kind::number);
  EXPECT_EQ(out.number, 7);
  ASSERT_TRUE(scalar.takeRow(1, out, false));
  EXPECT_EQ(out.kind, kind::integer);
  EXPECT_EQ(out.location, nullptr);
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST(AbsoluteValueTest, IsTheMagnitude) {
  EXPECT_EQ(absoluteValue(-2.5), 2.5);
  EXPECT_EQ(absoluteValue(3), 3);
  // Negative zero equals 0 in a comparison, so only the sign bit shows that the sign was removed.
  EXPECT_FALSE(std::signbit(absoluteValue(-0.0)));
}
