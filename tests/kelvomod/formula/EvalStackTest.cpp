/*
 * Checks how the evaluation stack stores, returns and hands out values, including when it is full
 * or empty. A push fills the slot's own Value in stack.values, while pushRef makes the entry in
 * stack.slots point at a Value elsewhere; pop returns whatever the slot points at. The tests share
 * one context per fixture and read the first error recorded in it, so a check for no error has to
 * come before the step that records one.
 */
#include "kelvomod/formula/EvalStack.h"

#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

class EvalStackTest : public ::testing::Test {
 protected:
  // Only the row varies, so a test can tell from it which Value a location came from.
  static void locate(Value& v, std::int32_t row) {
    v.location = std::make_unique<CellLocation>();
    v.location->sheet = 1;
    v.location->row = v.location->lastRow = row;
    v.location->column = v.location->lastColumn = 1;
  }

  test::RuntimeValues values;
  // Built on the context inside values, so it must stay declared after that member: members are
  // initialized in declaration order and destroyed in reverse.
  EvalStack stack{&values.context};
};

TEST_F(EvalStackTest, HoldsAtMost1024ValuesAndReportsTheOneTooMany) {
  for (std::int32_t i = 0; i < EvalStack::kCapacity; ++i) ASSERT_TRUE(stack.pushNumber(i));
  EXPECT_EQ(values.firstError(), kNoError);
  // The loop pushed 0 to 1023. Each way of pushing now refuses, and a refused push leaves top, the
  // index of the last value, at 1023, so the final pop still gets 1023.
  EXPECT_FALSE(stack.pushNumber(1024));
  EXPECT_FALSE(stack.push(values.number(1)));
  EXPECT_FALSE(stack.pushRef(&values.number(2)));
  EXPECT_EQ(values.firstError(), kErrorRuntimeStackOverflow);
  EXPECT_EQ(stack.top, 1023);
  EXPECT_EQ(stack.highWater, 1023);
  EXPECT_EQ(stack.pop()->number, 1023);
}

TEST_F(EvalStackTest, PoppingAnEmptyStackYieldsSlotZero) {
  bool underflow = false;
  // With a flag passed, the underflow is reported through it and no error is recorded; the pop
  // without one records the error. Neither moves top below -1.
  EXPECT_EQ(stack.pop(&underflow), &stack.values[0]);
  EXPECT_TRUE(underflow);
  EXPECT_EQ(values.firstError(), kNoError);
  EXPECT_EQ(stack.pop(), &stack.values[0]);
  EXPECT_EQ(values.firstError(), kErrorRuntimeStackEmpty);
  EXPECT_EQ(stack.top, -1);
}

TEST_F(EvalStackTest, ComputedResultsArePushedWithoutAnyLocation) {
  // The slot held a located Value before; the result is located too.
  Value& located = values.number(5);
  locate(located, 7);
  ASSERT_TRUE(stack.push(located));
  stack.pop();
  Value& result = values.number(8);
  locate(result, 9);
  ASSERT_TRUE(stack.pushResult(result));
  Value* pushed = stack.pop();
  EXPECT_EQ(pushed, &stack.values[0]);
  EXPECT_EQ(pushed->kind, kind::number);
  EXPECT_EQ(pushed->number, 8);
  // Neither row 7, left in the slot by the first push, nor row 9 of the source may show here.
  EXPECT_EQ(pushed->location, nullptr);
}

TEST_F(EvalStackTest, CopiesCarryTheirLocationAndReferencesPointAtTheSource) {
  Value& located = values.number(5);
  locate(located, 7);
  ASSERT_TRUE(stack.push(located));
  Value* copy = stack.pop();
  EXPECT_EQ(copy, &stack.values[0]);
  ASSERT_NE(copy->location, nullptr);
  EXPECT_EQ(copy->location->row, 7);
  // A copy of a Value without a location clears the slot's old one.
  ASSERT_TRUE(stack.push(values.number(6)));
  EXPECT_EQ(stack.pop()->location, nullptr);

  // No copy is made: pop returns the address of located itself.
  ASSERT_TRUE(stack.pushRef(&located));
  EXPECT_EQ(stack.pop(), &located);
  EXPECT_EQ(stack.slots[0], &stack.values[0]);  // the slot points back at its own Value
}

