/*
 * Assembles formula code by hand, one instruction at a time, runs it through the evaluator and
 * checks the resulting value, its kind and the first error recorded. The usual path is to create
 * the operand symbols, open a formula with h.formula(), emit operands before their operator as a
 * stack machine needs, and call h.run(). The harness holds the context and the evaluator, so a
 * setting changed on either affects the later runs of the same test. The call tests bind small
 * functions to builtin codes whose results reveal which arguments arrived and in what shape. The
 * last tests leave formulas aside: they call evaluator methods directly, or build a bare Context
 * to see what construction sets up and destruction removes.
 */
#include "kelvomod/formula/CEvaluator.h"

#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/formula/builtins/BuiltinFunctionTable.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "support/BoundBuiltin.h"
#include "support/CellRange.h"
#include "support/FormulaHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvo {
namespace {

using Rows = std::vector<std::vector<double>>;

class CEvaluatorTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so symbols, errors and evaluator settings never
  // carry over from one test to the next.
  test::FormulaHarness h;
};

constexpr BuiltinCode kSpareCode = 9890;

// a0 * 10 + a1, or #VALUE! for a text argument.
Value* timesTenPlus(Value* result, const BuiltinCall& call) {
  // The kind is tested before any number is read, so a text argument yields the error and its
  // number field is never used.
  if (call.arg(0)->kind == kind::text) {
    result->setError(errorvalue::value);
    return result;
  }
  result->setNumber(call.arg(0)->number * 10 + call.arg(1)->number);
  return result;
}

TEST_F(CEvaluatorTest, CodeHoldingOnlyTheEndGivesAnEmptyStackError) {
  h.formula();
  // A starting value that no run could report, so the 0 checked below must have been written by
  // the run.
  std::int32_t depth = -5;
  h.run(&depth);
  EXPECT_EQ(h.firstError(), kErrorRuntimeStackEmpty);
  EXPECT_EQ(depth, 0);
}

TEST_F(CEvaluatorTest, MoreThan1024PushesOverflowTheStack) {
  Symbol& one = h.number(1);
  h.formula(1100);
  for (int i = 0; i < 1024; ++i) h.emit(OpNumber, one);
  EXPECT_EQ(h.run().number, 1);  // 1,024 at once fit
  EXPECT_EQ(h.firstError(), kNoError);

  h.formula(1100);
  // One push more than the limit: the 1,025th is refused, and the depth reported is that of the
  // 1,024 values already on the stack.
  for (int i = 0; i < 1025; ++i) h.emit(OpNumber, one);
  std::int32_t depth = 0;
  h.run(&depth);
  EXPECT_EQ(h.firstError(), kErrorRuntimeStackOverflow);
  EXPECT_EQ(depth, 1024);
}

TEST_F(CEvaluatorTest, JumpsAreInvalidInTheFormulaLoop) {
  Symbol& one = h.number(1);
  Symbol& two = h.number(2);
  Symbol& formula = h.formula();
  h.emit(OpNumber, one);
  h.emit(OpJumpIfFalse);
  // The jump is emitted without a symbol, so its operand is appended by hand. It has to follow the
  // opcode directly, before the next instruction is emitted.
  formula.definition->code->emitInt(0);
  // Had the loop carried on to this push, the result would be 2 and not the 0 expected below.
  h.emit(OpNumber, two);
  EXPECT_EQ(h.run().number, 0);  // the number 0 pushed for the bad instruction
  EXPECT_EQ(h.firstError(), kErrorInvalidInstruction);
}

TEST_F(CEvaluatorTest, OperandsThatNameNoSymbolAreInvalid) {
  Symbol& formula = h.formula();
  h.emit(OpNumber);
  // Symbols are named in the code by id, and this test creates nothing that could have the id 999.
  formula.definition->code->emitInt(999);
  h.run();
  EXPECT_EQ(h.firstError(), kErrorInvalidInstruction);
}

