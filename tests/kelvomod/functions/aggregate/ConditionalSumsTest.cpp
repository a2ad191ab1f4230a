/*
 * Checks SUMIF and SUMIFS in two ways. Formula texts cover criteria, range shapes and results;
 * direct calls from a fixture cover what depends on the formula's cell, its call record and the
 * context. In both, the formula's CallCounter keeps the matched positions of a call and a flag
 * that turns this reuse off. A record entry is found by call number, so a repeated direct run
 * restarts the numbering first.
 */
#include "kelvomod/functions/aggregate/ConditionalSums.h"

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/CallCounter.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "support/CellRange.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using test::err;
using test::num;

namespace {

struct ConditionalSumCase {
  const wchar_t* formula;
  test::Outcome expected;
};

}  // namespace

// A sum range is read from its top left corner in the shape of the criteria range:
// {0.5,1,2,9;4,5,6,7} gives 0.5 + 1 + 2, while {0.5,1;2,3} has four cells but no third column and
// fails. A single sum value counts once a match, 3 x 2.5. In SUMIFS a position missing from a
// shorter criteria range is no match, hence 10.5 + 20.
TEST(ConditionalSums, SumIfAndSumIfsOverConstants) {
  const ConditionalSumCase cases[] = {
      {L"SUMIF({1,2,3.5},\">1\")", num(5.5)},
      {L"SUMIF({1,2,3},\">0\",2.5)", num(7.5)},
      {L"SUMIF({1,2,3},\">0\",{0.5,1,2,9;4,5,6,7})", num(3.5)},
      {L"SUMIF({1,2,3},\">0\",{0.5,1;2,3})", err(errorvalue::value)},
      {L"SUMIF({\"apple\",\"kiwi\",\"Avocado\"},\"a*\",{1.5,2,3})", num(4.5)},
      {L"SUMIF({\"aaab\",\"x\"},\"*aab\",{1.5,2})", num(1.5)},
      {L"SUMIF({1,2,3},\"<>2\",{1.5,\"t\",TRUE})", num(1.5)},
      {L"SUMIF({1,2},\">0\",{1,#DIV/0!})", err(errorvalue::div0)},
      {L"SUMIFS({10.5,20,30},{1,2,3},\">1\",{\"a\",\"b\",\"a\"},\"a\")", num(30)},
      {L"SUMIFS({10.5,20,30},{1,2,3},\">0\",{\"a\",\"a\"},\"a\")", num(30.5)},
      {L"SUMIFS({10,20,30},{1,2,3},{1,2})", err(errorvalue::ref)},
      {L"SUMIFS({10,20,30},{1,2,3})", err(errorvalue::value)},
      {L"SUMIFS({10,20,30})", err(errorvalue::value)},
  };
  for (const ConditionalSumCase& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::matches(&f.value(), c.expected))
        << std::string(c.formula, c.formula + std::wcslen(c.formula));
  }
}

TEST(ConditionalSums, SumsStartFromTheNumberZero) {
  FormulaEvaluation f(L"SUMIF({1,2,3},\">1\")");
  EXPECT_TRUE(test::holds(&f.value(), kind::number, 5));
  FormulaEvaluation scalar(L"SUMIF({1,2,3},\">0\",10)");
  EXPECT_TRUE(test::holds(&scalar.value(), kind::number, 30));
}

TEST(ConditionalSums, ASumRangeTooSmallRecordsError87) {
  FormulaEvaluation f(L"SUMIF({1,2,3},\">0\",{1,2})");
  EXPECT_EQ(f.error(), kErrorIncompatibleRanges);
  EXPECT_TRUE(test::holdsError(&f.value(), errorvalue::value));
}

