/*
 * Compiles formula texts and checks what comes out: the instruction listing, the value when it is
 * run, or the first error with its detail. A listing is compared by opcode and symbol id, and the
 * expected one is put together after the compile from ids that the fixture looks up by symbol
 * name. Calls are named by call symbols, whose number packs the function code and the argument
 * count. Tests that look at a single error give each formula a fresh fixture, so that an earlier
 * error cannot be mistaken for a later one. The cell tests use a workbook host, where compiling
 * one cell also compiles the cells it refers to.
 */
#include "kelvomod/formula/CFormulaCompiler.h"

#include "kelvomod/formula/CLetObj.h"
#include "kelvomod/formula/CLmdObj.h"
#include "kelvomod/formula/CallDescriptor.h"
#include "kelvomod/formula/FunctionObjects.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/SymbolList.h"
#include "tests/kelvomod/formula/CompilerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::Code;
using test::CompilerFixture;

class CFormulaCompilerTest : public ::testing::Test {
 protected:
  // Shorthands of instructions over the fixture's symbols.
  test::Ins number(const std::wstring& text) { return {OpNumber, f.id(text)}; }
  // Takes the name of the call symbol, which is in lower case and may end in the argument count,
  // as in sum3.
  test::Ins call(const std::wstring& name) { return {OpCall, f.id(name)}; }
  test::Ins op(std::uint8_t opcode) { return {opcode}; }

  // The argument count and code that the call symbol of that name stands
  // for.
  CallDescriptor descriptorOf(const std::wstring& name) {
    // An absent symbol and a number that does not decode both give a default descriptor, so a
    // wrong name shows up as a failed comparison and not as a null access.
    const Symbol* s = f.context.symbolTable->find(name);
    return s ? decodeCallDescriptor(s->value.number).value_or(CallDescriptor{}) : CallDescriptor{};
  }

  CompilerFixture f;
};

TEST_F(CFormulaCompilerTest, LeadingEqualsSignIsOptional) {
  const Code withSign = f.codeOf(L"=1+2");
  const Code withoutSign = f.codeOf(L"1+2");
  const Code expected = {number(L"1"), number(L"2"), op(OpAdd), op(OpEnd)};
  EXPECT_EQ(withSign, expected);
  EXPECT_EQ(withoutSign, expected);
}

TEST_F(CFormulaCompilerTest, OperatorsComeAfterTheirOperandsByPrecedence) {
  // A listing item: the push of a number (by its text) or an operator.
  struct Item {
    // Kept as text because the table is written before any formula is compiled; it is turned into
    // a symbol id only when the expected listing is built. Null marks an operator.
    const wchar_t* number = nullptr;
    std::uint8_t opcode = 0;
  };
  auto n = [](const wchar_t* text) { return Item{text, 0}; };
  auto o = [](std::uint8_t opcode) { return Item{nullptr, opcode}; };
  struct Case {
    const wchar_t* formula;
    std::vector<Item> listing;
  };
  // Unary plus leaves no instruction, and three minus signs shrink to one OpNegate while two are
  // both kept. Parentheses leave an OpParen after their contents, so they remain visible in the
  // code.
  const Case cases[] = {
      {L"-2^2", {n(L"2"), o(OpNegate), n(L"2"), o(OpPower)}},  // the minus binds tighter than '^'
      {L"2^3%", {n(L"2"), n(L"3"), o(OpPercent), o(OpPower)}},  // '%' binds tighter than '^'
      {L"2^3^2", {n(L"2"), n(L"3"), o(OpPower), n(L"2"), o(OpPower)}},
      {L"2%^3", {n(L"2"), o(OpPercent), n(L"3"), o(OpPower)}},
      {L"1+2*3", {n(L"1"), n(L"2"), n(L"3"), o(OpMultiply), o(OpAdd)}},
      {L"1-2-3", {n(L"1"), n(L"2"), o(OpSubtract), n(L"3"), o(OpSubtract)}},
      {L"1&2=12", {n(L"1"), n(L"2"), o(OpConcat), n(L"12"), o(OpEqual)}},
      {L"1=2=3", {n(L"1"), n(L"2"), o(OpEqual), n(L"3"), o(OpEqual)}},
      {L"1<>2", {n(L"1"), n(L"2"), o(OpNotEqual)}},
      {L"(1+2)*3", {n(L"1"), n(L"2"), o(OpAdd), o(OpParen), n(L"3"), o(OpMultiply)}},
      {L"---1", {n(L"1"), o(OpNegate)}},
      {L"--1", {n(L"1"), o(OpNegate), o(OpNegate)}},
      {L"+-+1", {n(L"1"), o(OpNegate)}},
      {L"@-1", {n(L"1"), o(OpNegate), o(OpIntersect)}},
      {L"-@1", {n(L"1"), o(OpIntersect), o(OpNegate)}},
  };
  for (const Case& c : cases) {
    const Code code = f.codeOf(c.formula);
    Code expected;
    for (const Item& item : c.listing)
      expected.push_back(item.number ? number(item.number) : op(item.opcode));
    expected.push_back(op(OpEnd));
    EXPECT_EQ(code, expected) << c.formula;
  }
}