// The rule is not symmetric. A 1x3 array plus a 1x1 array gives the single element 11, while 1x1
// plus 1x3 gives 11, 12, 13. A column of three meets a row of two as a full 3x2 grid, and 2x3 with
// 3x3 keeps the two rows they share, so 70, 80, 90 take no part.
TEST_F(CEvaluatorTest, ArraysMeetByTheShapeRule) {
  struct Case {
    std::initializer_list<std::initializer_list<double>> left;
    std::initializer_list<std::initializer_list<double>> right;
    Rows sum;
  };
  const Case cases[] = {
      {{{1, 2, 3}}, {{10}}, {{11}}},
      {{{10}}, {{1, 2, 3}}, {{11, 12, 13}}},
      {{{1}, {2}, {3}}, {{10, 20}}, {{11, 21}, {12, 22}, {13, 23}}},
      {{{1, 2, 3}, {4, 5, 6}},
       {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}},
       {{11, 22, 33}, {44, 55, 66}}},
  };
  for (const Case& c : cases) {
    Symbol& left = h.array(c.left);
    Symbol& right = h.array(c.right);
    h.formula();
    h.emit(OpArray, left);
    h.emit(OpArray, right);
    h.emit(OpAdd);
    EXPECT_EQ(test::FormulaHarness::numbers(h.run()), c.sum);
  }
  // A scalar meets every element.
  Symbol& grid = h.array({{1, 2}, {3, 4}});
  Symbol& ten = h.number(10);
  h.formula();
  h.emit(OpNumber, ten);
  h.emit(OpArray, grid);
  h.emit(OpMultiply);
  EXPECT_EQ(test::FormulaHarness::numbers(h.run()), (Rows{{10, 20}, {30, 40}}));
  EXPECT_EQ(h.firstError(), kNoError);
}

TEST_F(CEvaluatorTest, PowersOfOneHalfAndTwoAreRootsAndSquares) {
  struct Case {
    double base;
    double exponent;
    // The function the operator has to agree with for this pair: the square root for an exponent
    // of 0.5, the square for 2, and the general power for the others.
    Value* (*direct)(Value* base, Value* exponent);
  };
  const Case cases[] = {
      {-4, 0.5, [](Value* b, Value*) { return fnSQRT(nullptr, b); }},
      {9, 0.5, [](Value* b, Value*) { return fnSQRT(nullptr, b); }},
      {3, 2, [](Value* b, Value*) { return squareValue(nullptr, b); }},
      {2, 3, [](Value* b, Value* e) { return fnPOWER(nullptr, b, e); }},
      {-8, 1.0 / 3, [](Value* b, Value* e) { return fnPOWER(nullptr, b, e); }},
  };
  for (const Case& c : cases) {
    Symbol& base = h.number(c.base);
    // Replaces the number set by h.number(). The bases are all whole, so the cast loses nothing,
    // and the same integer value then feeds both the operator and the direct call.
    base.value.setInteger(
        static_cast<std::int32_t>(c.base));  // an integer keeps its kind when squared
    Symbol& exponent = h.number(c.exponent);
    h.formula();
    h.emit(OpNumber, base);
    h.emit(OpNumber, exponent);
    h.emit(OpPower);
    Value& got = h.run();
    Value expected(&h.context);
    // The direct functions are given nullptr as their result, so what they return is assigned to a
    // Value owned by this loop pass before the comparison.
    expected.assign(*c.direct(&base.value, &exponent.value));
    // Kinds are compared as well as numbers, so a square that came back as a plain number in place
    // of an integer would fail even though 9 equals 9.
    EXPECT_EQ(got.kind, expected.kind) << c.base << "^" << c.exponent;
    EXPECT_EQ(got.number, expected.number) << c.base << "^" << c.exponent;
  }
}

TEST_F(CEvaluatorTest, UnaryOperatorsWorkElementByElement) {
  Symbol& grid = h.array({{1, -2}});
  h.formula();
  h.emit(OpArray, grid);
  h.emit(OpNegate);
  EXPECT_EQ(test::FormulaHarness::numbers(h.run()), (Rows{{-1, 2}}));
  h.formula();
  h.emit(OpArray, grid);
  // Percent divides by 100, so 1 becomes 0.01 and -2 becomes -0.02; the sign and the 1x2 shape
  // stay.
  h.emit(OpPercent);
  EXPECT_EQ(test::FormulaHarness::numbers(h.run()), (Rows{{0.01, -0.02}}));
}

