/*
 * Checks how a decision context evaluates its components in the order they were added and puts
 * each result into one row of a target symbol's array. The first fixture assembles the components
 * as FEEL code and runs them through a FeelRuntime; the second gives them as formula text for the
 * formula evaluator. Both install their services in a Context before a decision context is added
 * to it. The outcome is read from the return value of evaluate, the rows of the target and the
 * error fields of the Context.
 */
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/tables/FeelContext.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FeelAssembler.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>
#include <memory>

using namespace kelvo;

namespace {

SymbolTable& feelContextSymbols(Context& context) {
  context.symbolTable = std::make_unique<SymbolTable>(&context);
  return *context.symbolTable;
}

// The symbol table must already be in place, because the runtime is built with the raw pointer to
// it.
FeelRuntime& feelContextRuntime(Context& context) {
  decisionObjects(context).feelRuntime =
      std::make_unique<FeelRuntime>(&context, context.symbolTable.get());
  return *decisionObjects(context).feelRuntime;
}

class FeelContextTest : public ::testing::Test {
 protected:
  FeelContextTest() {
    Value& rows = target.value;
    rows.setContext(&values.context);
    rows.makeArray(3, 1);
    // -1 marks a row that evaluation has not written, so the tests can tell an untouched row from
    // a filled one.
    for (std::int32_t r = 0; r < 3; ++r) rows.array->at(r, 0).setNumber(-1);
  }
  FeelExpression numberCode(double x) {
    test::FeelAssembler code(values.context, symbols);
    code.number(x);
    return code.finish(L"component");
  }
  FeelExpression listCode() {
    test::FeelAssembler code(values.context, symbols);
    code.number(1).number(2).list(2);
    return code.finish(L"[1, 2]");
  }

  test::RuntimeValues values;
  // Members are initialized in declaration order: the runtime takes the table made here, and
  // target is looked up in it. Moving this line below either of them would break the set-up.
  SymbolTable& symbols = feelContextSymbols(values.context);
  FeelRuntime& runtime = feelContextRuntime(values.context);
  Symbol& target = *symbols.findOrInsert(L"person");
};

TEST_F(FeelContextTest, ComponentsFillTheTargetRows) {
  FeelContext& person = addFeelContext(values.context, L"Person", boxlanguage::feel, &target);
  EXPECT_TRUE(person.addComponent(L"age", numberCode(41)));
  EXPECT_TRUE(person.addComponent(L"height", numberCode(1.8)));
  // A second component of the same name is refused and leaves the first one alone: row 0 ends as
  // 41, not 0, and row 2 keeps its -1.
  EXPECT_FALSE(person.addComponent(L"age", numberCode(0)));
  EXPECT_TRUE(person.evaluate());
  EXPECT_EQ(target.value.array->at(0, 0).number, 41);
  EXPECT_EQ(target.value.array->at(1, 0).number, 1.8);
  EXPECT_EQ(target.value.array->at(2, 0).number, -1);
}

// Rows are written one by one and are not rolled back. age reaches row 0, scores yields a list and
// ends the evaluation, so height never reaches its row and both later rows stay at -1.
TEST_F(FeelContextTest, ArrayComponentStopsAfterTheRowsBeforeIt) {
  FeelContext& person = addFeelContext(values.context, L"Person", boxlanguage::feel, &target);
  person.addComponent(L"age", numberCode(41));
  person.addComponent(L"scores", listCode());
  person.addComponent(L"height", numberCode(1.8));
  EXPECT_FALSE(person.evaluate());
  EXPECT_EQ(values.firstError(), kErrorContextComponentArray);
  EXPECT_EQ(values.context.errorDetail->detail, L"component 'scores' in context 'Person'");
  EXPECT_EQ(target.value.array->at(0, 0).number, 41);
  EXPECT_EQ(target.value.array->at(1, 0).number, -1);
  EXPECT_EQ(target.value.array->at(2, 0).number, -1);
}

TEST_F(FeelContextTest, UnknownLanguageIsRefused) {
  // The language number 7 is accepted when the context is added and refused only by evaluate, even
  // though there is no component to run.
  FeelContext& odd = addFeelContext(values.context, L"Odd", 7, &target);
  EXPECT_FALSE(odd.evaluate());
  EXPECT_EQ(values.firstError(), kErrorBoxLanguage);
}

// Spreadsheet components, compiled and run by the formula evaluator.
class SpreadsheetContextTest : public ::testing::Test {
 protected:
  // No FEEL runtime is created here, and the last test of this fixture depends on that.
  SpreadsheetContextTest() {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    context.functionTable = std::make_unique<CFunctionTable>(&context);
    context.evaluator = std::make_unique<CEvaluator>(&context);
    context.formulaCompiler = std::make_unique<CFormulaCompiler>(&context);
    target = context.symbolTable->findOrInsert(L"order");
    target->value.makeArray(2, 1);
  }

  Context context;
  Symbol* target = nullptr;
};

TEST_F(SpreadsheetContextTest, ComponentsSeeTheMembersBeforeThem) {
  FeelContext& order = addFeelContext(context, L"Order", boxlanguage::spreadsheet, target);
  ASSERT_TRUE(order.addFormulaComponent(L"count", L"3"));
  // total reads the count computed just before it, 3 * 2.5 = 7.5, so the order in which components
  // are added matters.
  ASSERT_TRUE(order.addFormulaComponent(L"total", L"count*2.5"));
  EXPECT_TRUE(order.evaluate());
  EXPECT_EQ(target->value.array->at(0, 0).number, 3);
  EXPECT_EQ(target->value.array->at(1, 0).number, 7.5);
}

// The error code is the same as for a FEEL list, but the detail text has no quotes around the two
// names.
TEST_F(SpreadsheetContextTest, AnArrayComponentIsNamedWithoutQuotes) {
  FeelContext& order = addFeelContext(context, L"Order", boxlanguage::spreadsheet, target);
  order.addFormulaComponent(L"items", L"{1,2}");
  EXPECT_FALSE(order.evaluate());
  EXPECT_EQ(context.errorCode, kErrorContextComponentArray);
  EXPECT_EQ(context.errorDetail->detail, L"component items in context Order");
}

// Without a FEEL runtime in the Context, a FEEL component fails with the same error as an unknown
// language number.
TEST_F(SpreadsheetContextTest, FeelComponentsNeedTheFeelRuntime) {
  FeelContext& order = addFeelContext(context, L"Order", boxlanguage::feel, target);
  order.addComponent(L"count", FeelExpression{L"3", nullptr});
  EXPECT_FALSE(order.evaluate());
  EXPECT_EQ(context.errorCode, kErrorBoxLanguage);
}

}  // namespace
