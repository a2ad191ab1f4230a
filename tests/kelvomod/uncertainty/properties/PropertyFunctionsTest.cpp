/*
 * Checks the functions that build distribution properties and those that report on the simulation.
 * A property is a one-row array with its numeric code first and its parameters after it, and the
 * tests compare these cells or the error value returned instead. Descriptive properties depend on
 * the registration pass, and the counts depend on the simulation set up in the context, so the
 * tests switch that state between calls. QorMakeInput is checked by what it writes to its variable
 * as well as by its value.
 */
#include "kelvomod/uncertainty/properties/PropertyFunctions.h"

#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using PropertyFn = Value* (*)(Value*, std::int32_t, Value*, Context*);

class PropertyFunctionsTest : public ::testing::Test {
 protected:
  const Value& call(PropertyFn f, std::vector<Value>& args) {
    return *f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  const Value& withNumbers(PropertyFn f, const std::vector<double>& numbers) {
    std::vector<Value>& args = u.arguments(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) args[i].setNumber(numbers[i]);
    return call(f, args);
  }
  // The elements of a one-row property array, the code first.
  static std::vector<double> elements(const Value& v) {
    std::vector<double> out;
    if (v.kind != kind::array) return out;
    // Only the number of a cell is collected, so texts, trial vectors and NaN have to be checked
    // on the cell itself.
    for (std::int32_t c = 0; c < v.array->columns; ++c) out.push_back(v.array->at(0, c).number);
    return out;
  }
  static ErrorValueCode errorOf(const Value& v) {
    // Returns 0 for a value that is no error, which is why successful cases carry 0 as their
    // error.
    return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
  }

  UncertaintyContext u;
};

TEST_F(PropertyFunctionsTest, TruncationAndCensorArrays) {
  struct Case {
    PropertyFn f;
    std::vector<double> arguments;
    std::vector<double> built;  // empty: the error
    ErrorValueCode error;
  };
  // The third truncation argument defaults to 1 in QorTruncate and 3 in QorTruncateP. With 3 the
  // limits are probabilities, so 0.05 and 0.95 pass while 5 and 95 are refused. QorTruncate
  // refuses 4, and also 1e12, which exceeds the 32-bit integer range. QorCensor is more lenient:
  // 2.9 is cut to 2, and 7 falls back to 1.
  const Case cases[] = {
      {QorTruncate, {0.05, 0.95, 3}, {1359, 0.05, 0.95, 3}, 0},
      {QorTruncate, {5, 95, 3}, {}, errorvalue::num},
      {QorTruncate, {1, 2, 4}, {}, errorvalue::num},
      {QorTruncate, {1, 2, 0}, {1359, 1, 2, 0}, 0},
      {QorTruncate, {1, 2, -1}, {1359, 1, 2, -1}, 0},
      {QorTruncate, {1, 2}, {1359, 1, 2, 1}, 0},
      {QorTruncate, {1, 2, 1e12}, {}, errorvalue::num},
      {QorTruncateP, {-0.1, 0.9}, {}, errorvalue::num},
      {QorTruncateP, {0.1, 0.9}, {9451, 0.1, 0.9, 3}, 0},
      {QorCensor, {0, 100, 2.9}, {1368, 0, 100, 2}, 0},
      {QorCensor, {0, 100, 7}, {1368, 0, 100, 1}, 0},
      {QorShift, {4}, {1358, 4}, 0},
  };
  for (const Case& c : cases) {
    const Value& v = withNumbers(c.f, c.arguments);
    if (c.built.empty())
      EXPECT_EQ(errorOf(v), c.error) << c.arguments[0] << " " << c.arguments[1];
    else
      EXPECT_EQ(elements(v), c.built) << c.arguments[0] << " " << c.arguments[1];
  }
  // Codes from the refused cases above are cleared first, so the code and the detail text checked
  // here come from this one call.
  u.context.clearError(-1);
  withNumbers(QorTruncate, {5, 95, 3});
  EXPECT_EQ(u.context.errorCode, kErrorInfeasibleArgument);
  ASSERT_TRUE(u.context.errorDetail);
  EXPECT_EQ(u.context.errorDetail->detail, L"invalid QorTruncate");
}

TEST_F(PropertyFunctionsTest, ShiftKeepsATrialVectorAndRefusesTexts) {
  std::vector<Value>& args = u.arguments(1);
  // The vector has to stay whole as a single cell of the property, not be reduced to one number.
  UncertaintyContext::trialVector(args[0], 3, [](std::int32_t j) { return 1.0 * j; });
  const Value& v = call(QorShift, args);
  ASSERT_EQ(v.kind, kind::array);
  EXPECT_EQ(v.array->at(0, 1).kind, kind::trialVector);
  args[0].setString(L"a");
  EXPECT_EQ(errorOf(call(QorShift, args)), errorvalue::num);
  // An error argument is returned as it is, unlike the text before it, which becomes num.
  args[0].setError(errorvalue::div0);
  EXPECT_EQ(errorOf(call(QorShift, args)), errorvalue::div0);
}

TEST_F(PropertyFunctionsTest, LockValues) {
  // Without an argument the lock value is infinity, and with FALSE it is NaN; both differ from any
  // ordinary number such as the 7 below.
  std::vector<Value>& none = u.arguments(0);
  const Value& open = call(QorLock, none);
  ASSERT_EQ(open.kind, kind::array);
  EXPECT_EQ(open.array->at(0, 1).number, std::numeric_limits<double>::infinity());
  ASSERT_TRUE(u.context.diagnostics);
  EXPECT_EQ(u.context.diagnostics->firstType, 24);
  EXPECT_EQ(u.context.modelPropertyFlags, (std::array<std::uint8_t, 3>{0, 0, 0}));

  std::vector<Value>& args = u.arguments(1);
  args[0].setBoolean(0);
  EXPECT_TRUE(std::isnan(call(QorLock, args).array->at(0, 1).number));
  args[0].setNumber(7);
  EXPECT_EQ(elements(call(QorLock, args)), (std::vector<double>{1356, 7}));
  args[0].setString(L"a");
  EXPECT_EQ(errorOf(call(QorLock, args)), errorvalue::value);
  // The error na is accepted as a lock value and stored in the array, whereas div0 below makes the
  // whole call return an error.
  args[0].setError(errorvalue::na);
  const Value& na = call(QorLock, args);
  ASSERT_EQ(na.kind, kind::array);
  EXPECT_EQ(na.array->at(0, 1).kind, kind::error);
  args[0].setError(errorvalue::div0);
  EXPECT_EQ(errorOf(call(QorLock, args)), errorvalue::div0);
}

TEST_F(PropertyFunctionsTest, DescriptivePropertiesAreBuiltInTheRegistrationPassOnly) {
  // Outside the registration pass the result is the integer 0 and no array, whatever the argument.
  const Value& outside = withNumbers(QorBaseCase, {2.7});
  EXPECT_EQ(outside.kind, kind::integer);
  EXPECT_EQ(outside.number, 0);

  // The calls from here on rely on this pass being active. Numbers are then cut to integers, 2.7
  // to 2, and 1e12 is refused because it does not fit a 32-bit integer.
  u.registrationPass();
  EXPECT_EQ(elements(withNumbers(QorBaseCase, {2.7})), (std::vector<double>{1365, 2}));
  EXPECT_EQ(errorOf(withNumbers(QorBaseCase, {1e12})), errorvalue::num);
  EXPECT_EQ(errorOf(withNumbers(QorName, {5})), errorvalue::value);
  // The array keeps five cells however few arguments are given; the missing ones are 0.
  EXPECT_EQ(elements(withNumbers(QorSeed, {42})), (std::vector<double>{1366, 42, 0, 0, 0}));
  EXPECT_EQ(elements(withNumbers(QorSeed, {})), (std::vector<double>{1366, 0, 0, 0, 0}));
  EXPECT_EQ(elements(withNumbers(QorIsDate, {3})), (std::vector<double>{9460, 1}));
  EXPECT_EQ(elements(*QorCollect(nullptr, &u.context)), (std::vector<double>{1351}));

  std::vector<Value>& text = u.arguments(1);
  text[0].setString(L"kg");
  const Value& units = call(QorUnits, text);
  ASSERT_EQ(units.kind, kind::array);
  EXPECT_EQ(units.array->at(0, 0).number, property_code::units);
  EXPECT_EQ(units.array->at(0, 1).text, L"kg");

  // Two texts give num, while two numbers give value.
  std::vector<Value>& library = u.arguments(2);
  library[0].setString(L"x");
  library[1].setString(L"y");
  EXPECT_EQ(errorOf(call(QorLibrary, library)), errorvalue::num);
  library[0].setNumber(3.5);
  library[1].setNumber(1);
  EXPECT_EQ(errorOf(call(QorLibrary, library)), errorvalue::value);
}

TEST_F(PropertyFunctionsTest, SimulationInformation) {
  // With no simulation set up, the count and the current simulation are both 1, and there is no
  // convergence to report. No arguments are passed, so the argument pointer may be null.
  EXPECT_EQ(QorCount(nullptr, 0, nullptr, &u.context)->number, 1);
  EXPECT_EQ(QorCurrentSim(nullptr, &u.context)->number, 1);
  EXPECT_EQ(errorOf(*QorConverged(nullptr, 0, nullptr, &u.context)), errorvalue::na);
  // The count is the sum of both figures, 10 + 90 = 100.
  u.simulate(10, 90);
  EXPECT_EQ(QorCount(nullptr, 0, nullptr, &u.context)->number, 100);
  u.singleTrial(6);
  EXPECT_EQ(QorCurrentTrial(nullptr, &u.context)->number, 6);
}

TEST_F(PropertyFunctionsTest, MakeInputWritesTheCompoundOfItsVariable) {
  std::vector<Value>& args = u.arguments(4);
  // The first argument is cut to the compound count 3, and the second is the value returned. The
  // text none gives a deductible of 0, and the last argument becomes the limit.
  args[0].setNumber(3.9);
  args[1].setNumber(12);
  args[2].setString(L"none");
  args[3].setNumber(50);
  const Value& v = *QorMakeInput(nullptr, 1, 4, args.data(), &u.context);
  EXPECT_EQ(v.number, 12);
  EXPECT_EQ(u.variable(1).compoundCount, 3);
  EXPECT_EQ(u.variable(1).compoundDeductible, 0);
  EXPECT_EQ(u.variable(1).compoundLimit, 50);
  // Index 0 names no variable to write to, so the same arguments give na.
  EXPECT_EQ(errorOf(*QorMakeInput(nullptr, 0, 4, args.data(), &u.context)), errorvalue::na);
}

}  // namespace
}  // namespace kelvo
