/*
 * Runs QorNormal in the registration pass with property arrays behind its two parameters and
 * checks what is left in the variable's record, the correlation registry and the context's error
 * code. A property is an array that starts with its code; a test fills such arrays from argument 2
 * on and hands the vector to registered(), which supplies the mean and deviation and makes the
 * call. Variables, groups and error codes live in the shared context u, so they carry over from
 * one call to the next within a test, and a test clears the error code before provoking the next
 * error.
 */
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include "kelvomod/model/variables/CopulaEntry.h"
#include "kelvomod/model/variables/CorrelationMatrix.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kelvo {
namespace {

using test::UncertaintyContext;

class VariableRegistrationTest : public ::testing::Test {
 protected:
  // Indices 1 and 2 are the variables that exist here; the last test uses 0 and 3 as missing ones.
  VariableRegistrationTest() : u(2) { u.registrationPass(); }

  // QorNormal(0, 1, properties...) in the registration pass.
  const Value& registered(std::vector<Value>& args, std::int32_t index = 1) {
    // Overwrites the first two arguments on each call, so a test only has to fill the vector from
    // index 2 on.
    args[0].setNumber(0);
    args[1].setNumber(1);
    return *QorNormal(nullptr, index, static_cast<std::int32_t>(args.size()), args.data(),
                      &u.context);
  }
  // Has to return void because ASSERT_TRUE leaves the enclosing function with a plain return; a
  // failure therefore ends this helper but not the test that called it.
  static void textProperty(Value& v, std::int32_t code, const std::wstring& text) {
    ASSERT_TRUE(v.makeArray(1, 2));
    v.array->at(0, 0).setInteger(code);
    v.array->at(0, 1).setString(text);
  }

  UncertaintyContext u;
};

TEST_F(VariableRegistrationTest, LockGivesTheFixedValueUnlessFixedValuesAreIgnored) {
  std::vector<Value>& args = u.arguments(3);
  UncertaintyContext::property(args[2], property_code::lock, {5});
  // The ordinary result of the pass is a value of kind degreeMap; a lock replaces it by the locked
  // number itself.
  const Value& r = registered(args);
  ASSERT_EQ(r.kind, kind::number);
  EXPECT_EQ(r.number, 5);
  EXPECT_EQ(u.variable(1).fixedValue, 5);
  EXPECT_EQ(u.variable(1).useMode, 0);
  EXPECT_EQ(u.variable(1).distributionType, 36);
  EXPECT_EQ(u.variable(1).definingFamily, 4);

  // Same arguments again: with the flag set the lock no longer decides the result, and the
  // ordinary degreeMap comes back.
  u.context.ignoreFixedValues = true;
  EXPECT_EQ(registered(args).kind, kind::degreeMap);
}

TEST_F(VariableRegistrationTest, FillPassGivesTheBaseCaseOrNothing) {
  u.context.fillFixedValues = true;
  std::vector<Value>& args = u.arguments(3);
  UncertaintyContext::property(args[2], property_code::baseCase, {2});
  const Value& filled = registered(args);
  ASSERT_EQ(filled.kind, kind::number);
  EXPECT_EQ(filled.number, 2);
  EXPECT_EQ(u.variable(1).fixedValue, 2);
  // No base case and no mean recorded: nothing finite to fill.
  std::vector<Value>& plain = u.arguments(2);
  // Uses variable 2, because variable 1 already holds the fixed value 2 from the call above.
  EXPECT_EQ(registered(plain, 2).kind, kind::degreeMap);
  EXPECT_TRUE(std::isnan(u.variable(2).fixedValue));
}

TEST_F(VariableRegistrationTest, NameIsKeptAndIndependenceGroupReplacesIt) {
  std::vector<Value>& args = u.arguments(4);
  textProperty(args[2], property_code::name, L"a");
  // Of two name properties the first one counts, so the name stays "a".
  textProperty(args[3], property_code::name, L"b");
  registered(args);
  EXPECT_EQ(u.variable(1).name, L"a");
  // Turns the second name into an independence group. Its text "g" wins over the explicit name
  // "a", although it comes later in the list.
  textProperty(args[3], property_code::corrIndep, L"g");
  registered(args);
  EXPECT_EQ(u.variable(1).name, L"g");
  // Looking up "G" finds the group "g", so group names are matched without regard to case.
  ASSERT_NE(u.registry().correlationByName(L"G"), nullptr);
  EXPECT_EQ(u.registry().correlationByName(L"g")->ownerVariable, 1);
}

TEST_F(VariableRegistrationTest, DependencyCellCodesDecodeToRowAndColumn) {
  struct Case {
    double code;
    std::int32_t row;
    std::int32_t column;
  };
  // The codes number cells row by row, 16384 columns to a row, starting at 1: 16384 is the last
  // cell of row 1, and 16385 is (2 - 1) * 16384 + 1, hence row 2, column 1.
  for (const Case& c : {Case{16384, 1, 16384}, Case{16385, 2, 1}, Case{3, 1, 3}}) {
    std::vector<Value>& args = u.arguments(3);
    ASSERT_TRUE(args[2].makeArray(1, 5));
    // Order of the elements: code, group name, coefficient, cell code, sheet.
    args[2].array->at(0, 0).setInteger(property_code::corrDepen);
    args[2].array->at(0, 1).setString(L"dep");
    args[2].array->at(0, 2).setNumber(0.5);
    args[2].array->at(0, 3).setNumber(c.code);
    args[2].array->at(0, 4).setNumber(2);
    EXPECT_EQ(registered(args).kind, kind::degreeMap);
    const CorrelationMatrix* group = u.registry().correlationByName(L"dep");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->location.row, c.row) << c.code;
    EXPECT_EQ(group->location.column, c.column) << c.code;
    EXPECT_EQ(group->location.sheet, 2);
    // All rounds register variable 1 under the same group name, so the location has to follow the
    // latest call while the member must not be added a second time.
    ASSERT_EQ(group->memberVariables.size(), 1u);
    EXPECT_EQ(group->memberCoefficients[0], 0.5);
  }
}

