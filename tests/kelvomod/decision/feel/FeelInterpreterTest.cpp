/*
 * Runs hand-assembled FEEL code on the interpreter, without the compiler, so that malformed code
 * can be tried as well as code that is well formed. A test appends instructions to an assembler;
 * run() then finishes them with a source text, runs them in the global scope and returns a copy of
 * the outcome. Constants and variables are symbols in the table that the runtime also uses. Errors
 * stay in the context, so a test that provokes several clears them in between.
 */
#include "kelvomod/decision/feel/FeelOperator.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "platform/os/ThreadLocalSlot.h"
#include "support/FeelAssembler.h"
#include "support/RuntimeValues.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace kelvo;

namespace {

class FeelInterpreterTest : public ::testing::Test {
 protected:
  // Runs the code and keeps a copy of what it returns.
  Value& run(test::FeelAssembler& code, const std::wstring& source = L"x") {
    expression = code.finish(source);
    Value& result = values.make();
    result.assign(*runtime.run(expression, nullptr));
    return result;
  }
  Value& setVariable(const std::wstring& name) {
    Value& v = assembler.symbol(name).value;
    v.setContext(&values.context);
    return v;
  }
  std::wstring errorDetail() const {
    return values.context.errorDetail ? values.context.errorDetail->detail : L"";
  }
  static std::vector<double> column(const Value& v) {
    std::vector<double> numbers;
    // A value of another kind gives an empty list, so a comparison fails instead of reading an
    // array that is not there.
    if (v.kind != kind::array) return numbers;
    for (std::int32_t r = 0; r < v.array->rows; ++r) numbers.push_back(v.array->at(r, 0).number);
    return numbers;
  }

