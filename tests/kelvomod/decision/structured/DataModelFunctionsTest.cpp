/*
 * Tests the functions that tie a formula to definitions and run data kept outside the cell:
 * calculation parameters, decision tables, boxes, stored run values and the markers that hand back
 * their first argument. Functions with a definition receive the instance number of their call site
 * and find the definition by it. Run-dependent functions read their position from the built-in
 * dimension at index 3, which counts from 0 while points and runs count from 1. Each fixture owns
 * a model and copies results into its own value, out.
 */
#include "kelvomod/decision/structured/DataModelFunctions.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/UncertainFunction.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/RunResultStore.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/DecisionModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace kelvo;
using kelvo::test::DecisionModel;

namespace {

// Arguments of a direct call, contiguous as the dispatcher passes them.
class DataModelArguments {
 public:
  // Allocates one value more than asked for, so that data() points at a usable value even for a
  // count of 0. count() still gives the number of arguments alone.
  DataModelArguments(Context& context, std::size_t count)
      : values_(std::make_unique<Value[]>(count + 1)), count_(static_cast<std::int32_t>(count)) {
    for (std::size_t i = 0; i <= count; ++i) values_[i].setContext(&context);
  }
  Value& operator[](std::size_t i) { return values_[i]; }
  Value* data() { return values_.get(); }
  std::int32_t count() const { return count_; }

 private:
  // Heap storage makes the object movable without moving the values, so numberList can return one
  // by value.
  std::unique_ptr<Value[]> values_;
  std::int32_t count_;
};

class CalcParamTest : public ::testing::Test {
 protected:
  // Gives the registry one uncertain function with a calculation parameter, which the calls below
  // address as instance 1. The function owns the parameter; record is a plain pointer for looking
  // at it.
  CalcParamTest() {
    UncertainFunction* function = model.context.model->registry().addUncertainFunction();
    function->calcParameter = std::make_unique<CalcParameterRecord>();
    record = function->calcParameter.get();
    model.context.model->registry().buildIndexes();
  }
  // Points 1..m of the calculation runs, the current one c.
  void atPoint(std::int32_t c, std::int32_t m) {
    Dimension& d = *model.context.dimensions->builtIn[3];
    d.count = m;
    // Points are numbered from 1 but the index from 0, so point 5 of 6 has index 4.
    d.index = c - 1;
  }
  Value& calcParam(DataModelArguments& args) {
    // Every call writes to the same out, so a reference from an earlier call shows the newest
    // result.
    out.assign(*QORCALCPARAM(nullptr, 1, args.count(), args.data(), &model.context));
    return out;
  }
  DataModelArguments numberList(std::vector<double> numbers) {
    DataModelArguments args(model.context, 1);
    args[0].makeArray(1, static_cast<std::int32_t>(numbers.size()));
    for (std::size_t i = 0; i < numbers.size(); ++i)
      args[0].array->at(0, static_cast<std::int32_t>(i)).setNumber(numbers[i]);
    return args;
  }