// Runs the same rules to a number, where a wrong grouping gives a different result: -2^2 is (-2)^2
// = 4, not -4, and 2^3^2 is 8^2 = 64, not 2^9 = 512.
TEST_F(CFormulaCompilerTest, PrecedenceShowsInTheValues) {
  struct Case {
    const wchar_t* formula;
    double expected;
  };
  const Case cases[] = {
      {L"-2^2", 4},
      {L"2^3%", std::pow(2.0, 0.03)},
      {L"2^3^2", 64},
      {L"1+2*3", 7},
      {L"(1+2)*3", 9},
      {L"10-4-3", 3},
      {L"12/3/2", 2},
      {L"50%*4", 2},
      {L"--3", 3},
      {L"---3", -3},
  };
  for (const Case& c : cases) {
    const Value& v = f.evaluate(c.formula);
    EXPECT_EQ(f.firstError(), kNoError) << c.formula;
    // Compared with a tolerance of a few units in the last place, since 2^0.03 has no exact binary
    // value.
    EXPECT_DOUBLE_EQ(v.number, c.expected) << c.formula;
  }
}

TEST_F(CFormulaCompilerTest, ComparisonsChainFromTheLeft) {
  // (1=1)=TRUE holds, 1=(1=TRUE) would not; "1"&"2" is compared as a whole.
  EXPECT_EQ(f.evaluate(L"1=1=TRUE").kind, kind::boolean);
  // Reads the value left by the evaluation just above, so no other evaluate() may come between the
  // two lines.
  EXPECT_EQ(f.result.number, 1);
  EXPECT_EQ(f.evaluate(L"1&2=\"12\"").number, 1);
}

TEST(CFormulaCompilerNamesTest, NamesCompareFromTheLeft) {
  // Names such as a, b and c only resolve through a workbook, so this test builds its own fixture
  // with that host.
  CompilerFixture f(CompilerFixture::Host::workbook);
  const std::pair<const wchar_t*, double> cells[] = {{L"a", 1}, {L"b", 1}, {L"c", 1}};
  for (const auto& [name, x] : cells) {
    Symbol* s = f.context.symbolTable->findOrInsert(std::wstring(L"named_") + name);
    s->value.setNumber(x);
    // The name a leads to the symbol named_a, and it is the id of that symbol which the expected
    // OpName instructions carry.
    f.workbook->references[name] = {s, false};
  }
  // Makes the third operand TRUE after the loop has set all three to 1, which is what lets the two
  // groupings give different answers.
  f.context.symbolTable->find(L"named_c")->value.setBoolean(1);
  const Code code = f.codeOf(L"a=b=c");
  const Code expected = {{OpName, f.id(L"named_a")}, {OpName, f.id(L"named_b")}, {OpEqual},
                         {OpName, f.id(L"named_c")}, {OpEqual}, {OpEnd}};
  EXPECT_EQ(code, expected);
  // (1=1)=TRUE is TRUE, while 1=(1=TRUE) would be FALSE.
  EXPECT_EQ(f.evaluate(L"a=b=c").number, 1);
}

