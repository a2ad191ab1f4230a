/*
 * Assembles FEEL loop code by hand and runs it through the runtime, checking for, some and every
 * over number intervals, lists and a range. The fixture's loop() pushes the operands, opens the
 * loop, emits the body, closes it with the end opcode and copies out the result. Context, symbols,
 * runtime and assembler live for a whole test, so the assembler is reset before a further
 * expression and recorded errors are cleared before another one is expected. The last test needs
 * no loop code: it calls the static functions that put results together.
 */
#include "kelvomod/decision/feel/FeelOperator.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FeelAssembler.h"
#include "support/RuntimeValues.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace kelvo;

namespace {

using Rows = std::vector<std::vector<double>>;

class FeelIterationTest : public ::testing::Test {
 protected:
  // These symbols get a context before code is assembled, so setList can build an array in items
  // and a test can read i after a run.
  FeelIterationTest() {
    for (const wchar_t* name : {L"i", L"j", L"k", L"items"})
      assembler.symbol(name).value.setContext(&values.context);
  }
  // One index over the operands pushed by `operands`, with the body.
  Value& loop(FeelOpcode opcode, const std::function<void()>& operands,
              const std::function<void()>& body, std::int32_t indexCount = 1) {
    operands();
    assembler.loop(opcode, indexCount);
    body();
    assembler.op(feelcode::end);
    // This text is what the error details quote, as in "incompatible 'from..to' in 'loop text'".
    expression = assembler.finish(L"loop text");
    Value& result = values.make();
    // The result is copied into a value kept by the fixture, so the returned reference does not
    // depend on what the runtime does with its own result in a later run.
    result.assign(*runtime.run(expression, nullptr));
    return result;
  }
  // i over from..to.
  std::function<void()> interval(const std::wstring& name, double from, double to) {
    // Name and bounds are captured by value because the lambda runs inside loop(), after
    // interval() has returned. It pushes three operands for the index: variable, start, end.
    return [=, this] { assembler.variable(name).number(from).number(to); };
  }
  void setList(const std::wstring& name, std::initializer_list<double> xs) {
    Value& v = assembler.symbol(name).value;
    v.makeArray(static_cast<std::int32_t>(xs.size()), 1);
    std::int32_t r = 0;
    for (double x : xs) v.array->at(r++, 0).setNumber(x);
  }
  // i over the list named `items`; the end value, no number, marks a
  // collection.
  std::function<void()> overList(const std::wstring& name) {
    // The empty list fills the place of the end value, so a collection also takes three operands
    // per index, as an interval does.
    return [=, this] { assembler.variable(name).variable(L"items").list(0); };
  }
  // A result that is no array gives no rows, so a null fails the comparison with the expected rows
  // instead of being read as an array. Booleans show up as their numbers, 1 for TRUE.
  static Rows rows(const Value& v) {
    Rows out;
    if (v.kind != kind::array) return out;
    for (std::int32_t r = 0; r < v.array->rows; ++r) {
      out.emplace_back();
      for (std::int32_t c = 0; c < v.array->columns; ++c)
        out.back().push_back(v.array->at(r, c).number);
    }
    return out;
  }
  std::wstring errorDetail() const {
    return values.context.errorDetail ? values.context.errorDetail->detail : L"";
  }