TEST_F(VariableRegistrationTest, CorrelationPositionsAndCopulaSlots) {
  auto matrix = std::make_unique<CorrelationMatrix>(2);
  const std::int32_t matrixId = u.registry().addCorrelation(std::move(matrix));
  auto copula = std::make_unique<CopulaEntry>(nullptr, 0);
  // Both slots start at 0, which is not a valid variable index.
  copula->members = {0, 0};
  const std::int32_t copulaId = u.registry().fillEntry(std::move(copula));

  std::vector<Value>& args = u.arguments(3);
  // The first 1 only holds the place of the matrix id, which the next line writes; the second is
  // the position within the matrix.
  UncertaintyContext::property(args[2], property_code::corrMatrix, {1, 1});
  args[2].array->at(0, 1).setInteger(matrixId);
  EXPECT_EQ(registered(args, 1).kind, kind::degreeMap);
  EXPECT_EQ(registered(args, 2).kind,
            kind::degreeMap);  // the second claims the position
  const CorrelationMatrix* m = u.registry().correlationById(matrixId);
  // Two variables may claim one position: variableAt keeps the first, and the later one is listed
  // in positionVariables.
  EXPECT_EQ(m->variableAt[1], 1);
  EXPECT_EQ(m->positionVariables[1], std::vector<std::int32_t>{2});
  args[2].array->at(0, 2).setNumber(3);  // beyond the matrix
  EXPECT_EQ(errorValueFromNumber(registered(args, 1).number), errorvalue::num);
  EXPECT_EQ(u.context.errorCode, kErrorInvalidCorrelation);

  // The error code stays in the context until it is cleared; without this a later check could read
  // the code of an earlier call.
  u.context.clearError(-1);
  // Asks for slot 2 of the copula. Unlike a matrix position, a slot taken by one variable is
  // refused to another, while the same variable may register again.
  UncertaintyContext::property(args[2], property_code::copulaGauss, {1, 2});
  args[2].array->at(0, 1).setInteger(copulaId);
  EXPECT_EQ(registered(args, 1).kind, kind::degreeMap);
  EXPECT_EQ(registered(args, 1).kind,
            kind::degreeMap);  // the same variable again
  EXPECT_EQ(errorValueFromNumber(registered(args, 2).number), errorvalue::num);
  EXPECT_EQ(u.context.errorCode, kErrorDuplicateCorrelationVariable);

  u.context.clearError(-1);
  args[2].array->at(0, 1).setInteger(99);  // no such copula
  EXPECT_EQ(errorValueFromNumber(registered(args, 1).number), errorvalue::num);
  EXPECT_EQ(u.context.errorCode, kErrorInvalidCorrelation);
}