TEST_F(CFormulaCompilerTest, ErrorsOfMalformedFormulas) {
  struct Case {
    const wchar_t* formula;
    ErrorCode error;
  };
  // A missing closing parenthesis gives the same error for a group as for a call, and too few
  // arguments the same as too many. An unknown name is reported as a type mismatch, wherever it
  // stands in the formula.
  const Case cases[] = {
      {L"1 2", kErrorUnexpectedEndOfFormula},
      {L"1+", kErrorInvalidExpression},
      {L"*2", kErrorInvalidExpression},
      {L"(1", kErrorMissingRightParen},
      {L"(1,2)", kErrorMultiAreaRange},
      {L"SQRT(4", kErrorMissingRightParen},
      {L"SQRT(1,2)", kErrorWrongArgumentCount},
      {L"SQRT()", kErrorWrongArgumentCount},
      {L"unknown", kErrorTypeMismatch},  // a name that resolves to nothing
      {L"1+unknown", kErrorTypeMismatch},
  };
  for (const Case& c : cases) {
    CompilerFixture fresh;
    Symbol& s = fresh.statement(c.formula);
    EXPECT_FALSE(fresh.compile(s)) << c.formula;
    EXPECT_EQ(fresh.firstError(), c.error) << c.formula;
  }
}

TEST_F(CFormulaCompilerTest, DeepNestingIsRefusedWithAnError) {
  // Three hundred levels must fail and a hundred must pass. The exact limit lies somewhere between
  // and is not fixed by this test.
  const std::wstring deep = std::wstring(300, L'(') + L"1" + std::wstring(300, L')');
  EXPECT_FALSE(f.compile(f.statement(deep)));
  EXPECT_EQ(f.firstError(), kErrorExpressionTooLong);

  // A new fixture, because f already holds the error of the deep formula and the last check
  // expects none.
  CompilerFixture fresh;
  const std::wstring fine = std::wstring(100, L'(') + L"1" + std::wstring(100, L')');
  EXPECT_EQ(fresh.evaluate(fine).number, 1);
  EXPECT_EQ(fresh.firstError(), kNoError);
}

TEST_F(CFormulaCompilerTest, EmptyAndMissingArguments) {
  // Nothing between the parentheses means no argument at all, so the listing holds just the call
  // and the end.
  const Code empty = f.codeOf(L"SUM()");
  EXPECT_EQ(empty, (Code{call(L"sum"), op(OpEnd)}));
  EXPECT_EQ(descriptorOf(L"sum").argumentCount, 0);
  EXPECT_EQ(descriptorOf(L"sum").code, 51);

  // One comma separates two missing arguments. Both are pushed as the same shared symbol, and the
  // call becomes sum2 because sum already stands for the call with none.
  const Code twoMissing = f.codeOf(L"SUM(,)");
  const test::Ins missing{OpLiteral, f.id(L"MisArg")};
  EXPECT_EQ(twoMissing, (Code{missing, missing, call(L"sum2"), op(OpEnd)}));
  EXPECT_EQ(descriptorOf(L"sum2").argumentCount, 2);
  EXPECT_EQ(f.context.symbolTable->find(L"MisArg")->value.kind, kind::missing);
}

TEST_F(CFormulaCompilerTest, TooManyArgumentsNameTheFunction) {
  EXPECT_FALSE(f.compile(f.statement(L"=ABS(1,2)")));
  EXPECT_EQ(f.firstError(), kErrorWrongArgumentCount);
  // The detail carries the function's name in lower case, however the formula wrote it.
  EXPECT_EQ(f.detail(), L"abs");
}