TEST(ConditionalSums, UnchangedConstantRangesReuseTheMatchedPositions) {
  FormulaEvaluation f(L"SUMIF({1,2,3},\">1\")+SUMIF({4,5},\"<5\")");
  ASSERT_TRUE(test::holds(&f.value(), kind::number, 9));
  CallCounter& record = *f.statement().definition->callCounter();
  ASSERT_EQ(record.callLists.size(), 2u);
  // Positions are stored as flat zero-based row and column pairs: {0,1,0,2} is (0,1) and (0,2),
  // the cells 2 and 3 that pass ">1". The first SUMIF owns list 0, the second list 1.
  EXPECT_EQ(record.callLists[0], (std::vector<std::int32_t>{0, 1, 0, 2}));
  EXPECT_EQ(record.callLists[1], (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(record.callFlags, (std::vector<bool>{false, false}));
  // Only the remembered positions are read again, without testing
  // criteria: a position changed behind the call's back shows it.
  record.callLists[0] = {0, 0};
  // With list 0 now pointing at (0,0), the first call adds the 1 that fails ">1"; a fresh scan
  // would bring the total back to 9.
  const Value& again = *f.context().evaluator->run(&f.statement());
  EXPECT_TRUE(test::holds(&again, kind::number, 1 + 4));
}

class ConditionalSumCallTest : public ::testing::Test {
 protected:
  ConditionalSumCallTest() {
    formula.definition = std::make_unique<CodeBlock>();
    formula.value.location = std::make_unique<CellLocation>();
    test::setRange(*formula.value.location, {1, 5, 4, 5, 4});  // D5
    values.context.setCurrentSymbol(&formula);
    values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  }
  // The context points at formula, which is destroyed before values, so the pointer is cleared
  // while both still exist.
  ~ConditionalSumCallTest() override { values.context.setCurrentSymbol(nullptr); }

  // A column of numbers at rows first.. of column A (located when first > 0).
  Value& column(std::initializer_list<double> numbers, std::int32_t first = 0) {
    Value& v = values.make();
    v.makeArray(static_cast<std::int32_t>(numbers.size()), 1);
    std::int32_t i = 0;
    for (double x : numbers) v.array->at(i++, 0).setNumber(x);
    if (first > 0) {
      v.location = std::make_unique<CellLocation>();
      test::setRange(*v.location, {1, first, 1, first + i - 1, 1});
    }
    return v;
  }
  // One run of the formula calling f once.
  template <class F>
  Value* run(F f, std::initializer_list<const Value*> given) {
    // The first run finds no record yet. Later runs must count calls from 1 again, or the call
    // would be taken for the formula's second one and miss its remembered list.
    if (formula.definition->callCounter()) formula.definition->callCounter()->restart(-1);
    args = test::copiedArguments(values.context, given);
    std::size_t i = 0;
    for (const Value* g : given) {
      // The copies come without locations, and an array criterion needs its own to find the
      // formula's row.
      if (g->location) {
        args[i].location = std::make_unique<CellLocation>();
        args[i].location->assign(*g->location);
      }
      ++i;
    }
    return f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &values.context);
  }

  test::RuntimeValues values;
  Symbol formula{L"f"};
  std::vector<Value> args;
};

// The formula sits in row 5, so the criterion is the 4 of A5, and the range, summed itself for
// want of a sum range, gives 4. Moved to row 20, outside A1:A6, the formula finds no criterion:
// the sum is 0, not an error.
TEST_F(ConditionalSumCallTest, AnArrayCriterionIsTheCellInTheFormulasRow) {
  Value& range = column({1, 2, 3, 4, 5, 6});
  Value& criteria = column({9, 9, 9, 9, 4, 9}, 1);  // A1:A6; row 5 holds 4
  EXPECT_TRUE(test::holdsNumber(run(fnSUMIF, {&range, &criteria}), 4));
  formula.value.location->row = formula.value.location->lastRow = 20;
  EXPECT_TRUE(test::holdsNumber(run(fnSUMIF, {&range, &criteria}), 0));
}

// Remembered positions hold for one criterion: ">1" gives 2 + 3, and ">2" must not reuse that
// list.
TEST_F(ConditionalSumCallTest, AChangedCriterionScansAgain) {
  Value& range = column({1, 2, 3});
  EXPECT_TRUE(test::holdsNumber(run(fnSUMIF, {&range, &values.text(L">1")}), 5));
  EXPECT_TRUE(test::holdsNumber(run(fnSUMIF, {&range, &values.text(L">2")}), 3));
  EXPECT_TRUE(test::holdsNumber(run(fnSUMIF, {&range, &values.text(L">2")}), 3));
  // A call whose bit is set scans every time and remembers nothing.
  formula.definition->callCounter()->callFlags[0] = true;
  // Emptied first, so that a list still empty after the call shows nothing was stored.
  formula.definition->callCounter()->callLists[0].clear();
  EXPECT_TRUE(test::holdsNumber(run(fnSUMIF, {&range, &values.text(L"<3")}), 3));
  EXPECT_TRUE(formula.definition->callCounter()->callLists[0].empty());
}

// Two arguments are an incomplete SUMIFS call and would give #VALUE!, yet the dyn error in a range
// cell comes out, so it is looked for before the argument count is judged.
TEST_F(ConditionalSumCallTest, PendingReferencesPassBeforeAnything) {
  Value& range = column({1, 2});
  range.array->at(1, 0).setError(errorvalue::dyn);
  EXPECT_TRUE(test::holdsError(run(fnSUMIFS, {&range, &range}), errorvalue::dyn));
}

TEST(ConditionalSumsRecord, NoEvaluationRecordRecordsError2WithNa) {
  test::RuntimeValues v;  // no current formula
  std::vector<Value> args = test::copiedArguments(v.context, {&v.number(1), &v.number(1)});
  EXPECT_TRUE(test::holdsError(fnSUMIF(nullptr, 2, args.data(), &v.context), errorvalue::na));
  EXPECT_EQ(v.firstError(), kErrorNotEnoughMemory);
}
