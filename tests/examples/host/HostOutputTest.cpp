/*
 * Checks the texts the host prints. Two tests build values through RuntimeValues and compare what
 * valueText() makes of them; the third evaluates formulas and compares outcomeLine(), which gives
 * an error line for a recorded error and otherwise the text of the result.
 */
#include "examples/host/HostOutput.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/Value.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvo::host {
namespace {

TEST(HostOutputTest, ScalarsPrintAsSpreadsheetsShowThem) {
  test::RuntimeValues values;
  struct Case {
    // A reference, so values is declared before the cases and outlives them.
    const Value& value;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {values.number(3), L"3"},
      {values.number(-2.5), L"-2.5"},
      {values.number(1.0 / 3), L"0.333333333333333"},  // 15 significant digits
      {values.number(2.0 / 3), L"0.666666666666667"},
      {values.number(123456789012345678.0), L"1.23456789012346e+17"},
      {values.number(-0.0), L"0"},
      // Numbers that are not finite, told apart from the error value #NUM!.
      {values.number(std::numeric_limits<double>::infinity()), L"inf"},
      {values.number(-std::numeric_limits<double>::infinity()), L"-inf"},
      {values.number(std::numeric_limits<double>::quiet_NaN()), L"nan"},
      {values.number(-std::numeric_limits<double>::quiet_NaN()), L"nan"},
      {values.error(errorvalue::num), L"#NUM!"},
      {values.integer(42), L"42"},
      {values.boolean(true), L"TRUE"},
      {values.boolean(false), L"FALSE"},
      {values.error(errorvalue::div0), L"#DIV/0!"},
      {values.error(errorvalue::na), L"#N/A"},
      {values.text(L"say \"hi\""), L"say \"hi\""},
      {values.make(), L""},
  };
  for (const Case& c : cases) EXPECT_EQ(valueText(c.value), c.expected) << c.expected;
}

TEST(HostOutputTest, ArraysPrintRowByRowWithQuotedTexts) {
  test::RuntimeValues values;
  Value& grid = values.integerGrid(2, 2);
  // Commas part the columns and semicolons the rows.
  EXPECT_EQ(valueText(grid), L"{11,12;21,22}");
  Value& mixed = values.make();
  // Asserted, since the lines below write into the array.
  ASSERT_TRUE(mixed.makeArray(1, 4));
  mixed.array->at(0, 0).setString(L"a\"b");
  mixed.array->at(0, 1).setBoolean(1);
  mixed.array->at(0, 2).setError(errorvalue::value);
  // Inside an array a text is quoted and its own quotes are doubled, whereas a text alone prints
  // bare. The fourth element was never set and leaves nothing after the last comma.
  EXPECT_EQ(valueText(mixed), L"{\"a\"\"b\",TRUE,#VALUE!,}");
}

TEST(HostOutputTest, AFormulaThatRecordsAnErrorPrintsItsCodeAndMessage) {
  const FormulaEvaluation compileError(L"=SQRT(1,2)");
  EXPECT_FALSE(compileError.compiled());
  EXPECT_TRUE(failed(compileError));
  EXPECT_EQ(outcomeLine(compileError), L"error 18: Wrong number of arguments [sqrt]");

  // This one compiles; the wrong argument count is found only when the lambda is called.
  const FormulaEvaluation runError(L"=LAMBDA(x, x)(1, 2)");
  EXPECT_TRUE(runError.compiled());
  EXPECT_EQ(outcomeLine(runError), L"error 102: Invalid number of arguments to LAMBDA [lambda]");

  // An error value is an ordinary result, not a recorded error, so failed() is false.
  const FormulaEvaluation fine(L"=1/0");
  EXPECT_FALSE(failed(fine));
  EXPECT_EQ(outcomeLine(fine), L"#DIV/0!");
}

}  // namespace
}  // namespace kelvo::host