  DecisionModel model;
  Value out{&model.context};
  CalcParameterRecord* record = nullptr;
};

TEST_F(CalcParamTest, TheRangeFormStepsFromLowerToUpper) {
  DataModelArguments args(model.context, 2);
  args[0].setNumber(0);
  args[1].setNumber(10);
  // The step is (10 - 0) / (5 - 1) = 2.5, so point 2 gives 2.5 and point 5 the upper bound.
  const double expected[] = {0, 2.5, 5, 7.5, 10};
  for (std::int32_t c = 1; c <= 5; ++c) {
    atPoint(c, 5);
    EXPECT_EQ(calcParam(args).number, expected[c - 1]);
  }
  // One point leaves no interval to divide by, and the result is the lower bound.
  atPoint(1, 1);
  EXPECT_EQ(calcParam(args).number, 0);
  EXPECT_EQ(model.firstError(), kNoError);
}

TEST_F(CalcParamTest, TheListFormWrapsAroundTheList) {
  DataModelArguments args = numberList({4, 8, 15});
  // Point 5 has index 4, and 4 modulo the list length 3 is 1, the second number.
  atPoint(5, 6);
  EXPECT_EQ(calcParam(args).number, 8);

  DataModelArguments mixed(model.context, 1);
  mixed[0].makeArray(1, 2);
  mixed[0].array->at(0, 0).setString(L"low");
  mixed[0].array->at(0, 1).setNumber(100);
  // Point 2 would pick the number 100, yet the text in the first place spoils the whole list.
  atPoint(2, 2);
  EXPECT_EQ(errorValueFromNumber(calcParam(mixed).number), errorvalue::value);
  EXPECT_EQ(model.firstError(), kErrorCalcParamType);
}

TEST_F(CalcParamTest, SingleRunsTakeTheBaseOrTheMidpoint) {
  DataModelArguments args(model.context, 2);
  args[0].setNumber(2);
  args[1].setNumber(6);
  atPoint(1, 3);
  // Run type 8 does not use the point. Without a base value it gives the midpoint (2 + 6) / 2 = 4,
  // and a base value set on the record takes precedence.
  model.context.runType = 8;
  EXPECT_EQ(calcParam(args).number, 4);
  record->baseValue = 5;
  EXPECT_EQ(calcParam(args).number, 5);
  // Back to stepping: point 1 gives the lower bound 2, although the record still has a base value.
  model.context.runType = 0;
  EXPECT_EQ(calcParam(args).number, 2);
}

TEST_F(CalcParamTest, ASetupEvaluationFillsTheRecord) {
  model.context.dimensionSetup = true;
  atPoint(1, 3);
  DataModelArguments range(model.context, 3);
  range[0].setNumber(0);
  range[1].setNumber(1);
  // The third argument is the base value and does not affect the points, which stay 0, 0.5 and 1.
  range[2].setNumber(0.25);
  calcParam(range);
  EXPECT_EQ(record->lower, 0);
  EXPECT_EQ(record->upper, 1);
  EXPECT_EQ(record->pointNumbers, (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(record->baseValue, 0.25);

  DataModelArguments list = numberList({7, -2, 3, 9});
  atPoint(1, 6);
  calcParam(list);
  // The bounds are the smallest and largest numbers, not the first and last: the list starts with
  // 7. Six points over four numbers wrap around, so 7 and -2 come again.
  EXPECT_EQ(record->lower, -2);
  EXPECT_EQ(record->upper, 9);
  EXPECT_EQ(record->pointNumbers, (std::vector<double>{7, -2, 3, 9, 7, -2}));
}

TEST_F(CalcParamTest, AZeroIsReplacedInTheLinearCoefficientMode) {
  DataModelArguments args(model.context, 2);
  args[0].setNumber(0);
  args[1].setNumber(10);
  atPoint(1, 5);
  model.context.evalMode = kind::degreeMap;
  // Point 1 from 0 to 10 would be 0; this mode puts a tiny positive number in its place.
  EXPECT_EQ(calcParam(args).number, 1.4901161193848e-8);
}

class DefinitionCallTest : public ::testing::Test {
 protected:
  // Takes the function as a pointer, as the definition functions share one signature. The returned
  // reference is out itself, which the tests also read directly.
  Value& call(Value* (*function)(Value*, std::int32_t, std::int32_t, Value*, Context*),
              std::int32_t instance, DataModelArguments& args) {
    out.assign(*function(nullptr, instance, args.count(), args.data(), &model.context));
    return out;
  }
  DecisionModel model;
  Value out{&model.context};
};

TEST_F(DefinitionCallTest, QorDecTableEvaluatesTheDefinitionOfTheCallSite) {
  std::int32_t index = 0;
  model.table({L"sign",
               kelvo::hitpolicy::first,
               {L"x"},
               {L"s"},
               {{{L"< 0"}, {L"-1"}}, {{L">= 0"}, {L"1"}}},
               {},
               {},
               {}},
              &index);
  // Three arguments come before the inputs, so x is the fourth: -3 meets < 0 and the first rule
  // gives -1.
  DataModelArguments args(model.context, 4);
  args[0].setNumber(0);
  args[1].setKind(kind::missing);
  args[2].setNumber(0);
  args[3].setNumber(-3);
  EXPECT_EQ(call(QorDecTable, index, args).number, -1);
  // No table is defined at the next index, so the call gives #REF! and records the general table
  // error.
  EXPECT_EQ(call(QorDecTable, index + 1, args).kind, kind::error);
  EXPECT_EQ(errorValueFromNumber(out.number), errorvalue::ref);
  EXPECT_EQ(model.firstError(), kErrorDecisionTableGeneral);
}

TEST_F(DefinitionCallTest, QorDecTableChecksItsArgumentsBeforeTheLookup) {
  DataModelArguments args(model.context, 3);
  // No table is defined here either, but the result is #VALUE! and not #REF!, which shows that the
  // argument check comes first.
  EXPECT_EQ(errorValueFromNumber(call(QorDecTable, 1, args).number), errorvalue::value);
  EXPECT_EQ(model.firstError(), kErrorDecisionTableArguments);
}

TEST_F(DefinitionCallTest, BoxesOfTheCallSite) {
  std::int32_t boxIndex = 0;
  std::int32_t iteratorIndex = 0;
  model.box({L"twice", boxlanguage::feel, {{L"a", L""}}, {}, L"a * 2", L""}, &boxIndex);
  model.iterator(
      {L"upTo", boxlanguage::feel, iteratortype::forEach, {{L"i", L"1", L"3"}}, {}, L"i", L""},
      &iteratorIndex);
  DataModelArguments args(model.context, 2);
  // The inputs of a box start at the second argument, so a is 21 and the result 42.
  args[1].setNumber(21);
  EXPECT_EQ(call(QorBoxFunction, boxIndex, args).number, 42);
  // The iterator takes its bounds 1 and 3 from the definition, so the call has no inputs and lists
  // three rows.
  DataModelArguments none(model.context, 1);
  const Value& listed = call(QorBoxIterator, iteratorIndex, none);
  ASSERT_EQ(listed.kind, kind::array);
  EXPECT_EQ(listed.array->rows, 3);
  EXPECT_EQ(model.firstError(), kNoError);
  // An iterator's index is no valid index for a box function, even though a definition stands
  // there.
  call(QorBoxFunction, iteratorIndex, args);
  EXPECT_EQ(model.firstError(), kErrorBoxFunctionGeneral);
}

TEST_F(DefinitionCallTest, QorBoxIteratorWithoutDefinition) {
  DataModelArguments args(model.context, 1);
  EXPECT_EQ(errorValueFromNumber(call(QorBoxIterator, 1, args).number), errorvalue::ref);
  EXPECT_EQ(model.firstError(), kErrorBoxIteratorGeneral);
}

class CalcValueTest : public ::testing::Test {
 protected:
  // Stores two runs for one cell, 10 and then 20, and makes the second the current one (index 1).
  CalcValueTest() {
    RunResultStore& store = *model.context.runResults;
    const std::size_t cell = store.addCell(L"s1!B2");
    for (double x : {10.0, 20.0}) store.cellValue(store.addRun(), cell)->setNumber(x);
    model.context.runType = 10;
    Dimension& runs = *model.context.dimensions->builtIn[3];
    runs.count = 2;
    runs.index = 1;
  }
  Value& calcValue(DataModelArguments& args) {
    out.assign(*QorCalcValue(nullptr, args.count(), args.data(), &model.context));
    return out;
  }
  // B2 on sheet 1.
  void locate(Value& v) {
    v.location = std::make_unique<CellLocation>();
    v.location->set(1, 2, 2, 2, 2, 0);
  }
  DecisionModel model;
  Value out{&model.context};
};

TEST_F(CalcValueTest, ARunIsReadByTheCellsName) {
  DataModelArguments current(model.context, 1);
  // The 0 in the argument must not matter: the cell is found by its location, and the current run
  // gives 20.
  current[0].setNumber(0);
  locate(current[0]);
  EXPECT_EQ(calcValue(current).number, 20);
  struct Case {
    // Runs count from 1. Numbers below 1 read the first run, while 3 lies beyond the two stored
    // runs and gives #N/A.
    double run;
    double expected;  // NaN: #N/A
  } cases[] = {{1, 10}, {0, 10}, {-4, 10}, {2, 20}, {3, std::nan("")}};
  for (const Case& c : cases) {
    DataModelArguments args(model.context, 2);
    locate(args[0]);
    args[1].setNumber(c.run);
    const Value& v = calcValue(args);
    // NaN compares unequal even to itself, so this case needs its own test.
    if (std::isnan(c.expected))
      EXPECT_EQ(errorValueFromNumber(v.number), errorvalue::na);
    else
      EXPECT_EQ(v.number, c.expected);
  }
  EXPECT_EQ(model.firstError(), kNoError);
}

TEST_F(CalcValueTest, OnlyASingleCellIsAccepted) {
  DataModelArguments args(model.context, 1);
  // A plain number without a location names no cell, hence #REF!.
  args[0].setNumber(1);
  EXPECT_EQ(errorValueFromNumber(calcValue(args).number), errorvalue::ref);
  EXPECT_EQ(model.firstError(), kErrorCalcValueArgument);
}

TEST(MarkerFunctionTest, TheFirstArgumentIsTheResult) {
  DecisionModel model;
  DataModelArguments args(model.context, 3);
  args[0].makeArray(2, 2);
  // Set in the last cell, so a result cut down to its first cell would not pass.
  args[0].array->at(1, 1).setNumber(4);
  Value out(&model.context);
  for (auto function : {QorDataSrc, QorModelSrc, QorExport}) {
    out.assign(*function(nullptr, args.count(), args.data(), &model.context));
    ASSERT_EQ(out.kind, kind::array);
    EXPECT_EQ(out.array->at(1, 1).number, 4);
  }
}

}  // namespace