  test::RuntimeValues values;
  SymbolTable symbols{&values.context};
  FeelRuntime runtime{&values.context, &symbols};
  test::FeelAssembler assembler{values.context, symbols};
  FeelExpression expression;
};

TEST_F(FeelInterpreterTest, ConstantRunLeavesTheStackAsItWas) {
  const std::int32_t depth = runtime.stack.depth();
  assembler.number(1);
  const Value& one = run(assembler);
  EXPECT_EQ(one.kind, kind::number);
  EXPECT_EQ(one.number, 1);
  EXPECT_EQ(runtime.stack.depth(), depth);
}

TEST_F(FeelInterpreterTest, OperatorsAndConditionals) {
  // if 2 > 1 then 10 else 20
  assembler.number(2).number(1).op(feelop::greater);
  // jump() leaves its target open and returns the place to fill in; land() sets it to the current
  // end of the code. As 2 > 1 holds, 10 is pushed and the second jump skips the 20.
  const std::size_t toElse = assembler.jump(feelcode::jumpUnlessTrue);
  assembler.number(10);
  const std::size_t toEnd = assembler.jump(feelcode::jump);
  assembler.land(toElse);
  assembler.number(20);
  assembler.land(toEnd);
  EXPECT_EQ(run(assembler).number, 10);
}

TEST_F(FeelInterpreterTest, NonBooleanConditionStopsTheRun) {
  assembler.number(1);
  const std::size_t toElse = assembler.jump(feelcode::jumpUnlessTrue);
  assembler.number(10);
  assembler.land(toElse);
  run(assembler, L"if 1 then 10");
  EXPECT_EQ(values.firstError(), kErrorTypeMismatch);
  EXPECT_EQ(errorDetail(), L"IF condition must be boolean in expression 'if 1 then 10'");
}

TEST_F(FeelInterpreterTest, ListLiteralsAndIndexes) {
  assembler.list(0);
  EXPECT_EQ(run(assembler).kind, kind::feelNull);

  test::FeelAssembler literal(values.context, symbols);
  literal.number(1).number(2).number(3).list(3);
  EXPECT_EQ(column(run(literal)), (std::vector<double>{1, 2, 3}));

  Value& list = setVariable(L"items");
  list.makeArray(3, 1);
  for (std::int32_t r = 0; r < 3; ++r) list.array->at(r, 0).setNumber(10 * (r + 1));
  test::FeelAssembler last(values.context, symbols);
  // Indexes count from 1, or from the end when negative, so -1 gives 30. With three items, 0, 4
  // and -4 are outside; they give the number 0 together with an error.
  last.number(-1).withSymbol(feelcode::index, last.symbol(L"items"));
  EXPECT_EQ(run(last).number, 30);
  EXPECT_EQ(values.firstError(), kNoError);

  for (double bad : {0.0, 4.0, -4.0}) {
    values.context.clearError(-1);
    test::FeelAssembler outside(values.context, symbols);
    outside.number(bad).withSymbol(feelcode::index, outside.symbol(L"items"));
    const Value& zero = run(outside);
    EXPECT_EQ(values.firstError(), kErrorCollectionIndexMisused) << bad;
    EXPECT_EQ(zero.number, 0) << bad;
  }
}

// 15 January 2024 is a Monday, which is weekday 1, and six days later is a Sunday, 7. A day
// fraction of 0.75 is 18 hours, 26 months are 2 years and 2 months, and 90061 seconds are 1 day, 1
// hour, 1 minute and 1 second. Property names match in upper or lower case.
TEST_F(FeelInterpreterTest, PathProperties) {
  const double monday = dateSerialChecked(2024, 1, 15);
  const struct {
    ValueKind kind;
    double number;
    const wchar_t* property;
    double expected;
  } cases[] = {
      {kind::feelDate, monday, L"weekday", 1},    {kind::feelDate, monday + 6, L"WEEKDAY", 7},
      {kind::feelDate, monday, L"month", 1},      {kind::feelDateTime, monday + 0.75, L"hour", 18},
      {kind::feelYearsMonths, 26, L"years", 2},   {kind::feelYearsMonths, 26, L"months", 2},
      {kind::feelDaysTime, 90061, L"minutes", 1},
  };
  for (const auto& c : cases) {
    Value& v = setVariable(L"value");
    // The same symbol serves each case, so what the last one left is released before the kind and
    // number are set by hand.
    v.release();
    v.setKind(c.kind);
    v.number = c.number;
    test::FeelAssembler path(values.context, symbols);
    path.variable(L"value").text(c.property).op(feelcode::path);
    const Value& part = run(path);
    EXPECT_EQ(part.kind, kind::integer) << c.property;
    EXPECT_EQ(part.number, c.expected) << c.property;
  }
  test::FeelAssembler unknown(values.context, symbols);
  unknown.variable(L"value").text(L"colour").op(feelcode::path);
  EXPECT_EQ(run(unknown).kind, kind::empty);
  EXPECT_EQ(values.firstError(), kErrorFeelPathMisused);
}

TEST_F(FeelInterpreterTest, StackOverflowAtThe1025thPush) {
  for (int i = 0; i < 1025; ++i) assembler.number(i);
  run(assembler);
  EXPECT_EQ(values.firstError(), kErrorRuntimeStackOverflow);
  runtime.stack.reset();
}

TEST_F(FeelInterpreterTest, MalformedCodeIsRefusedBeforeItRuns) {
  Value& touched = setVariable(L"touched");
  touched.setNumber(5);
  // True only when both signs are there: the invalid instruction error and an empty value. The
  // error is cleared first, so one refusal cannot stand in for the next.
  const auto refused = [&](test::FeelAssembler& code) {
    values.context.clearError(-1);
    const Value& result = run(code, L"bad");
    return values.firstError() == kErrorInvalidInstruction && result.kind == kind::empty;
  };
  test::FeelAssembler badOpcode(values.context, symbols);
  badOpcode.number(1).op(42);
  EXPECT_TRUE(refused(badOpcode));
  test::FeelAssembler noSymbol(values.context, symbols);
  noSymbol.withInt(feelcode::pushGlobal, 99999);
  EXPECT_TRUE(refused(noSymbol));
  test::FeelAssembler jumpOutside(values.context, symbols);
  jumpOutside.withInt(feelcode::jump, 1 << 20);
  EXPECT_TRUE(refused(jumpOutside));
  test::FeelAssembler jumpBack(values.context, symbols);
  // Offset 0 is inside the code but behind the jump, and a jump may only go forward.
  jumpBack.number(1).withInt(feelcode::jump, 0);
  EXPECT_TRUE(refused(jumpBack));
  test::FeelAssembler manyArguments(values.context, symbols);
  manyArguments.call(1600, 257);
  EXPECT_TRUE(refused(manyArguments));
  test::FeelAssembler truncated(values.context, symbols);
  truncated.op(feelcode::pushGlobal);
  EXPECT_TRUE(refused(truncated));
  EXPECT_EQ(errorDetail(), L"expression 'bad' in 'global' scope");
  EXPECT_EQ(touched.number, 5);
}

TEST_F(FeelInterpreterTest, UnknownInstructionInsideTheRange) {
  assembler.op(12);
  run(assembler, L"odd");
  EXPECT_EQ(values.firstError(), kErrorInvalidInstruction);
  EXPECT_EQ(errorDetail(), L"expression 'odd' in 'global' scope");
}

// With worker slots, each thread runs on its slot's stack; once the slots
// are released the embedded stack serves again.
TEST(FeelRuntimeThreadSlots, AWorkerSlotRunsOnItsOwnStack) {
  test::RuntimeValues values;
  SymbolTable symbols{&values.context};
  values.context.threadCount = 1;
  values.context.tlsIndex = platform::os::tlsAlloc();
  // The slot index is 0, so this thread runs on threadStacks[0]. The count and the index are set
  // before the runtime is built, which here makes one stack.
  platform::os::tlsSetValue(values.context.tlsIndex, 0);
  FeelRuntime runtime{&values.context, &symbols};
  ASSERT_EQ(runtime.threadStacks.size(), 1u);
  test::FeelAssembler code{values.context, symbols};
  code.number(1).number(2).op(feelop::add);
  const FeelExpression sum = code.finish(L"1 + 2");
  std::int32_t peak = 0;
  EXPECT_EQ(runtime.run(sum, nullptr, &peak)->number, 3);
  // The peak counts values, and both operands are on the stack at once, so it is 2. highWater is
  // the index of the highest place used: 1 after two pushes, and -1 on a stack that nothing has
  // used.
  EXPECT_EQ(peak, 2);
  EXPECT_EQ(runtime.threadStacks[0]->highWater, 1);
  EXPECT_EQ(runtime.stack.highWater, -1);
  runtime.releaseThreadState();
  EXPECT_TRUE(runtime.threadStacks.empty());
  EXPECT_EQ(runtime.run(sum, nullptr)->number, 3);
  EXPECT_EQ(runtime.stack.highWater, 1);
  // The count goes back to 0 before the slot is freed, so the context does not claim a worker
  // whose slot is gone.
  values.context.threadCount = 0;
  platform::os::tlsFree(values.context.tlsIndex);
}

}  // namespace
