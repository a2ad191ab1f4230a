/*
 * Checks MAX, MIN, their A and IFS variants, and how each treats text, booleans, errors and hidden
 * rows. Most expectations are formula strings evaluated and compared with a stored outcome. The
 * last two tests call the functions directly on hand-built values, since they need a cell location
 * or a row mask attached to an argument.
 */
#include "kelvomod/functions/statistics/MaxMinFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/CellLocation.h"
#include "support/CellRange.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kelvo;
using test::err;
using test::num;

namespace {

struct ExtremeCase {
  const wchar_t* formula;
  test::Outcome expected;
};

}  // namespace

// A boolean typed as an argument counts, so MAX(TRUE,-1) is 1, but one inside an array is skipped:
// MIN({4.5,"x";2.5,TRUE}) is 2.5, not 1. The A variants count text as 0, which is why MAXA("x",-3)
// gives 0.
TEST(MaxMinFunctions, ExtremesOverTypedValuesAndArrays) {
  const ExtremeCase cases[] = {
      // The running extreme starts beyond every finite number.
      {L"MAX(-1.75E+308)", num(-1.75e308)},
      {L"MIN(1.75E+308)", num(1.75e308)},
      {L"MAX(#N/A,#DIV/0!)", err(errorvalue::div0)},  // the last error
      {L"MAXA(#N/A,#DIV/0!)", err(errorvalue::na)},   // the first error
      {L"MAX(TRUE,-1)", num(1)},
      {L"MAX(-5,)", num(0)},
      {L"MAX()", num(0)},
      {L"MAX({\"a\",TRUE})", num(0)},
      {L"MAX(\"7\",3.5)", num(3.5)},
      {L"MIN({4.5,\"x\";2.5,TRUE})", num(2.5)},
      {L"MAX({1,#N/A})", err(errorvalue::na)},
      {L"MAXA(\"x\",-3)", num(0)},
      {L"MAXA(TRUE,0.5)", num(1)},
      {L"MINA({\"t\",4})", num(0)},
      {L"MINA(2.5,{3,#NUM!})", err(errorvalue::num)},
      {L"MAXA()", num(0)},
      {L"MAXIFS({1.5,5,3},{1,2,3},\"<3\")", num(5)},
      {L"MINIFS({1.5,5,3},{1,2,3},\">1\")", num(3)},
      {L"MAXIFS({1,#DIV/0!},{1,2},\">0\")", err(errorvalue::div0)},
      {L"MAXIFS({1,2},{1,2,3},\">0\")", err(errorvalue::value)},
      {L"MAXIFS({1,2},{1,2})", err(errorvalue::value)},
      {L"MINIFS({1,2},{1,2},{1})", err(errorvalue::ref)},
  };
  for (const ExtremeCase& c : cases) {
    FormulaEvaluation f(c.formula);
    // The tolerance is 0 because an extreme is one of its inputs and involves no rounding.
    EXPECT_TRUE(test::matches(&f.value(), c.expected, 0))
        << std::string(c.formula, c.formula + std::wcslen(c.formula));
  }
}

// The kind is checked as well as the value: a result of 0 held as a floating number would fail
// here.
TEST(MaxMinFunctions, NoMatchGivesTheIntegerZero) {
  for (const wchar_t* formula :
       {L"MAXIFS({-1,-2},{1,2},\">5\")", L"MINIFS({1,2},{1,2},\"x\")"}) {
    FormulaEvaluation f(formula);
    EXPECT_TRUE(test::holds(&f.value(), kind::integer, 0));
  }
}

TEST(MaxMinFunctions, BooleansFromCellsAreLeftOut) {
  test::RuntimeValues v;
  std::vector<Value> args = test::copiedArguments(v.context, {&v.boolean(true), &v.number(-1)});
  // The location makes TRUE count as read from a cell. Without it TRUE would be taken as 1 and the
  // maximum would be 1 instead of -1.
  args[0].location = std::make_unique<CellLocation>();
  test::setRange(*args[0].location, {1, 1, 1, 1, 1});
  EXPECT_TRUE(test::holdsNumber(fnMAX(nullptr, 2, args.data(), &v.context, 0), -1));
}

TEST(MaxMinFunctions, SkipFlagsLeaveOutHiddenRows) {
  test::RuntimeValues v;
  Value& range = v.make();
  ASSERT_TRUE(range.makeArray(3, 1));
  // The rows hold 0, 10 and 2, so the maximum shows whether the middle row was read.
  for (std::int32_t i = 0; i < 3; ++i) range.array->at(i, 0).setNumber(i == 1 ? 10 : i);
  range.location = std::make_unique<CellLocation>();
  test::setRange(*range.location, {1, 1, 1, 3, 1});
  range.location->mask = std::make_unique<CellMask>(range.location.get());
  ASSERT_TRUE(range.location->mask->allocate());
  // Row flags count from 0, so this hides the second row, the one holding 10.
  range.location->mask->rowFlags[1] = 1;
  EXPECT_TRUE(test::holdsNumber(fnMAX(nullptr, 1, &range, &v.context, 0), 10));
  EXPECT_TRUE(test::holdsNumber(fnMAX(nullptr, 1, &range, &v.context, SkipHiddenRows), 2));
  // The minimum is 0 with or without the hidden row, which shows that the visible rows are still
  // read.
  EXPECT_TRUE(test::holdsNumber(fnMIN(nullptr, 1, &range, &v.context, SkipHiddenRows), 0));
}
