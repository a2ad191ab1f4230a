/*
 * Checks a function whose body is compiled FEEL code. The fixture gives the context a symbol
 * table, productCode() assembles a body that refers to constants in it, and evaluate() runs that
 * body on the FEEL runtime found in the context. With no runtime there, the call gives an error
 * value and records the function's name as the detail.
 */
#include "kelvomod/decision/feel/FeelExpressionFunction.h"
#include "kelvomod/decision/DecisionRunObjects.h"

#include "kelvomod/decision/feel/FeelOperator.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "support/FeelAssembler.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;

namespace {

class FeelExpressionFunctionTest : public ::testing::Test {
 protected:
  FeelExpressionFunctionTest() {
    values.context.symbolTable = std::make_unique<SymbolTable>(&values.context);
  }
  // The code of "2 * 3.5".
  FeelExpression productCode() {
    test::FeelAssembler code(values.context, *values.context.symbolTable);
    // Operands come before the operator, so 2 and 3.5 are pushed and multiply leaves 7.
    code.number(2).number(3.5).op(feelop::multiply);
    return code.finish(L"2 * 3.5");
  }

  test::RuntimeValues values;
};

TEST_F(FeelExpressionFunctionTest, TheBodyRunsOnTheContextsRuntime) {
  decisionObjects(values.context).feelRuntime =
      std::make_unique<FeelRuntime>(&values.context, values.context.symbolTable.get());
  FeelExpressionFunction seven(values.context, L"seven", productCode());
  const Value* result = seven.evaluate();
  // The result is the scratch value itself and not a new one, so the caller does not own it.
  EXPECT_EQ(result, &values.scratch);
  EXPECT_EQ(result->kind, kind::number);
  EXPECT_EQ(result->number, 7);
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(FeelExpressionFunctionTest, WithoutARuntimeTheCallFails) {
  FeelExpressionFunction seven(values.context, L"seven", productCode());
  const Value* result = seven.evaluate();
  EXPECT_EQ(result->kind, kind::error);
  EXPECT_EQ(values.firstError(), kErrorFeelFormulaCreation);
  EXPECT_EQ(values.context.errorDetail->detail, L"seven");
}

}  // namespace