TEST_F(CEvaluatorTest, ArrayOperationsNeedACurrentSymbol) {
  Symbol& grid = h.array({{1, 2}});
  Symbol& one = h.number(1);
  h.formula();
  h.emit(OpArray, grid);
  h.emit(OpNumber, one);
  h.emit(OpAdd);
  // Cleared after the code is complete and just before the run. A number combined with an array
  // runs without error in the shape test above, so the missing symbol alone causes the failure
  // here.
  h.context.setCurrentSymbol(nullptr);
  h.run();
  EXPECT_EQ(h.firstError(), kErrorNeedsAssignedFormula);
}

TEST_F(CEvaluatorTest, LegacyEvaluationIntersectsLocatedArraysWithTheCurrentCell) {
  // The evaluator starts at 16.0, as the set-up test at the end shows; the lower version has to be
  // set before the runs to get the intersecting behaviour.
  h.evaluator().compatVersion = 15;
  Symbol& column = h.array({{1}, {2}, {3}});
  column.value.location = std::make_unique<CellLocation>();
  // After the leading 1 come first row, first column, last row and last column, so 1, 1, 3, 1
  // spans three rows of the first column.
  test::setRange(*column.value.location, {1, 1, 1, 3, 1});  // A1:A3
  Symbol& ten = h.number(10);
  struct Case {
    std::int32_t row;
    double sum;  // NaN: #VALUE!
    // Chooses which checks run: the sum is compared only when this is false, so the 0 of the
    // failing case is never looked at.
    bool fails;
  };
  for (const Case& c : {Case{2, 12, false}, Case{3, 13, false}, Case{5, 0, true}}) {
    Symbol& formula = h.formula();
    formula.value.location = std::make_unique<CellLocation>();
    // The formula stands in column 2, outside the array's column, so only its row can select. Row
    // 2 picks the element 2 and gives 2 + 10 = 12, row 3 gives 13, and row 5 lies below A1:A3.
    test::setRange(*formula.value.location, {1, c.row, 2, c.row, 2});  // B<row>
    h.emit(OpName, column);
    h.emit(OpNumber, ten);
    h.emit(OpAdd);
    Value& v = h.run();
    if (c.fails) {
      EXPECT_EQ(v.kind, kind::error);
      EXPECT_EQ(errorValueFromNumber(v.number), errorvalue::value);
    } else {
      EXPECT_EQ(v.number, c.sum);
    }
  }
  // A dynamic-array formula broadcasts instead.
  Symbol& formula = h.formula();
  // The version is still 15 here, so this flag on the definition is enough to keep the whole
  // column: 1, 2, 3 plus 10 gives three rows.
  formula.definition->dynamicArray = 1;
  h.emit(OpName, column);
  h.emit(OpNumber, ten);
  h.emit(OpAdd);
  EXPECT_EQ(test::FormulaHarness::numbers(h.run()), (Rows{{11}, {12}, {13}}));
}

TEST_F(CEvaluatorTest, ImplicitIntersectionSelectsTheElementOfTheCurrentCell) {
  Symbol& row = h.array({{5, 6, 7}});
  row.value.location = std::make_unique<CellLocation>();
  test::setRange(*row.value.location, {1, 1, 2, 1, 4});  // B1:D1
  struct Case {
    std::int16_t column;
    // Since 0 marks the failing case, no element of the row may itself be 0.
    double element;  // 0: #VALUE!
  };
  for (const Case& c : {Case{3, 6}, Case{4, 7}, Case{9, 0}}) {
    Symbol& formula = h.formula();
    formula.value.location = std::make_unique<CellLocation>();
    // Row 5 is outside the array's row, so the column decides. Column 3 is the second of columns 2
    // to 4 and selects 6, column 4 selects 7, and column 9 has no element.
    test::setRange(*formula.value.location, {1, 5, c.column, 5, c.column});
    h.emit(OpName, row);
    h.emit(OpIntersect);
    Value& v = h.run();
    if (c.element != 0)
      EXPECT_EQ(v.number, c.element);
    else
      EXPECT_EQ(v.kind, kind::error);
  }
  // Without a usable location the first element is taken.
  Symbol& plain = h.array({{8, 9}});
  h.formula();
  h.emit(OpArray, plain);
  h.emit(OpIntersect);
  EXPECT_EQ(h.run().number, 8);
}