TEST_F(CFormulaCompilerTest, ATypeMismatchNamesTheWholeFunctionAndTheParameter) {
  // A name long enough to overrun a fixed detail buffer.
  EXPECT_FALSE(f.compile(f.statement(L"=QORSIGMADEFECTSHIFTPPMUPPER(,,x,)")));
  EXPECT_EQ(f.firstError(), kErrorTypeMismatch);
  // Parameters are counted from 1 and the empty ones count too, so the unresolved x is number 3.
  EXPECT_EQ(f.detail(), L"qorsigmadefectshiftppmupper param 3");
}

TEST_F(CFormulaCompilerTest, CallsOfOneFormShareACallSymbol) {
  // The first call met takes the plain name sum for its two arguments. The three-argument call
  // then needs sum3, and the next call with two arguments finds sum again.
  f.codeOf(L"SUM(1,2)");
  f.codeOf(L"SUM(1,2,3)");
  const Code third = f.codeOf(L"SUM(4,5)");
  EXPECT_EQ(descriptorOf(L"sum").argumentCount, 2);
  EXPECT_EQ(descriptorOf(L"sum3").argumentCount, 3);
  // Index 2 is the call, after the pushes of 4 and 5.
  EXPECT_EQ(third[2], call(L"sum"));
}

// The symbol a call gets depends on the counts met before and on what else
// holds the function's name, in whatever order the formulas come, also once
// the symbol table has been emptied.
TEST_F(CFormulaCompilerTest, CallSymbolsFollowTheCountsAndTheNamesMetBefore) {
  struct Case {
    const wchar_t* formula;
    const wchar_t* callSymbol;
    std::int32_t argumentCount;
  };
  // Calls with two arguments own the plain name sum from the first line on, so other counts get
  // their number appended. The name max is held by a number, so even the first MAX call has to use
  // max2.
  const Case before[] = {
      {L"SUM(1,2)", L"sum", 2},  {L"SUM(1,2,3)", L"sum3", 3}, {L"SUM(4,5)", L"sum", 2},
      {L"SUM(6,7,8)", L"sum3", 3}, {L"SUM(9)", L"sum1", 1},   {L"SUM(4,5)", L"sum", 2},
      {L"MAX(1,2)", L"max2", 2}, {L"MAX(3,4)", L"max2", 2},  {L"MAX(5)", L"max1", 1},
  };
  // In an empty table the order of arrival decides anew: three arguments now own sum, two get
  // sum2, and MAX gets its plain name because the number is gone.
  const Case afterReset[] = {
      {L"SUM(1,2,3)", L"sum", 3}, {L"SUM(4,5)", L"sum2", 2}, {L"SUM(6,7,8)", L"sum", 3},
      {L"MAX(1,2)", L"max", 2},
  };
  const auto check = [&](std::span<const Case> cases) {
    for (const Case& c : cases) {
      const Code code = f.codeOf(c.formula);
      // Guards the index below, which would wrap round for fewer than two instructions. A failed
      // ASSERT leaves only this lambda, so the checks after the call still run.
      ASSERT_GE(code.size(), 2u) << c.formula;
      // The call is the last instruction before OpEnd, hence the second from the end.
      EXPECT_EQ(code[code.size() - 2], call(c.callSymbol)) << c.formula;
      EXPECT_EQ(descriptorOf(c.callSymbol).argumentCount, c.argumentCount) << c.formula;
    }
  };
  // A name that holds a number is no call symbol.
  f.context.symbolTable->findOrInsert(L"max")->value.setNumber(5);
  check(before);
  // The compiler must go round the occupied name without overwriting its value.
  EXPECT_EQ(f.context.symbolTable->find(L"max")->value.number, 5);

  f.context.symbolTable->reset();
  check(afterReset);
  EXPECT_EQ(f.firstError(), kNoError);
}

