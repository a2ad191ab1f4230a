/*
 * Checks the functions that mark and parameterise optimization and sensitivity runs. The tests set
 * the run's state directly in the context, namely the optimization dimension, the run kind, the
 * sensitivity points and the evaluation mode, and then call a function and compare its value.
 * Parameter functions also take an index, and index 1 leads to the record made by parameterRecord,
 * which supplies a range or receives one. State set in a test stays in force for its later calls,
 * so the order of the assignments matters.
 */
#include "kelvomod/uncertainty/optimization/OptimizationFunctions.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FormulaTable.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using MarkerFn = Value* (*)(Value*, std::int32_t, Value*, Context*);
using ParameterFn = Value* (*)(Value*, std::int32_t, std::int32_t, Value*, Context*);

ErrorValueCode errorOfOptimizationValue(const Value& v) {
  // 0 means that the value is no error.
  return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
}

class OptimizationFunctionsTest : public ::testing::Test {
 protected:
  const Value& callNumbers(MarkerFn f, const std::vector<double>& numbers) {
    std::vector<Value>& args = u.arguments(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) args[i].setNumber(numbers[i]);
    return *f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  const Value& parameter(ParameterFn f, std::int32_t index, const std::vector<double>& numbers) {
    std::vector<Value>& args = u.arguments(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) args[i].setNumber(numbers[i]);
    return *f(nullptr, index, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  // The record of uncertain function 1.
  CalcParameterRecord& parameterRecord() {
    // The indexes are rebuilt once the function has been added, so that a call with index 1 finds
    // this record. The reference returned stays owned by the function through its unique_ptr.
    UncertainFunction* f = u.registry().addUncertainFunction();
    f->calcParameter = std::make_unique<CalcParameterRecord>();
    EXPECT_TRUE(u.context.model->rebuildIndexes(true));
    return *f->calcParameter;
  }
  void inOptimization(std::int32_t o, std::int32_t optimizations, std::int32_t runKind) {
    Dimension& dimension = *u.context.dimensions->builtIn[2];
    dimension.count = optimizations;
    // The dimension counts from 0 while o counts from 1: the third of four optimizations is stored
    // as index 2.
    dimension.index = o - 1;
    u.context.runKind = runKind;
  }
  static std::vector<double> vectorOf(const Value& v) {
    std::vector<double> out;
    // Anything but a trial vector gives an empty result, so a comparison with expected points
    // fails without reading a vector that is not there.
    if (v.kind != kind::trialVector) return out;
    const VectorValue& trials = UncertaintyContext::trials(v);
    for (std::int32_t j = 1; j <= trials.count; ++j) out.push_back(trials.element(j));
    return out;
  }

  UncertaintyContext u;
};

TEST_F(OptimizationFunctionsTest, MarkersOutsideTheAnalysis) {
  std::vector<Value>& range = u.arguments(1);
  range[0].setNumber(0);
  range[0].location = std::make_unique<CellLocation>();
  // Three rows by four columns make the 12 expected below. The count comes from the location, not
  // from the value 0 that the argument holds.
  range[0].location->set(1, 1, 1, 3, 4, 0);  // A1:D3
  EXPECT_EQ(QorVar(nullptr, 1, range.data(), &u.context)->number, 12);
  EXPECT_EQ(QorUVar(nullptr, 1, range.data(), &u.context)->number, 12);

  struct Case {
    MarkerFn f;
    std::vector<double> arguments;
    double expected;  // NaN: an empty value
  };
  const double empty = std::nan("");
  // Without a location QorVar gives 0, even for the number 5. QorModel and QorOption pass on their
  // second argument, and QorModel has an empty value when there is none. QorOptValue passes on a
  // lone argument but gives 0 for two.
  const Case cases[] = {
      {QorVar, {5}, 0},       {QorVar, {}, 0},          {QorCon, {1, 2, 3}, 0},
      {QorEngine, {1}, 0},    {QorModel, {1, 2}, 2},    {QorModel, {1}, empty},
      {QorObj, {7}, 7},       {QorObj, {}, empty},      {QorOption, {1, 9}, 9},
      {QorOptValue, {5}, 5},  {QorOptValue, {5, 6}, 0}, {QorSenValue, {4}, 4},
      {QorOptStatus, {3}, 0},
  };
  for (const Case& c : cases) {
    const Value& v = callNumbers(c.f, c.arguments);
    // NaN compares unequal to itself, so the marker for an empty value has to be recognised with
    // isnan.
    if (std::isnan(c.expected))
      EXPECT_EQ(v.kind, kind::empty);
    else
      EXPECT_EQ(v.number, c.expected);
  }
  // These two functions take neither a count nor a context, so they do not fit MarkerFn and are
  // called directly.
  Value three(&u.context);
  three.setNumber(3);
  EXPECT_EQ(QorInput(nullptr, &three)->number, 3);
  EXPECT_EQ(QorModelDesc(nullptr, &three)->number, 3);
}

TEST_F(OptimizationFunctionsTest, CurrentOptimization) {
  // With no run set up, the current optimization is 1.
  EXPECT_EQ(QorCurrentOpt(nullptr, &u.context)->number, 1);
  inOptimization(3, 4, 11);
  EXPECT_EQ(QorCurrentOpt(nullptr, &u.context)->number, 3);

  // Read in the registration pass of the structure analysis: the formula
  // table is marked.
  u.context.formulaTable = std::make_unique<FormulaTable>(&u.context);
  // In this mode the function returns a degreeMap value instead of the number. The table has to
  // exist before the call, since the call sets the mark in it.
  u.context.evalMode = kind::degreeMap;
  u.context.registrationPass = true;
  EXPECT_EQ(QorCurrentOpt(nullptr, &u.context)->kind, kind::degreeMap);
  EXPECT_EQ(u.context.formulaTable->optimizationDependent, 1);
}

TEST_F(OptimizationFunctionsTest, OptimizationParameter) {
  struct Case {
    std::int32_t o, optimizations, runKind;
    std::vector<double> arguments;
    double expected;
  };
  // The values are spread evenly over the range: optimization 2 of 3 gives 10 + 1/2 * 10 = 15.
  // With one optimization there is no step to take; run kind 6 then gives the midpoint 15 and run
  // kind 0 the lower end 10.
  const Case cases[] = {
      {1, 3, 11, {10, 20}, 10}, {2, 3, 11, {10, 20}, 15}, {3, 3, 11, {10, 20}, 20},
      {2, 3, 8, {10, 20}, 15},  {2, 3, 10, {10, 20}, 15}, {1, 1, 6, {10, 20}, 15},
      {2, 3, 6, {10, 20}, 15},  {1, 1, 0, {10, 20}, 10},
  };
  for (const Case& c : cases) {
    inOptimization(c.o, c.optimizations, c.runKind);
    EXPECT_EQ(parameter(QorOptParam, 0, c.arguments).number, c.expected)
        << c.o << " of " << c.optimizations << " run kind " << c.runKind;
  }
  CalcParameterRecord& record = parameterRecord();
  u.context.registrationPass = true;
  inOptimization(2, 3, 8);
  // In the registration pass the third argument, the base value 12, is returned in place of 15,
  // the point of optimization 2. The record receives the points of all three optimizations.
  EXPECT_EQ(parameter(QorOptParam, 1, {10, 20, 12}).number, 12);
  EXPECT_EQ(record.pointNumbers, (std::vector<double>{10, 15, 20}));

  std::vector<Value>& args = u.arguments(3);
  // A text, a number and a text cannot form a range with a base value, so the call is refused.
  args[0].setString(L"x");
  args[1].setNumber(1);
  args[2].setString(L"base");
  EXPECT_EQ(errorOfOptimizationValue(*QorOptParam(nullptr, 1, 3, args.data(), &u.context)),
            errorvalue::value);
}

TEST_F(OptimizationFunctionsTest, OptimizationParameterTable) {
  std::vector<Value>& table = u.arguments(1);
  // Optimization 5 on a table of three takes the element at (5 - 1) mod 3 = 1 counted from 0,
  // which is the number 2.
  inOptimization(5, 5, 11);
  ASSERT_TRUE(table[0].makeArray(1, 3));
  for (std::int32_t i = 0; i < 3; ++i) table[0].array->at(0, i).setNumber(i + 1);
  EXPECT_EQ(QorOptParam(nullptr, 0, 1, table.data(), &u.context)->number, 2);  // wraps

  ASSERT_TRUE(table[0].makeArray(1, 5));
  // Optimization 5 now falls on the last element, the number 4, but the table begins with a text.
  // The mixed types are refused, and the context records the reason.
  table[0].array->at(0, 0).setString(L"a");
  for (std::int32_t i = 1; i < 5; ++i) table[0].array->at(0, i).setNumber(i);
  u.context.clearError(-1);
  EXPECT_EQ(errorOfOptimizationValue(*QorOptParam(nullptr, 0, 1, table.data(), &u.context)),
            errorvalue::value);
  EXPECT_EQ(u.context.errorCode, kErrorCalcParamType);
}

TEST_F(OptimizationFunctionsTest, SensitivityPointsWithoutDimensions) {
  CalcParameterRecord& record = parameterRecord();
  record.lower = 0;
  record.upper = 10;
  SensitivityPoints& points = u.context.dimensions->sensitivity;
  points.pointCount = 5;
  points.point = 3;
  // Point 3 of 5 lies at 0 + 2/4 * 10 = 5. Had the arguments 100 and 200 been used, the result
  // would be 150.
  EXPECT_EQ(parameter(QorSenParam, 1, {100, 200}).number, 5);  // the record's range serves
  // Points count from 1, so 0 means that no point is current. A single value is then not
  // available, but in trial vector mode the call returns all five points at once, 10 / 4 = 2.5
  // apart.
  points.point = 0;
  EXPECT_EQ(errorOfOptimizationValue(parameter(QorSenParam, 1, {0, 10})), errorvalue::na);
  u.context.evalMode = kind::trialVector;
  EXPECT_EQ(vectorOf(parameter(QorSenParam, 1, {0, 10})),
            (std::vector<double>{0, 2.5, 5, 7.5, 10}));
  // Without an entry there is no range to read.
  EXPECT_EQ(errorOfOptimizationValue(parameter(QorSenParam, 7, {0, 10})), errorvalue::na);
}

TEST_F(OptimizationFunctionsTest, SensitivityPointsCrossed) {
  CalcParameterRecord& record = parameterRecord();
  record.lower = 0;
  record.upper = 1;
  Dimension first(11, 0, 2);
  Dimension second(12, 0, 3);
  SensitivityPoints& points = u.context.dimensions->sensitivity;
  points.dimension1 = &first;
  points.dimension2 = &second;
  // The count is the product of the two dimension sizes, 2 * 3. The first dimension varies
  // fastest: point 4 has position (4 - 1) / 2 = 1 in the second, rounded down, which is the middle
  // value 0.5.
  points.pointCount = 6;
  record.boundDimension = &second;
  std::vector<double> byPoint;
  // The loop counts in points.point itself because the function reads the current point from
  // there. It ends at 7, so the field is set again before the next call.
  for (points.point = 1; points.point <= 6; ++points.point)
    byPoint.push_back(parameter(QorSenParam, 1, {0, 1}).number);
  EXPECT_EQ(byPoint, (std::vector<double>{0, 0, 0.5, 0.5, 1, 1}));

  points.point = 0;
  u.context.evalMode = kind::trialVector;
  // Bound to the first dimension, which has two elements, the parameter alternates between the two
  // ends of its range.
  record.boundDimension = &first;
  EXPECT_EQ(vectorOf(parameter(QorSenParam, 1, {0, 1})), (std::vector<double>{0, 1, 0, 1, 0, 1}));

  // Bound to neither dimension: the base value, else the midpoint.
  record.boundDimension = nullptr;
  EXPECT_EQ(parameter(QorSenParam, 1, {0, 1}).number, 0.5);
  // The context holds pointers to the local dimensions and outlives them, so they are cleared
  // before the locals go out of scope.
  points.dimension1 = nullptr;
  points.dimension2 = nullptr;
}

TEST_F(OptimizationFunctionsTest, SensitivityByDimensionAndSinglePoints) {
  CalcParameterRecord& record = parameterRecord();
  record.lower = 4;
  record.upper = 8;
  Dimension first(11, 0, 3);
  Dimension single(12, 0, 1);
  SensitivityPoints& points = u.context.dimensions->sensitivity;
  points.dimension1 = &first;
  points.dimension2 = &single;
  points.pointCount = 3;
  points.byDimension = 1;
  record.boundDimension = &first;
  // With byDimension set, the position comes from the dimension's own index and not from a point
  // number. Index 2 of 0 to 2 is the upper end: 4 + 2/2 * 4 = 8.
  first.index = 2;
  EXPECT_EQ(parameter(QorSenParam, 1, {0, 1}).number, 8);
  // A dimension of one element: the lower end, no division by zero.
  record.boundDimension = &single;
  EXPECT_EQ(parameter(QorSenParam, 1, {0, 1}).number, 4);
  points.dimension1 = nullptr;
  points.dimension2 = nullptr;
}

TEST_F(OptimizationFunctionsTest, SensitivityTables) {
  CalcParameterRecord& record = parameterRecord();
  std::vector<Value>& table = u.arguments(1);
  // Elements are numbered along the rows: 3, the text, -1, then the boolean.
  ASSERT_TRUE(table[0].makeArray(2, 2));
  table[0].array->at(0, 0).setNumber(3);
  table[0].array->at(0, 1).setString(L"t");
  table[0].array->at(1, 0).setNumber(-1);
  table[0].array->at(1, 1).setBoolean(1);
  // At rest: the table's range is kept, the value is its midpoint.
  u.context.registrationPass = true;
  // The text does not count towards the range, so it runs from -1 to 3 with the midpoint (-1 + 3)
  // / 2 = 1. The record is filled by this call, which is why it is read only afterwards.
  EXPECT_EQ(QorSenParam(nullptr, 1, 1, table.data(), &u.context)->number, 1);
  EXPECT_EQ(record.lower, -1);
  EXPECT_EQ(record.upper, 3);
  // In a run of points: table element k, NaN for a text or a boolean.
  SensitivityPoints& points = u.context.dimensions->sensitivity;
  points.pointCount = 4;
  // Element 3 is the first cell of the second row, -1. Having points to run takes precedence over
  // the registration pass, which is still switched on.
  points.point = 3;
  EXPECT_EQ(QorSenParam(nullptr, 1, 1, table.data(), &u.context)->number, -1);
  points.point = 2;
  EXPECT_TRUE(std::isnan(QorSenParam(nullptr, 1, 1, table.data(), &u.context)->number));
}

}  // namespace
}  // namespace kelvo