TEST_F(CEvaluatorTest, ASpillReferenceWithoutASpilledArrayIsARefError) {
  Symbol& cell = h.number(3);
  h.formula();
  h.emit(OpName, cell);
  h.emit(OpSpill);
  Value& v = h.run();
  EXPECT_EQ(v.kind, kind::error);
  // An error value keeps its code in the number field, which is why the number is decoded after
  // the kind has been checked.
  EXPECT_EQ(errorValueFromNumber(v.number), errorvalue::ref);

  // The spilled array hangs on the cell's value as its linked value, owned by it. The same
  // instructions that just gave #REF! now return that array.
  cell.value.linked = std::make_unique<Value>(&h.context);
  cell.value.linked->makeArray(1, 2);
  // Only the second element is set. The first is left as makeArray made it and reads as 0, hence
  // 0, 4 below.
  cell.value.linked->array->at(0, 1).setNumber(4);
  h.formula();
  h.emit(OpName, cell);
  h.emit(OpSpill);
  EXPECT_EQ(test::FormulaHarness::numbers(h.run()), (Rows{{0, 4}}));
}

TEST_F(CEvaluatorTest, CallsReachTheDispatcherAndLiftOverArrays) {
  // The binding lives to the end of the test because both formulas below call through it, by the
  // same call symbol.
  const test::BoundBuiltin bound(kSpareCode, timesTenPlus);
  Symbol& grid = h.array({{1, 2}, {3, 4}});
  Symbol& five = h.number(5);
  Symbol& call = h.call(kSpareCode, 2);
  h.formula();
  h.emit(OpNumber, five);
  h.emit(OpNumber, five);
  h.emit(OpCall, call);
  EXPECT_EQ(h.run().number, 55);

  h.formula();
  h.emit(OpArray, grid);
  h.emit(OpNumber, five);
  h.emit(OpCall, call);
  // The function runs once per element with 5 as the second argument: 1 * 10 + 5 = 15 up to 4 * 10
  // + 5 = 45. The result takes the shape of the grid.
  EXPECT_EQ(test::FormulaHarness::numbers(h.run()), (Rows{{15, 25}, {35, 45}}));
  EXPECT_EQ(h.firstError(), kNoError);
  // The arguments were not changed by the lifting.
  EXPECT_EQ(test::FormulaHarness::numbers(grid.value), (Rows{{1, 2}, {3, 4}}));
}

// The number of elements of the first argument, or 0 when it is no array,
// plus the second argument.
Value* firstSizePlus(Value* result, const BuiltinCall& call) {
  const Value& a0 = *call.arg(0);
  // Lets the result show how the first argument arrived: a whole 1x2 array counts 2, a single
  // element counts 0.
  const double size = a0.kind == kind::array ? a0.array->rows * a0.array->columns : 0;
  result->setNumber(size + call.arg(1)->number);
  return result;
}

TEST_F(CEvaluatorTest, ArraysArePassedWholeWhereTheFunctionTakesThem) {
  Symbol& grid = h.array({{10, 20}});
  // SUM (51) takes whole arrays: one call.
  {
    // Each binding sits in a block of its own, so the first object is destroyed before the second
    // is made.
    const test::BoundBuiltin bound(51, firstSizePlus);
    Symbol& call = h.call(51, 2);
    Symbol& one = h.number(1);
    h.formula();
    h.emit(OpArray, grid);
    h.emit(OpNumber, one);
    h.emit(OpCall, call);
    // Two elements plus 1. Lifting over the array would have called the function with single
    // elements and given an array of ones.
    EXPECT_EQ(h.run().number, 3);
  }
  // SUMIF (52) is lifted over an array second argument only; its range
  // (the first argument) stays whole.
  {
    const test::BoundBuiltin bound(52, firstSizePlus);
    Symbol& call = h.call(52, 2);
    h.formula();
    h.emit(OpArray, grid);
    h.emit(OpArray, grid);
    h.emit(OpCall, call);
    // One call per element of the second argument, each still seeing the full range: 2 + 10 = 12
    // and 2 + 20 = 22. A range lifted as well would add 0 and give 10 and 20.
    EXPECT_EQ(test::FormulaHarness::numbers(h.run()), (Rows{{12, 22}}));
  }
  EXPECT_EQ(h.firstError(), kNoError);
}