TEST_F(CFormulaCompilerTest, ACallOfTrueOrFalseKeepsTheLiteral) {
  // The literal TRUE and the call TRUE() need symbols of their own.
  for (const wchar_t* formula : {L"TRUE()=TRUE", L"TRUE=TRUE()", L"FALSE()=FALSE"}) {
    const Value& v = f.evaluate(formula);
    EXPECT_EQ(f.firstError(), kNoError) << formula;
    EXPECT_EQ(v.kind, kind::boolean) << formula;
    EXPECT_EQ(v.number, 1) << formula;
  }
  // Had a call taken over this name, the symbol would hold a call descriptor's number and no
  // longer a boolean.
  EXPECT_EQ(f.context.symbolTable->find(L"true")->value.kind, kind::boolean);
}

TEST_F(CFormulaCompilerTest, LetAndLambdaCompileToTheHandleOfTheirObject) {
  const Code let = f.codeOf(L"LET(x,1,x+1)");
  // The whole LET becomes one pushed handle, 1 for the first object, and a call with that single
  // argument. The names and the body live in the object, not in this code.
  EXPECT_EQ(let, (Code{number(L"1"), call(L"let"), op(OpEnd)}));
  EXPECT_EQ(descriptorOf(L"let").argumentCount, 1);
  ASSERT_EQ(functionObjects(f.context).letObjects.size(), 1u);
  EXPECT_EQ(functionObjects(f.context).letObjects[0]->name, L"letobj1x");

  // Invoked at once: the handle is the first of the call's arguments.
  const Code lambda = f.codeOf(L"LAMBDA(x,x+1)(5)");
  // The handle is 1 again although a LET object already has that number, so the two kinds are
  // counted separately. The 5 follows as the call's second argument.
  EXPECT_EQ(lambda, (Code{number(L"1"), number(L"5"), call(L"lambda"), op(OpEnd)}));
  EXPECT_EQ(descriptorOf(L"lambda").argumentCount, 2);
}

TEST_F(CFormulaCompilerTest, ALambdaGivenToAFunctionThatTakesOneStaysAHandle) {
  const Code code = f.codeOf(L"BYROW({1;2},LAMBDA(r,r+1))");
  // Array, handle, call and end. A call of LAMBDA in between would make it five instructions.
  ASSERT_EQ(code.size(), 4u);
  EXPECT_EQ(code[0].op, OpArray);
  EXPECT_EQ(code[1], number(L"1"));  // the handle, no call of LAMBDA
  EXPECT_EQ(code[2], call(L"byrow"));
  EXPECT_EQ(f.firstError(), kNoError);

  // A bare function name there arrives as text.
  const Code named = f.codeOf(L"BYROW({1;2},SUM)");
  ASSERT_EQ(named.size(), 4u);
  // The function is not called here: its name is passed on in lower case as a string operand.
  EXPECT_EQ(named[1], (test::Ins{OpString, f.id(L"sum")}));
}

TEST_F(CFormulaCompilerTest, LetAndLambdaDefinitionErrors) {
  struct Case {
    const wchar_t* formula;
    ErrorCode error;
    const wchar_t* detail;
  };
  // A LET needs pairs of name and value followed by a result, so both LET(x,1) and LET(x,1,y,2)
  // lack one. Names are compared without regard to case, which makes x and X a duplicate.
  const Case cases[] = {
      {L"LET(x,1)", kErrorInvalidLet, L"LET"},
      {L"LET(x,1,y,2)", kErrorInvalidLet, L"LET"},
      {L"LET(x,1,X,2,x)", kErrorInvalidLet, L"LET"},
      {L"LET(x,,x)", kErrorInvalidLet, L"LET"},
      {L"LAMBDA()", kErrorInvalidLambda, L"LAMBDA"},
      {L"LAMBDA(x,x+1)", kErrorMissingLeftParen, L"LAMBDA"},
      {L"LAMBDA(x,x+1)+1", kErrorMissingLeftParen, L"LAMBDA"},
      {L"LAMBDA(x,x+1", kErrorMissingRightParen, L"LAMBDA"},
      // A LET name bound to a LAMBDA is no value of its own, nor is a
      // LAMBDA the result of a LET.
      {L"LET(f,LAMBDA(x,x+1),f+1)", kErrorMissingLeftParen, L"f"},
      {L"LET(f,LAMBDA(x,x+1),f)", kErrorMissingLeftParen, L"f"},
      {L"LET(x,1,LAMBDA(y,y+x))", kErrorMissingLeftParen, L"LAMBDA"},
      {L"LET(x,1,x+)", kErrorInvalidExpression, nullptr},
  };
  for (const Case& c : cases) {
    CompilerFixture fresh;
    EXPECT_FALSE(fresh.compile(fresh.statement(c.formula))) << c.formula;
    EXPECT_EQ(fresh.firstError(), c.error) << c.formula;
    // A null detail means that only the error code is checked for that formula.
    if (c.detail) {
      EXPECT_EQ(fresh.detail(), c.detail) << c.formula;
    }
  }
}