TEST_F(EvalStackTest, TopValuesAreContiguousCopiesOfReferencedValues) {
  Value& range = values.make();
  ASSERT_TRUE(range.makeArray(2, 1));
  range.array->at(1, 0).setNumber(4);
  locate(range, 3);
  UncertainVar variable;
  variable.classCode = 7;
  range.binding = &variable;
  ASSERT_TRUE(stack.pushNumber(1));
  ASSERT_TRUE(stack.pushRef(&range));
  ASSERT_TRUE(stack.pushString(L"x"));

  // The top two of three values start at slot 1, which holds the reference. It is replaced by a
  // copy in the slot's own Value so that args[0] and args[1] lie side by side; nothing is popped.
  Value* args = stack.topValues(2);
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args, &stack.values[1]);
  EXPECT_EQ(stack.slots[1], &stack.values[1]);
  ASSERT_EQ(args[0].kind, kind::array);
  EXPECT_EQ(args[0].array->at(1, 0).number, 4);
  EXPECT_EQ(args[0].location->row, 3);
  EXPECT_EQ(args[0].binding, &variable);
  EXPECT_EQ(args[1].text, L"x");
  EXPECT_EQ(stack.depth(), 3);

  EXPECT_EQ(stack.topValues(4), nullptr);
  EXPECT_EQ(values.firstError(), kErrorRuntimeStackEmpty);
  // The variable is a local that goes before the fixture's Values do, so both pointers to it are
  // cleared here.
  range.binding = nullptr;
  stack.values[1].binding = nullptr;
}

// A lent array is the referenced Value's own storage for the call and goes
// back to it when the call ends; an array referenced twice among the
// arguments is copied for the first and lent to the second.
TEST_F(EvalStackTest, LentArraysGoBackWhenTheCallEnds) {
  Value& range = values.make();
  ASSERT_TRUE(range.makeArray(2, 2));
  range.array->at(1, 1).setNumber(4);
  locate(range, 3);
  const ValueArray* storage = range.array.get();
  ASSERT_TRUE(stack.pushRef(&range));
  ASSERT_TRUE(stack.pushNumber(2));
  {
    // The guard's scope stands for the call. Read args only inside it, because its end takes the
    // array out of the slot again.
    const EvalStack::LentArrays lent(stack);
    Value* args = stack.topValuesLendingArrays(2);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args[0].kind, kind::array);
    EXPECT_EQ(args[0].array.get(), storage);
    EXPECT_EQ(args[0].location->row, 3);
    EXPECT_EQ(args[1].number, 2);
  }
  EXPECT_EQ(range.array.get(), storage);
  EXPECT_EQ(range.kind, kind::array);
  EXPECT_EQ(range.array->at(1, 1).number, 4);
  EXPECT_NE(stack.values[0].kind, kind::array);
  // Lending pops nothing, so the arguments are dropped here and the next case starts at slot 0
  // again.
  stack.drop(2);

  ASSERT_TRUE(stack.pushRef(&range));
  ASSERT_TRUE(stack.pushRef(&range));
  {
    const EvalStack::LentArrays lent(stack);
    Value* args = stack.topValuesLendingArrays(2);
    ASSERT_NE(args, nullptr);
    EXPECT_NE(args[0].array.get(), storage);
    EXPECT_EQ(args[0].array->at(1, 1).number, 4);
    EXPECT_EQ(args[1].array.get(), storage);
  }
  EXPECT_EQ(range.array.get(), storage);
  stack.drop(2);
}

// A stack made after another one goes reuses its storage, but none of its
// Values: every Value is made anew, empty and bound to the new context.
TEST(EvalStackStorage, ANewStackStartsEmptyWhereTheLastOneWas) {
  test::RuntimeValues first;
  {
    EvalStack stack{&first.context};
    for (std::int32_t i = 0; i < 100; ++i) ASSERT_TRUE(stack.pushString(L"left behind"));
  }
  test::RuntimeValues second;
  EvalStack stack{&second.context};
  bool underflow = false;
  // Popping the empty stack gives a look at slot zero before anything is pushed into it.
  Value* bottom = stack.pop(&underflow);
  EXPECT_TRUE(underflow);
  EXPECT_EQ(bottom->kind, kind::empty);
  EXPECT_TRUE(bottom->text.empty());
  for (std::int32_t i = 0; i < 100; ++i) ASSERT_TRUE(stack.pushNumber(i));
  // Walks back through the same 100 slots that held texts in the first stack.
  for (std::int32_t i = 99; i >= 0; --i) {
    Value* v = stack.pop();
    EXPECT_EQ(v->number, i);
    EXPECT_EQ(v->context, &second.context);
  }
}

}  // namespace
}  // namespace kelvo