  // The order of these members matters: the symbol table, runtime and assembler take the address
  // of the context or a reference to it, so values is constructed first and destroyed last.
  test::RuntimeValues values;
  SymbolTable symbols{&values.context};
  FeelRuntime runtime{&values.context, &symbols};
  test::FeelAssembler assembler{values.context, symbols};
  FeelExpression expression;
};

TEST_F(FeelIterationTest, ForOverNumberIntervals) {
  const auto doubled = [this] { assembler.variable(L"i").number(2).op(feelop::multiply); };
  EXPECT_EQ(rows(loop(feelcode::forLoop, interval(L"i", 1, 3), doubled)), (Rows{{2}, {4}, {6}}));
  // A finished loop leaves no trace: the iteration counter is back at zero.
  EXPECT_EQ(runtime.iterationCounter, 0);
  EXPECT_EQ(assembler.symbol(L"i").value.kind, kind::empty);  // given back
}

// An interval with from above to counts down, so 3..1 gives 3, 2, 1. A fractional bound loses its
// fraction and is not rounded: 1.7 starts at 1.
TEST_F(FeelIterationTest, IntervalDirectionAndTruncation) {
  const auto identity = [this] { assembler.variable(L"i"); };
  EXPECT_EQ(rows(loop(feelcode::forLoop, interval(L"i", 3, 1), identity)), (Rows{{3}, {2}, {1}}));
  assembler.reset();
  EXPECT_EQ(rows(loop(feelcode::forLoop, interval(L"i", 1.7, 3), identity)), (Rows{{1}, {2}, {3}}));
}

TEST_F(FeelIterationTest, CodeAfterTheLoopContinuesTheExpression) {
  // (for i in 1..2 return i) = [1, 2] gives a list of two TRUE.
  interval(L"i", 1, 2)();
  assembler.loop(feelcode::forLoop, 1);
  // The end opcode closes the loop and not the expression. The loop's list stays as the left
  // operand, and equal compares it with the list of 1 and 2 pushed next.
  assembler.variable(L"i").op(feelcode::end);
  assembler.number(1).number(2).list(2).op(feelop::equal);
  expression = assembler.finish(L"cont");
  const Value& result = *runtime.run(expression, nullptr);
  EXPECT_EQ(rows(result), (Rows{{1}, {1}}));
}

TEST_F(FeelIterationTest, TwoIndexesGiveAMatrixOrADroppedNullList) {
  const auto operands = [this] {
    interval(L"i", 1, 2)();
    interval(L"j", 1, 3)();
  };
  const auto product = [this] { assembler.variable(L"i").variable(L"j").op(feelop::multiply); };
  // The first index selects the row and the second the column: i = 2 with j = 3 puts 6 in the last
  // cell of the second row.
  EXPECT_EQ(rows(loop(feelcode::forLoop, operands, product, 2)), (Rows{{1, 2, 3}, {2, 4, 6}}));

  assembler.reset();
  // if i = j then null else i * j: one null among the results.
  const auto withNull = [this] {
    assembler.variable(L"i").variable(L"j").op(feelop::equal);
    // jump returns a place in the code that land later ties to its target, so each branch is
    // emitted before its end is known.
    const std::size_t toElse = assembler.jump(feelcode::jumpUnlessTrue);
    assembler.number(1).text(L"x").op(feelop::multiply);  // null, without a warning
    const std::size_t toEnd = assembler.jump(feelcode::jump);
    assembler.land(toElse);
    assembler.variable(L"i").variable(L"j").op(feelop::multiply);
    assembler.land(toEnd);
  };
  const auto oneByTwo = [this] {
    interval(L"i", 1, 1)();
    interval(L"j", 1, 2)();
  };
  // For j = 1 the body gives null, for j = 2 it gives 2. Dropping the null leaves one row with the
  // single value 2, not a row of two cells.
  EXPECT_EQ(rows(loop(feelcode::forLoop, oneByTwo, withNull, 2)), (Rows{{2}}));
}

TEST_F(FeelIterationTest, PartialGivesTheEarlierResults) {
  // for i in 1..3 return if i = 1 then 10 else partial[-1] + i
  const auto body = [this] {
    assembler.variable(L"i").number(1).op(feelop::equal);
    const std::size_t toElse = assembler.jump(feelcode::jumpUnlessTrue);
    assembler.number(10);
    const std::size_t toEnd = assembler.jump(feelcode::jump);
    assembler.land(toElse);
    // Index -1 picks the last earlier result: i = 2 gives 10 + 2 = 12, then i = 3 gives 12 + 3 =
    // 15. The first pass must not come here, as no result exists yet.
    assembler.number(-1).withSymbol(feelcode::index, assembler.symbol(L"partial"));
    assembler.variable(L"i").op(feelop::add);
    assembler.land(toEnd);
  };
  EXPECT_EQ(rows(loop(feelcode::forLoop, interval(L"i", 1, 3), body)), (Rows{{10}, {12}, {15}}));
  EXPECT_NE(symbols.find(L"partial"), nullptr);
}

TEST_F(FeelIterationTest, SomeAndEvery) {
  setList(L"items", {1, 2, 3});
  // Of 1, 2 and 3 just the 3 passes the condition, so some is TRUE and every is FALSE on the same
  // list.
  const auto aboveTwo = [this] { assembler.variable(L"i").number(2).op(feelop::greater); };
  const Value& some = loop(feelcode::someLoop, overList(L"i"), aboveTwo);
  EXPECT_EQ(some.kind, kind::boolean);
  EXPECT_EQ(some.number, 1);
  assembler.reset();
  const Value& every = loop(feelcode::everyLoop, overList(L"i"), aboveTwo);
  EXPECT_EQ(every.kind, kind::boolean);
  EXPECT_EQ(every.number, 0);
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(FeelIterationTest, SomeWithANullOutcomeFails) {
  setList(L"items", {1, 2});
  // A number times a text is null, which is no boolean, so the loop reports an error instead of
  // counting it as FALSE.
  const auto nullOutcome = [this] { assembler.number(1).text(L"x").op(feelop::multiply); };
  const Value& result = loop(feelcode::someLoop, overList(L"i"), nullOutcome);
  EXPECT_EQ(result.kind, kind::feelNull);
  EXPECT_EQ(values.firstError(), kErrorFeelSomeEvery);
  EXPECT_EQ(errorDetail(), L"'some/every' return type should be boolean in 'loop text'");
}

TEST_F(FeelIterationTest, ThreeIndexesAreRefused) {
  const auto body = [this] { assembler.number(1); };
  // No operands are pushed, as the count of three indexes is enough for the refusal.
  loop(
      feelcode::forLoop, [] {}, body, 3);
  EXPECT_EQ(values.firstError(), kErrorFeelFor);
  EXPECT_EQ(errorDetail(), L"maximum two indices are supported in 'for' iteration in 'loop text'");
  // Emptying the stack keeps anything left by the refused loop from being taken as an operand in
  // the next run.
  runtime.stack.reset();

  // Code and detail of the for error are cleared here, as firstError() would otherwise still show
  // them and hide what the every loop records.
  values.context.clearError(-1);
  values.context.errorDetail.reset();
  assembler.reset();
  loop(
      feelcode::everyLoop, [] {}, body, 3);
  EXPECT_EQ(values.firstError(), kErrorFeelSomeEvery);
  runtime.stack.reset();
}

TEST_F(FeelIterationTest, BoundsThatAreNoIntegersAreRefused) {
  const auto body = [this] { assembler.number(1); };
  // NaN has no integer value, and 1e10 and -1e10 lie outside a 32-bit integer, which ends near
  // 2.1e9. A fraction alone is no reason for refusal, as 1.7 is accepted above.
  for (double bad : {double(NAN), 1e10, -1e10}) {
    values.context.clearError(-1);
    if (values.context.errorDetail) values.context.errorDetail->detail.clear();
    assembler.reset();
    const Value& result = loop(feelcode::forLoop, interval(L"i", bad, 3), body);
    EXPECT_EQ(result.kind, kind::feelNull) << bad;
    EXPECT_EQ(values.firstError(), kErrorFeelFor) << bad;
    EXPECT_EQ(errorDetail(), L"incompatible 'from..to' in 'loop text'") << bad;
  }
}

TEST_F(FeelIterationTest, TextOperandGivesNullWithoutError) {
  const auto body = [this] { assembler.number(1); };
  // Texts as bounds end in null with no error recorded, unlike the unfit numbers of the test
  // before.
  const auto textEnd = [this] { assembler.variable(L"i").text(L"a").text(L"b"); };
  const Value& result = loop(feelcode::forLoop, textEnd, body);
  EXPECT_EQ(result.kind, kind::feelNull);
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(FeelIterationTest, ClosedRangeIsAnInterval) {
  const auto operands = [this] {
    // makeRange turns 1 and 3 into one range value, so the empty list is again needed as the third
    // operand. With both ends included, the loop visits 1, 2 and 3.
    assembler.variable(L"i").number(1).number(3).withConstant(feelcode::makeRange, 3);
    assembler.list(0);
  };
  const auto identity = [this] { assembler.variable(L"i"); };
  EXPECT_EQ(rows(loop(feelcode::forLoop, operands, identity)), (Rows{{1}, {2}, {3}}));
}

TEST_F(FeelIterationTest, AssemblyOfListResults) {
  Value a(&values.context);
  a.makeArray(1, 2);
  a.array->at(0, 0).setNumber(1);
  a.array->at(0, 1).setNumber(2);
  std::deque<Value> results;
  results.emplace_back(&values.context).assign(a);
  results.emplace_back(&values.context).setKind(kind::feelNull);
  results.emplace_back(&values.context).assign(a);
  Value out(&values.context);
  // Each 1x2 list becomes a row of the result and the null between them is skipped, so three
  // results give two rows.
  EXPECT_TRUE(FeelRuntime::assembleList(results, out));
  EXPECT_EQ(rows(out), (Rows{{1, 2}, {1, 2}}));
  results.emplace_back(&values.context).setNumber(3);  // a scalar among lists
  EXPECT_FALSE(FeelRuntime::assembleList(results, out));

  Value partial(&values.context);
  Value column(&values.context);
  column.makeArray(2, 1);
  column.array->at(0, 0).setNumber(7);
  column.array->at(1, 0).setNumber(8);
  Value scalar(&values.context);
  scalar.setNumber(5);
  EXPECT_TRUE(FeelRuntime::storePartial(0, 2, partial, scalar));
  // The arguments start with the row and the number of rows. The 2x1 column is laid out along row
  // 1 as 7, 8, which needs a second column, and the 5 of row 0 is repeated to fill it.
  EXPECT_TRUE(FeelRuntime::storePartial(1, 2, partial, column));  // widens
  EXPECT_EQ(rows(partial), (Rows{{5, 5}, {7, 8}}));
  Value wide(&values.context);
  wide.makeArray(1, 3);
  // Widening worked from one column to two; three values no longer fit the two columns that are
  // there now.
  EXPECT_FALSE(FeelRuntime::storePartial(1, 2, partial, wide));
}

}  // namespace