TEST_F(CFormulaCompilerTest, ALambdaWrittenWithoutArgumentsCannotBeCalled) {
  EXPECT_FALSE(f.compile(f.statement(L"LAMBDA(x,x+1)")));
  // The compile fails, yet the object has been created and stays in the list, so code that walks
  // the lambda objects has to look at notCallable.
  ASSERT_EQ(functionObjects(f.context).lambdaObjects.size(), 1u);
  EXPECT_TRUE(functionObjects(f.context).lambdaObjects[0]->notCallable);
}

TEST_F(CFormulaCompilerTest, AWholeFormulaReferenceToAClosedWorkbookKeepsNoCode) {
  Symbol& whole = f.statement(L"=[Book2.xlsx]Sheet1!A1");
  // The compile succeeds and still leaves no code, so a true result does not promise that
  // definition->code can be used. The reference is only counted among the diagnostics.
  EXPECT_TRUE(f.compile(whole));
  EXPECT_EQ(whole.definition->code, nullptr);
  EXPECT_EQ(f.context.diagnostics->count, 1);

  CompilerFixture fresh;
  // As part of a larger expression the same reference is an error, because the addition would need
  // its value.
  EXPECT_FALSE(fresh.compile(fresh.statement(L"=[Book2.xlsx]Sheet1!A1+1")));
  EXPECT_EQ(fresh.firstError(), kErrorTypeMismatch);
}

class CFormulaCompilerCellsTest : public ::testing::Test {
 protected:
  CompilerFixture f{CompilerFixture::Host::workbook};
};

TEST_F(CFormulaCompilerCellsTest, ACircleOfCellsIsAnErrorAtItsFirstCell) {
  Symbol& a1 = f.cell(L"a1", 1, 1, L"=B1+1");
  // Both cells have to exist before A1 is compiled, since that compile follows the reference to B1
  // and from there back to A1.
  f.cell(L"b1", 1, 2, L"=A1*2");
  EXPECT_FALSE(f.compiler().compileStatement(&a1, nullptr, true));
  EXPECT_EQ(f.firstError(), kErrorCircularReference);
  ASSERT_NE(f.context.errorLocation, nullptr);
  EXPECT_EQ(f.context.errorLocation->row, 1);
  EXPECT_EQ(f.context.errorLocation->column, 1);
  // The chain starts at A1 and comes back to it.
  EXPECT_EQ(f.context.errorDetail->start.column, 1);
  EXPECT_TRUE(f.context.errorDetail->complete);
}

TEST_F(CFormulaCompilerCellsTest, ACircleThatTheWorkbookIteratesIsOnlyCounted) {
  // Set before the compile, which then succeeds and records the circle once, not once per cell.
  f.workbook->iterativeCalculation = 1;
  Symbol& a1 = f.cell(L"a1", 1, 1, L"=B1+1");
  Symbol& b1 = f.cell(L"b1", 1, 2, L"=A1*2");
  EXPECT_TRUE(f.compiler().compileStatement(&a1, nullptr, false)) << f.firstError();
  EXPECT_EQ(f.context.diagnostics->count, 1);
  EXPECT_TRUE(a1.flags & symbolflag::changedInPass);  // volatile: recomputed every pass
  EXPECT_TRUE(b1.flags & symbolflag::changedInPass);
}

