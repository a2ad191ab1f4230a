/*
 * Checks how SUBTOTAL and AGGREGATE turn a function number into an aggregate and which cells they
 * leave out. Constant formulas cover the numbers, options and order statistics; a fixture with a
 * fake workbook supplies a hidden row and cell formulas for the masks. The last test picks an
 * aggregate by name instead of by number.
 */
#include "kelvomod/functions/aggregate/AggregateByName.h"
#include "kelvomod/functions/aggregate/SubtotalFunctions.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "support/CellRange.h"
#include "support/FakeWorkbook.h"
#include "support/FunctionResults.h"
#include "support/ResultText.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace kelvo;
using test::formulaGives;
using test::FormulaCase;

// Numbers are cut to whole ones (9.9 is 9), and 101 to 111 name the same aggregates as 1 to 11,
// with 12 and 100 already outside. An array gives its first cell: {9,1} sums to 3, where 1 would
// average to 1.5. The text "9" is not converted, but an error passes through.
TEST(SubtotalFunctions, SubtotalChoosesTheAggregateByNumber) {
  const FormulaCase cases[] = {
      {L"SUBTOTAL(9.9,{1,2,3})", L"6"},
      {L"SUBTOTAL(109,{1,2,3})", L"6"},
      {L"SUBTOTAL(1,{1,2,3},6)", L"3"},
      {L"SUBTOTAL(2,{1,\"a\",3})", L"2"},
      {L"SUBTOTAL(3,{1,\"a\",3})", L"3"},
      {L"SUBTOTAL(104,{1,7,3})", L"7"},
      {L"SUBTOTAL(6,{2,3})", L"6"},
      {L"SUBTOTAL(10,{1,2,3,4})", L"1.66666666666667"},
      {L"SUBTOTAL(111,{1,2,3,4})", L"1.25"},
      {L"SUBTOTAL({9,1},{1,2})", L"3"},
      {L"SUBTOTAL(9)", L"0"},
      {L"SUBTOTAL(12,{1,2,3})", L"#VALUE!"},
      {L"SUBTOTAL(100,{1})", L"#VALUE!"},
      {L"SUBTOTAL(0,{1})", L"#VALUE!"},
      {L"SUBTOTAL(1E+20,{1})", L"#VALUE!"},
      {L"SUBTOTAL(\"9\",{1})", L"#VALUE!"},
      {L"SUBTOTAL(#N/A,{1})", L"#N/A"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// Function numbers run from 1 to 19, and an error in the number wins over one in the option.
// Function 14 needs a fourth argument, hence #N/A with three. Options 3 and 6 skip error cells, 4
// does not.
TEST(SubtotalFunctions, AggregateChecksItsNumberOptionsAndArguments) {
  const FormulaCase cases[] = {
      {L"AGGREGATE(9,4)", L"#N/A"},
      {L"AGGREGATE(14,6,{1,2,3})", L"#N/A"},
      {L"AGGREGATE(20,0,{1})", L"#NUM!"},
      {L"AGGREGATE(0,0,{1})", L"#NUM!"},
      {L"AGGREGATE(9,8,{1})", L"#NUM!"},
      {L"AGGREGATE(9,-1,{1})", L"#NUM!"},
      {L"AGGREGATE(#N/A,#DIV/0!,{1})", L"#N/A"},
      {L"AGGREGATE(9,#DIV/0!,{1})", L"#DIV/0!"},
      {L"AGGREGATE(\"9\",0,{1})", L"#VALUE!"},
      {L"AGGREGATE({\"x\"},0,{1})", L"#VALUE!"},
      {L"AGGREGATE(9,{\"x\"},{1})", L"#VALUE!"},
      {L"AGGREGATE(9,6,{1,#DIV/0!,2})", L"3"},
      {L"AGGREGATE(9,4,{1,#DIV/0!,2})", L"#DIV/0!"},
      {L"AGGREGATE(9,3,{1,#DIV/0!,2},4)", L"7"},
      {L"AGGREGATE(4,6,{1,#N/A,7})", L"7"},
      {L"AGGREGATE(12,6,{1,2,3,4})", L"2.5"},
      {L"AGGREGATE(13,6,{1,1,2,2})", L"1"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// The order statistics against the definitions: LARGE and SMALL by rank;
// the inclusive percentile interpolates at (n - 1) p, the exclusive one at
// (n + 1) p (R's quantile types 7 and 6).
TEST(SubtotalFunctions, AggregateOrderStatisticsTakeTheirSecondArgument) {
  // For 16 the place is (4 - 1) x 0.25 = 0.75 past the first value, giving 1.75; for 18 it is 5 x
  // 0.25 = 1.25 counted from 1, giving 1.25. 17 and 19 take quartiles: 3 gives 1 + 3 x 0.75 =
  // 3.25, and 1 over seven values gives place 8 x 0.25 = 2.
  const FormulaCase cases[] = {
      {L"AGGREGATE(14,6,{1,#N/A,3,2},2)", L"2"},    {L"AGGREGATE(15,6,{3,1,2},1)", L"1"},
      {L"AGGREGATE(16,6,{1,2,3,4},0.25)", L"1.75"}, {L"AGGREGATE(17,6,{1,2,3,4},3)", L"3.25"},
      {L"AGGREGATE(18,6,{1,2,3,4},0.25)", L"1.25"}, {L"AGGREGATE(19,6,{1,2,3,4,5,6,7},1)", L"2"},
      {L"AGGREGATE(14,4,{1,#N/A,3},1)", L"#N/A"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// A1:A3 of sheet 1 holding 1, 2 and 4: row 2 hidden, A3 a formula that
// calls SUBTOTAL (or AGGREGATE).
class SubtotalMasksTest : public ::testing::Test {
 protected:
  SubtotalMasksTest() : host(test::attachFakeWorkbook(values.context)) {
    host.hiddenRows.insert({0, 1, 2});
  }

  // The arguments: the function number, the option when given, and the
  // range with a location of its own (a mask is filled once a location).
  Value* call(Value* (*function)(Value*, std::int32_t, Value*, Context*),
              std::vector<double> numbers) {
    // Growing the outer vector moves the inner ones without touching their elements, so the
    // arguments of past calls keep their addresses.
    std::vector<Value>& args = calls.emplace_back(numbers.size() + 1);
    for (std::size_t i = 0; i < args.size(); ++i) args[i].setContext(&values.context);
    for (std::size_t i = 0; i < numbers.size(); ++i) args[i].setNumber(numbers[i]);
    Value& range = args.back();
    range.makeArray(3, 1);
    range.array->at(0, 0).setNumber(1);
    range.array->at(1, 0).setNumber(2);
    range.array->at(2, 0).setNumber(4);
    range.location = std::make_unique<CellLocation>();
    test::setRange(*range.location, {1, 1, 1, 3, 1});
    return function(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &values.context);
  }

  test::RuntimeValues values;
  test::FakeWorkbookModel& host;
  std::vector<std::vector<Value>> calls;
};

TEST_F(SubtotalMasksTest, NestedSubtotalsAndHiddenRowsAreLeftOutAsAsked) {
  host.cellFormulas[{0, 1, 3, 1}] = L"=SUBTOTAL(9,B1:B2)";
  // Of 1, 2 and 4, A3 can drop out as nested and row 2 as hidden: 9 skips the nested cell (1 + 2),
  // 109 both, option 4 neither, option 5 the hidden row alone (1 + 4) and option 1 both.
  EXPECT_EQ(test::resultText(*call(fnSUBTOTAL, {9})), L"3");
  EXPECT_EQ(test::resultText(*call(fnSUBTOTAL, {109})), L"1");
  EXPECT_EQ(test::resultText(*call(fnAGGREGATE, {9, 4})), L"7");
  EXPECT_EQ(test::resultText(*call(fnAGGREGATE, {9, 5})), L"5");
  EXPECT_EQ(test::resultText(*call(fnAGGREGATE, {9, 1})), L"1");
}

// A cell calling AGGREGATE is an ordinary 4 to SUBTOTAL, hence 7. Options 0 and 2 skip it;
// function 2 counts, so its result is the two cells left.
TEST_F(SubtotalMasksTest, OnlyAggregateLeavesOutNestedAggregates) {
  host.cellFormulas[{0, 1, 3, 1}] = L"=AGGREGATE(9,4,B1:B2)";
  EXPECT_EQ(test::resultText(*call(fnSUBTOTAL, {9})), L"7");
  EXPECT_EQ(test::resultText(*call(fnAGGREGATE, {9, 0})), L"3");
  EXPECT_EQ(test::resultText(*call(fnAGGREGATE, {2, 2})), L"2");
}

// The range has a location, so its mask depends on the workbook; without one the call fails rather
// than summing unmasked cells.
TEST_F(SubtotalMasksTest, ARangeWithoutAWorkbookCannotBeMasked) {
  values.context.workbook.reset();
  EXPECT_TRUE(test::holdsError(call(fnSUBTOTAL, {9}), errorvalue::value));
  EXPECT_EQ(values.firstError(), kErrorSpecialFunction);
}

TEST(AggregateByName, NamesAreMatchedExactly) {
  test::RuntimeValues values;
  Value& numbers = values.make();
  numbers.makeArray(1, 4);
  // The cells are 1, 1, 2, 2: both values are modes, so MODE gives the first and MODE.MULT a
  // column of both, and STDEV.P is 0.5 as each cell lies 0.5 from the mean 1.5.
  for (std::int32_t j = 0; j < 4; ++j) numbers.array->at(0, j).setNumber(j < 2 ? 1 : 2);
  const struct {
    const wchar_t* name;
    const wchar_t* expected;
  } cases[] = {
      {L"SUM", L"6"},           {L"PERCENTOF", L"6"}, {L"sum", L"#VALUE!"},
      {L"", L"#VALUE!"},        {L"MODE", L"1"},      {L"MODE.SNGL", L"1"},
      {L"MODE.MULT", L"{1;2}"}, {L"STDEV.P", L"0.5"}, {L"CONCAT", L"\"1122\""},
  };
  for (const auto& c : cases) {
    Value out(&values.context);
    aggregateByName(&out, 1, &numbers, c.name, &values.context);
    EXPECT_EQ(test::resultText(out), c.expected) << test::narrowText(c.name);
  }
}