TEST_F(VariableRegistrationTest, TruncationTypeSeedCompoundAndSample) {
  std::vector<Value>& args = u.arguments(6);
  UncertaintyContext::property(args[2], property_code::truncate, {0.1, 0.9, 3});
  // Its third number 0 ends up as truncationType 1, so that number is not stored unchanged.
  UncertaintyContext::property(args[3], property_code::truncate, {1, 2, 0});
  UncertaintyContext::property(args[4], property_code::seed, {42, 7, 8, 9});
  // The count 3.7 is cut to 3, not rounded to 4.
  UncertaintyContext::property(args[5], property_code::compound, {3.7, 1, 10});
  registered(args);
  const UncertainVar& v = u.variable(1);
  EXPECT_EQ(v.truncationType, 1);  // the last truncation
  EXPECT_EQ(v.seed, 42);
  // Element 0 is unused. The seed, given first, lands at index 2, and the number given after it at
  // index 1.
  EXPECT_EQ(v.seedRecord, (std::vector<std::int32_t>{0, 7, 42, 8, 9}));
  EXPECT_EQ(v.compoundCount, 3);
  EXPECT_TRUE(v.compoundCountIsPlain);
  EXPECT_EQ(v.compoundDeductible, 1);
  EXPECT_EQ(v.compoundLimit, 10);

  // A sample column whose count claims more values than it holds: only
  // those it holds are taken.
  std::vector<Value>& sample = u.arguments(3);
  // A column property holds the code, the claimed count and then the values: four rows leave room
  // for two values, whatever the count of 100 says.
  ASSERT_TRUE(sample[2].makeArray(4, 1));
  sample[2].array->at(0, 0).setInteger(property_code::sample);
  sample[2].array->at(1, 0).setNumber(100);
  sample[2].array->at(2, 0).setNumber(1.5);
  sample[2].array->at(3, 0).setNumber(2.5);
  EXPECT_EQ(registered(sample).kind, kind::degreeMap);
  EXPECT_EQ(u.variable(1).sampleCount, 2);
  // Sample values are counted from 1, so index 2 is the second and last one.
  EXPECT_EQ(u.variable(1).sampleValues[2], 2.5);
}

TEST_F(VariableRegistrationTest, BadPropertiesAndMissingVariablesGiveNum) {
  std::vector<Value>& args = u.arguments(3);
  args[2].setNumber(7);
  EXPECT_EQ(errorValueFromNumber(registered(args, 0).number), errorvalue::num);
  EXPECT_EQ(errorValueFromNumber(registered(args, 3).number), errorvalue::num);
  // 1e12 does not fit a 32-bit seed and is refused rather than cut down.
  UncertaintyContext::property(args[2], property_code::seed, {1e12, 0, 0, 0});
  EXPECT_EQ(errorValueFromNumber(registered(args).number), errorvalue::num);
  // An error value in place of a property is not passed on: #N/A comes back as #NUM!.
  args[2].setError(errorvalue::na);
  EXPECT_EQ(errorValueFromNumber(registered(args).number), errorvalue::num);
}

}  // namespace
}  // namespace kelvo