// The number of array arguments the call received.
Value* arraysReceived(Value* result, const BuiltinCall& call) {
  double arrays = 0;
  // The comparison adds 1 for an array and 0 for anything else.
  for (std::int32_t i = 0; i < call.count; ++i) arrays += call.args[i].kind == kind::array;
  result->setNumber(arrays);
  return result;
}

// A function that takes some arguments whole and lifts the others is
// called once, with a scalar result, when arrays stand only where it takes
// them whole (LARGE({1,2,3},1) is a number, not a one-element array); an
// array at a lifted position still lifts.
TEST_F(CEvaluatorTest, ArraysOnlyWhereTakenWholeGiveOneScalarCall) {
  struct Case {
    BuiltinCode code;
    // Zero-based positions of the arguments that are passed on as whole arrays; they differ
    // between functions, as in {1} for code 957.
    std::vector<std::int32_t> wholePositions;
    std::int32_t argc;
  };
  const Case cases[] = {
      {934, {0}, 2},    {951, {0}, 2}, {952, {0}, 2}, {956, {0}, 2},    {957, {1}, 2},
      {961, {0}, 2},    {971, {0}, 2}, {972, {0, 1}, 4}, {978, {0}, 2}, {979, {0, 2}, 3},
      {981, {0}, 2},
  };
  Symbol& grid = h.array({{1, 2, 3}});
  Symbol& one = h.number(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const test::BoundBuiltin bound(c.code, arraysReceived);
    Symbol& call = h.call(c.code, c.argc);
    h.formula();
    for (std::int32_t i = 0; i < c.argc; ++i) {
      const bool whole = std::find(c.wholePositions.begin(), c.wholePositions.end(), i) !=
                         c.wholePositions.end();
      // Arrays go only to the whole positions and the number 1 to the rest, so nothing is left to
      // lift over.
      h.emit(whole ? OpArray : OpNumber, whole ? grid : one);
    }
    h.emit(OpCall, call);
    const Value& scalar = h.run();
    EXPECT_EQ(scalar.kind, kind::number);
    EXPECT_EQ(scalar.number, static_cast<double>(c.wholePositions.size()));

    // Every argument an array: lifted over the others, the whole ones kept.
    h.formula();
    // For code 972 this pushes four arrays. The two lifted ones are split into elements, so each
    // of the three calls still counts 2 arrays and the result is 2, 2, 2.
    for (std::int32_t i = 0; i < c.argc; ++i) h.emit(OpArray, grid);
    h.emit(OpCall, call);
    const double whole = static_cast<double>(c.wholePositions.size());
    EXPECT_EQ(test::FormulaHarness::numbers(h.run()), (Rows{{whole, whole, whole}}));
  }
  EXPECT_EQ(h.firstError(), kNoError);
}

TEST_F(CEvaluatorTest, AUserFunctionCallIsStoredNegativeAndReachesItsEntry) {
  UserFunctionEntry* entry = h.functions().registerUserFunction(L"myfunc");
  ASSERT_NE(entry, nullptr);
  // The entry is registered and then indexed before a call symbol is made from its id.
  ASSERT_TRUE(h.functions().indexUserFunctions());
  Symbol& call = h.call(entry->id, 1);
  // The sign belongs to the stored form only: decoding gives back the entry's own id and the
  // argument count.
  EXPECT_LT(call.value.number, 0);
  const auto decoded = decodeCallDescriptor(call.value.number);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->code, entry->id);
  EXPECT_EQ(decoded->argumentCount, 1);

  Symbol& one = h.number(1);
  h.formula();
  h.emit(OpNumber, one);
  h.emit(OpCall, call);
  Value& v = h.run();
  // The entry was registered by name alone, so the call ends in #N/A. The name in the error detail
  // shows that the id led back to this entry.
  EXPECT_EQ(errorValueFromNumber(v.number), errorvalue::na);
  EXPECT_EQ(h.firstError(), kErrorUnknownFunctionName);
  EXPECT_EQ(h.context.errorDetail->detail, L"myfunc");
}

