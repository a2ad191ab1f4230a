/*
 * Checks how a filter such as values[item > 2] selects the items of a list or the rows of a table.
 * A test first registers a filter, then assembles its condition against one of the filter's own
 * member symbols, and finally runs a separate expression that applies the filter by number to a
 * list. Symbols, filters and runtime work on the one symbol table of the fixture's context, so
 * that table has to be created first. Results are compared as rows of numbers, and failures are
 * read from the recorded error.
 */
#include "kelvomod/decision/feel/FeelOperator.h"
#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FeelAssembler.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace kelvo;

namespace {

using Rows = std::vector<std::vector<double>>;

class FilterExpressionTest : public ::testing::Test {
 protected:
  // The list holds 1, 2, 3 and 4 in one column, so the condition item > 2 keeps 3 and 4.
  FilterExpressionTest() {
    owner = &assembler.symbol(L"picked");
    Value& list = assembler.symbol(L"values").value;
    list.setContext(&values.context);
    list.makeArray(4, 1);
    for (std::int32_t r = 0; r < 4; ++r) list.array->at(r, 0).setNumber(r + 1);
  }
  // The context's symbol table, which the scopes number their members from,
  // and its FEEL runtime, which runs FEEL conditions.
  static SymbolTable& contextSymbols(Context& context) {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    return *context.symbolTable;
  }
  // Call this after contextSymbols, since the runtime receives the table's raw pointer.
  static FeelRuntime& contextRuntime(Context& context) {
    decisionObjects(context).feelRuntime =
        std::make_unique<FeelRuntime>(&context, context.symbolTable.get());
    return *decisionObjects(context).feelRuntime;
  }

  // The filter's condition: `member op constant`.
  void condition(FilterExpression& filter, const Symbol& member, FeelOperator op, double x) {
    test::FeelAssembler code(values.context, symbols);
    // The operands go in before the operator, member first: with feelop::greater and 2, an item of
    // 3 is tested as 3 > 2.
    code.withSymbol(feelcode::pushSymbol, member).number(x).op(op);
    // The text stays the same whatever operator and constant are passed in. The misuse test
    // expects exactly this text as the error detail.
    filter.setLanguage(L"Feel", L"item > 2");
    filter.code.feel = code.finish(L"item > 2");
  }
  // values[filter f]
  Value& filtered(const std::wstring& listName, std::int32_t f) {
    test::FeelAssembler code(values.context, symbols);
    code.number(f).withSymbol(feelcode::filter, code.symbol(listName));
    // The expression is stored in the fixture, so it outlives this call.
    expression = code.finish(L"values[item > 2]");
    Value& result = values.make();
    result.assign(*runtime.run(expression, nullptr));
    return result;
  }
  static Rows rows(const Value& v) {
    Rows out;
    // Anything but an array, such as feelNull, gives no rows, and its array pointer is not
    // touched.
    if (v.kind != kind::array) return out;
    for (std::int32_t r = 0; r < v.array->rows; ++r) {
      out.emplace_back();
      for (std::int32_t c = 0; c < v.array->columns; ++c)
        out.back().push_back(v.array->at(r, c).number);
    }
    return out;
  }