TEST_F(CFormulaCompilerCellsTest, DependenciesComeFirstInTheCompiledList) {
  Symbol& a1 = f.cell(L"a1", 1, 1, L"=B1+C1");
  Symbol& b1 = f.cell(L"b1", 1, 2, L"=C1*2");
  Symbol& c1 = f.cell(L"c1", 1, 3, L"=5");
  // Collects the cells in the order in which their compilation finished.
  SymbolList compiled;
  EXPECT_TRUE(f.compiler().compileStatement(&a1, &compiled, true));
  std::vector<Symbol*> order;
  for (SymbolList::Node* n = compiled.head; n; n = n->next) order.push_back(n->symbol);
  // C1 needs nothing and comes first, then B1, which needs C1, then A1, which needs both. C1 is
  // listed once although two formulas refer to it.
  EXPECT_EQ(order, (std::vector<Symbol*>{&c1, &b1, &a1}));
  // Code names its operands by symbol id, so the id array is rebuilt after compiling and before
  // any of the cells is run.
  f.context.symbolTable->rebuildIdArray();
  for (Symbol* s : order) {
    f.context.setCurrentSymbol(s);
    // Each result is stored in its own cell before the next one runs. In this order C1 gives 5, B1
    // gives 5 * 2 = 10 and A1 gives 10 + 5 = 15; another order would read cells that are not
    // computed yet.
    s->value.assign(*f.context.evaluator->run(s));
  }
  EXPECT_EQ(a1.value.number, 15);
}

TEST_F(CFormulaCompilerTest, CompiledCodeIsFittedToTheFormula) {
  // 1+2+...+300 compiles to 300 pushes and 299 adds: far more code than a
  // short formula's, and runs as it did.
  std::wstring longSum = L"=1";
  for (int i = 2; i <= 300; ++i) longSum += L"+" + std::to_wstring(i);
  struct Case {
    std::wstring formula;
    // A push takes 5 bytes and an operator or the end takes 1. The first case therefore needs 15 +
    // 3 bytes and the spare one, 19 in all, and the long sum needs 1500 + 299 + 1 + 1 = 1801.
    std::int32_t capacity;  // the code's bytes and the last one never written
    double value;
  };
  const Case cases[] = {
      {L"=2*1.0001+1", 3 * 5 + 3 + 1, 3.0002},  // three pushes, times, plus, end
      {L"=1", 5 * 2 + 5, 1},                    // held inline: the capacity of its text
      {longSum, 300 * 5 + 299 + 1 + 1, 300 * 301 / 2},
  };
  for (const Case& c : cases) {
    // The text lengths all differ, so each formula gets a symbol name of its own.
    Symbol& s = f.statement(c.formula, L"fitted" + std::to_wstring(c.formula.size()));
    ASSERT_TRUE(f.compile(s)) << c.formula;
    EXPECT_EQ(s.definition->code->capacity(), c.capacity) << c.formula;
    // The symbol is run directly here and not through evaluate(), so the test has to make it the
    // current one itself.
    f.context.setCurrentSymbol(&s);
    const Value* result = f.context.evaluator->run(&s);
    ASSERT_NE(result, nullptr);
    EXPECT_DOUBLE_EQ(result->number, c.value) << c.formula;
  }
}