TEST_F(CEvaluatorTest, UnknownOperatorsAreInvalidOperations) {
  Value left(&h.context);
  Value right(&h.context);
  Value out(&h.context);
  // Called without any formula. An opcode that is no binary operator still has to fill the output,
  // here with the number 0, and record the error.
  h.evaluator().applyOperator(OpCall, left, right, out);
  EXPECT_EQ(h.firstError(), kErrorInvalidOperation);
  EXPECT_EQ(out.kind, kind::number);
  EXPECT_EQ(out.number, 0);
}

TEST_F(CEvaluatorTest, TableColumnsAreFoundByComponentName) {
  TypeDef list(L"items");
  list.isCollection = true;
  // While the type has no components, "item" stands for its only column, index 0. Once components
  // exist, only their names are found and "item" gives -1. Letter case is ignored both times.
  EXPECT_EQ(CEvaluator::lookupTableColumn(list, L"ITEM"), 0);
  EXPECT_EQ(CEvaluator::lookupTableColumn(list, L"price"), -1);
  list.components.push_back(std::make_unique<TypeDef>(L"name"));
  list.components.push_back(std::make_unique<TypeDef>(L"Price"));
  EXPECT_EQ(CEvaluator::lookupTableColumn(list, L"price"), 1);
  EXPECT_EQ(CEvaluator::lookupTableColumn(list, L"item"), -1);
}

TEST(CEvaluatorSetUpTest, PreparesTheContextAndTakesItsPartsDownAgain) {
  Context context;
  context.symbolTable = std::make_unique<SymbolTable>(&context);
  // These three are set to the opposite of what the constructor leaves, so the checks below prove
  // that it wrote them.
  context.reuseValues = false;
  context.countingMode = true;
  context.evalMode = kind::trialVector;
  {
    CEvaluator evaluator(&context);
    EXPECT_TRUE(context.reuseValues);
    EXPECT_FALSE(context.countingMode);
    EXPECT_EQ(context.evalMode, kind::empty);
    ASSERT_NE(context.scratchValue, nullptr);
    EXPECT_EQ(context.scratchValue->context, &context);
    // The scratch payloads are made on their first ask; a payload the
    // context holds already is kept.
    EXPECT_EQ(context.scratchGradient, nullptr);
    HessianValue installed;
    // Installed before the first request for a Hessian payload, so the request must return this
    // object and not make another.
    context.scratchHessian = &installed;
    ASSERT_NE(context.derivativeScratch(kind::gradient), nullptr);
    EXPECT_EQ(context.derivativeScratch(kind::gradient), context.scratchGradient);
    EXPECT_EQ(context.derivativeScratch(kind::hessian), &installed);
    EXPECT_EQ(context.derivativeScratch(kind::intervalGradient), context.scratchIntervalGradient);
    ASSERT_NE(context.scratchVector, nullptr);    // the trial-vector class
    ASSERT_NE(context.scratchDimArray, nullptr);  // and the dimensioned one
    EXPECT_EQ(context.hessianScratchSize(-1), 0);
    EXPECT_FALSE(context.curvatureClasses);
    EXPECT_EQ(context.recordingNodes, nullptr);
    EXPECT_EQ(evaluator.compatVersion, 16.0);
    // Asking for an argument array makes sure that there are buffers to release when the evaluator
    // goes out of scope.
    ASSERT_NE(context.argumentArray(3), nullptr);
  }
  EXPECT_EQ(context.scratchValue, nullptr);
  EXPECT_EQ(context.scratchVector, nullptr);
  EXPECT_EQ(context.argumentBuffers, nullptr);
  EXPECT_EQ(context.argumentBufferCount, 0);
  // The evaluator's destruction also drops the symbol table that the test itself put into the
  // context, so symbols must not be used after this point.
  EXPECT_EQ(context.symbolTable, nullptr);
  EXPECT_EQ(context.errorCount, 0);
}

}  // namespace
}  // namespace kelvo