  test::RuntimeValues values;
  SymbolTable& symbols = contextSymbols(values.context);
  FeelRuntime& runtime = contextRuntime(values.context);
  // The assembler needs symbols above it, and the constructor body already uses it to find its own
  // symbols.
  test::FeelAssembler assembler{values.context, symbols};
  Symbol* owner = nullptr;
  FeelExpression expression;
};

TEST_F(FilterExpressionTest, ItemsThatPassAreKept) {
  FilterExpression& filter =
      addFilterExpression(values.context, L"picked[1", nullptr, nullptr, owner);
  // Without a row type the item is reached through currentMember; the assertion stops the test
  // before condition dereferences a null pointer.
  ASSERT_NE(filter.currentMember, nullptr);
  // This number is what the list expression pushes ahead of the filter instruction to choose the
  // filter.
  EXPECT_EQ(filter.index, 1);
  condition(filter, *filter.currentMember, feelop::greater, 2);
  test::FeelAssembler code(values.context, symbols);
  code.number(1).withSymbol(feelcode::filter, code.symbol(L"values"));
  const FeelExpression e = code.finish(L"values[item > 2]");
  EXPECT_EQ(rows(*runtime.run(e, nullptr)), (Rows{{3}, {4}}));
  EXPECT_EQ(values.firstError(), kNoError);

  // Only the condition changes; the same expression runs again. None of 1 to 4 exceeds 10, and an
  // empty selection comes back as feelNull, not as an array without rows.
  condition(filter, *filter.currentMember, feelop::greater, 10);
  EXPECT_EQ(runtime.run(e, nullptr)->kind, kind::feelNull);
}

// The condition yields a number, 1 * 2 = 2 for the first item, where a boolean is required. The
// detail quotes the condition's text and not that of the list expression.
TEST_F(FilterExpressionTest, ConditionThatIsNoBooleanIsMisuse) {
  FilterExpression& filter =
      addFilterExpression(values.context, L"picked[1", nullptr, nullptr, owner);
  condition(filter, *filter.currentMember, feelop::multiply, 2);
  test::FeelAssembler code(values.context, symbols);
  code.number(1).withSymbol(feelcode::filter, code.symbol(L"values"));
  const FeelExpression e = code.finish(L"values[item*2]");
  runtime.run(e, nullptr);
  EXPECT_EQ(values.firstError(), kErrorFilterMisused);
  EXPECT_EQ(values.context.errorDetail->detail, L"item > 2");
}

TEST_F(FilterExpressionTest, TablesKeepWholeRowsAndComponentNamesMustDiffer) {
  TypeDef row(L"Row");
  row.components.push_back(std::make_unique<TypeDef>(L"Price"));
  row.components.push_back(std::make_unique<TypeDef>(L"Count"));
  Value& table = assembler.symbol(L"table").value;
  table.setContext(&values.context);
  table.makeArray(3, 2);
  // The rows are (10, 0), (20, 1) and (30, 2), so count >= 1 drops the first and keeps both
  // columns of the other two.
  for (std::int32_t r = 0; r < 3; ++r) {
    table.array->at(r, 0).setNumber(10 * (r + 1));
    table.array->at(r, 1).setNumber(r);
  }
  table.declaredType = &row;
  FilterExpression& filter = addFilterExpression(values.context, L"t[1", &row, nullptr, owner);
  // With a row type the filter has one member symbol for each component, in the same order, so
  // members[1] stands for Count.
  ASSERT_EQ(filter.members.size(), 2u);
  // The member's name is the component's name in lower case, which is why Name and NAME below
  // collide.
  EXPECT_EQ(filter.members[0]->name, L"price");
  condition(filter, *filter.members[1], feelop::greaterEqual, 1);
  test::FeelAssembler code(values.context, symbols);
  code.number(1).withSymbol(feelcode::filter, code.symbol(L"table"));
  const FeelExpression e = code.finish(L"table[count >= 1]");
  const Value& kept = *runtime.run(e, nullptr);
  EXPECT_EQ(rows(kept), (Rows{{20, 1}, {30, 2}}));
  // The kept rows still carry the declared type of the table they came from.
  EXPECT_EQ(kept.declaredType, &row);

  TypeDef clash(L"Clash");
  clash.components.push_back(std::make_unique<TypeDef>(L"Name"));
  clash.components.push_back(std::make_unique<TypeDef>(L"NAME"));
  // The clash is recorded when the filter is added; no condition or expression has to run.
  addFilterExpression(values.context, L"c[2", &clash, nullptr, owner);
  EXPECT_EQ(values.firstError(), kErrorFilterMisused);
}

// No filter has been added, so number 1 matches none.
TEST_F(FilterExpressionTest, UnknownFilterNumberIsAnIndexError) {
  EXPECT_EQ(filtered(L"values", 1).kind, kind::feelNull);
  EXPECT_EQ(values.firstError(), kErrorCollectionIndexMisused);
}

}  // namespace