TEST_F(CFormulaCompilerTest, AModelFormulaKeepsItsTextAsWrittenInEitherSourceMode) {
  // A model formula's errors show it from its first token on, at its line;
  // source mode 2 keeps the formula text as well.
  struct Case {
    std::int32_t sourceMode;
    const wchar_t* formula;
    ErrorCode error;
    const wchar_t* sourceText;
    const wchar_t* detail;  // null: not checked
    bool keepsFormulaText;
  };
  const Case cases[] = {
      {1, L"= 1+2", kNoError, L"1+2", nullptr, false},  // the symbol takes the text over
      {2, L"= 1+2", kNoError, L"1+2", nullptr, true},
      // The detail names the token that cannot follow.
      {1, L"=  1 2", kErrorUnexpectedEndOfFormula, L"1 2", L"2", false},
      {2, L"=  1 2", kErrorUnexpectedEndOfFormula, L"1 2", L"2", true},
      {1, L"1+*2", kErrorInvalidExpression, L"1+*2", nullptr, false},
      {2, L"1+*2", kErrorInvalidExpression, L"1+*2", nullptr, true},
  };
  for (const Case& c : cases) {
    CompilerFixture fresh;
    fresh.compiler().modelNames = true;
    fresh.context.modelTextMode = true;
    // The mode and the two settings above are in place before the statement is created and
    // compiled.
    fresh.context.sourceMode = c.sourceMode;
    Symbol& s = fresh.statement(c.formula);
    // An arbitrary line that has to come back as the context's error line.
    s.line = 7;
    EXPECT_EQ(fresh.compile(s), c.error == kNoError) << c.formula;
    EXPECT_EQ(fresh.firstError(), c.error) << c.formula;
    // The source text starts at the first token after the equals sign, so "=  1 2" is kept as "1
    // 2" and the space between the tokens stays.
    EXPECT_EQ(s.sourceText, c.sourceText) << c.formula;
    if (c.error != kNoError) {
      EXPECT_EQ(fresh.context.errorText, c.sourceText) << c.formula;
      EXPECT_EQ(fresh.context.errorLine, 7) << c.formula;
    }
    if (c.detail) {
      EXPECT_EQ(fresh.detail(), c.detail) << c.formula;
    }
    if (c.keepsFormulaText) {
      ASSERT_TRUE(s.definition->formulaText) << c.formula;
      // Unlike the source text, the formula text still has its equals sign and leading spaces.
      EXPECT_EQ(*s.definition->formulaText, c.formula);
    } else if (c.error == kNoError) {
      // Checked only after a successful compile; for a failed one in source mode 1 the test makes
      // no statement about the formula text.
      EXPECT_FALSE(s.definition->formulaText) << c.formula;  // freed once compiled
    }
  }
}

TEST_F(CFormulaCompilerTest, AProductWithAnEmptyCellFoldsToZero) {
  // Names of the model's own sheet 0 resolve to the symbols "s0!<name>".
  Symbol* a1 = f.context.symbolTable->findOrInsert(L"s0!a1");
  a1->value.setNumber(3);
  Symbol* b1 = f.context.symbolTable->findOrInsert(L"s0!b1");  // empty, no formula
  // Folding is an option of the compiler and has to be switched on before the statement is
  // compiled.
  f.compiler().options = CFormulaCompiler::kFoldZeroProducts;
  Symbol& c1 = f.statement(L"=A1*B1", L"s0!c1");  // "s0!" statements keep their code
  EXPECT_TRUE(f.compile(c1));
  // The product has become a plain push of 0, although A1 holds 3, because the other factor is
  // empty.
  EXPECT_EQ(test::read(*c1.definition->code), (Code{number(L"0"), op(OpEnd)}));
  // The folded code names neither cell any more, so the formula's symbol list is what still
  // records that it depends on both.
  EXPECT_EQ(c1.list.byId(a1->id, -1), a1);
  EXPECT_EQ(c1.list.byId(b1->id, -1), b1);

  Symbol& d1 = f.statement(L"=A1*B1+A1", L"s0!d1");
  EXPECT_TRUE(f.compile(d1));
  // Only the product is folded. The addition stays in the code with 0 as its left operand and is
  // not reduced to A1 alone.
  EXPECT_EQ(test::read(*d1.definition->code),
            (Code{number(L"0"), {OpName, a1->id}, op(OpAdd), op(OpEnd)}));
}

}  // namespace
}  // namespace kelvo
