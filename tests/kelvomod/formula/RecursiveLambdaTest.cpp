// LAMBDAs bound to the defined names of a workbook: the only way a formula
// names a LAMBDA, and so the only way one calls itself.
#include "kelvomod/formula/CLmdObj.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/CallFrame.h"
#include "kelvomod/formula/EvalStack.h"
#include "kelvomod/formula/FunctionObjects.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Opcode.h"
#include "tests/kelvomod/formula/CompilerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kelvo {
namespace {

class RecursiveLambdaTest : public ::testing::Test {
 protected:
  // Defines the names: (name, formula of the defined name).
  void define(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> names) {
    for (const auto& [name, formula] : names) f.workbook->definedNames[{0, 0, name}] = formula;
  }
  const Value& evaluate(const std::wstring& formula) { return f.evaluate(formula); }
  // The LAMBDA object of a defined name, once a formula has called it.
  CLmdObj* lambda(const std::wstring& name) {
    for (const auto& object : functionObjects(f.context).lambdaObjects)
      if (object->name == name) return object.get();
    return nullptr;
  }

  test::CompilerFixture f{test::CompilerFixture::Host::workbook};
};

TEST_F(RecursiveLambdaTest, FactorialCallsItselfThroughCallFrames) {
  // (Not "fact": FACT is the built-in factorial, which a call of fact reaches.)
  define({{L"factorial", L"=LAMBDA(n, IF(n <= 1, 1, n * factorial(n - 1)))"}});
  EXPECT_EQ(evaluate(L"=factorial(5)").number, 120);
  EXPECT_EQ(f.firstError(), kNoError);
  CLmdObj* factorial = lambda(L"factorial");
  ASSERT_NE(factorial, nullptr);
  EXPECT_TRUE(factorial->recursive);
  // Every return put the caller's n back: the outermost call's is left.
  EXPECT_EQ(factorial->scope->findMember(L"n")->value.number, 5);
  EXPECT_TRUE(f.context.evaluator->stack.callFrames.empty());
  EXPECT_EQ(evaluate(L"=factorial(1) + factorial(10)").number, 1 + 3628800);
}

TEST_F(RecursiveLambdaTest, IfInARecursiveBodyCompilesToJumps) {
  define({{L"factorial", L"=LAMBDA(n, IF(n <= 1, 1, n * factorial(n - 1)))"}});
  evaluate(L"=factorial(3)");
  const test::Code body = test::read(*lambda(L"factorial")->body->code);
  // n 1 <= JumpIfFalse(else) 1 Jump(end) | else: n n 1 - factorial * | end; pushes,
  // calls and jumps take 5 bytes, operators 1.
  ASSERT_EQ(body.size(), 13u);
  EXPECT_EQ(body[3].op, OpJumpIfFalse);
  EXPECT_EQ(body[5].op, OpJump);
  EXPECT_EQ(body[3].operand, 26);  // the else branch, behind 5 + 5 + 1 + 5 + 5 + 5 bytes
  EXPECT_EQ(body[5].operand, 48);  // the end, behind the else branch's 22 bytes
  EXPECT_EQ(body.back().op, OpEnd);
}

TEST_F(RecursiveLambdaTest, OnlyACallOfTheOwnNameMakesALambdaRecursive) {
  define({{L"f", L"=LAMBDA(x, IF(x > 0, 1, 2))"}, {L"g", L"=LAMBDA(x, x + f(x))"}});
  evaluate(L"=g(1)");
  ASSERT_NE(lambda(L"f"), nullptr);
  EXPECT_FALSE(lambda(L"f")->recursive);  // "IF(" ends in "f(" but is no call of f
  EXPECT_FALSE(lambda(L"g")->recursive);
  for (const test::Ins& i : test::read(*lambda(L"f")->body->code)) EXPECT_FALSE(isJump(i.op));
}

TEST_F(RecursiveLambdaTest, IfConditionsOfARecursiveBody) {
  define({{L"pick", L"=LAMBDA(c, IF(c, 1, 2 + 0 * pick(TRUE)))"}});
  const std::pair<const wchar_t*, double> cases[] = {
      {L"=pick(TRUE)", 1}, {L"=pick(5)", 1}, {L"=pick(FALSE)", 2}, {L"=pick(0)", 2}};
  for (const auto& [formula, expected] : cases) {
    EXPECT_EQ(evaluate(formula).number, expected) << formula;
    EXPECT_EQ(f.firstError(), kNoError) << formula;
  }
  evaluate(L"=pick(\"yes\")");
  EXPECT_EQ(f.firstError(), kErrorTypeMismatch);
  EXPECT_EQ(f.detail(), L"IF condition must be boolean");
}

TEST_F(RecursiveLambdaTest, IfOfARecursiveBodyNeedsThreeArguments) {
  define({{L"r", L"=LAMBDA(n, IF(n, r(n - 1)))"}});
  EXPECT_FALSE(f.compile(f.statement(L"=r(1)")));
  EXPECT_EQ(f.firstError(), kErrorWrongArgumentCount);
  EXPECT_EQ(f.detail(), L"IF statement must have 3 params");
}

TEST_F(RecursiveLambdaTest, LetIsRefusedInARecursiveBody) {
  define({{L"r", L"=LAMBDA(n, IF(n <= 0, 0, LET(m, n - 1, r(m))))"}});
  EXPECT_FALSE(f.compile(f.statement(L"=r(1)")));
  EXPECT_EQ(f.firstError(), kErrorRecursion);
}

TEST_F(RecursiveLambdaTest, ARecursiveLambdaCallingAnotherOneRunsTheCallee) {
  // tally(n) is n; total(n) adds tally(n) + tally(n - 1) + ... + tally(1).
  define({{L"tally", L"=LAMBDA(n, IF(n <= 0, 0, 1 + tally(n - 1)))"},
          {L"total", L"=LAMBDA(n, IF(n <= 0, 0, tally(n) + total(n - 1)))"}});
  EXPECT_EQ(evaluate(L"=total(4)").number, 4 + 3 + 2 + 1);
  EXPECT_EQ(f.firstError(), kNoError);
  EXPECT_EQ(lambda(L"total")->scope->findMember(L"n")->value.number, 4);
}

TEST_F(RecursiveLambdaTest, ASelfCallWithTheWrongArgumentCountIsAnError) {
  define({{L"r", L"=LAMBDA(n, IF(n <= 0, 0, r(n - 1, 7)))"}});
  evaluate(L"=r(3)");
  EXPECT_EQ(f.firstError(), kErrorLambdaArgumentCount);
  EXPECT_EQ(f.detail(), L"r");
  EXPECT_EQ(lambda(L"r")->scope->findMember(L"n")->value.number, 3);
  EXPECT_TRUE(f.context.evaluator->stack.callFrames.empty());
}

TEST_F(RecursiveLambdaTest, RunawayRecursionEndsWithAnError) {
  // Nothing is left pending across the calls: only the frame limit stops it.
  define({{L"down", L"=LAMBDA(n, IF(n <= 0, 0, down(n - 1)))"}});
  EXPECT_EQ(evaluate(L"=down(1000)").number, 0);
  evaluate(L"=down(100000000)");
  EXPECT_EQ(f.firstError(), kErrorRecursion);
  EXPECT_EQ(lambda(L"down")->scope->findMember(L"n")->value.number, 100000000);
  EXPECT_TRUE(f.context.evaluator->stack.callFrames.empty());
}

TEST_F(RecursiveLambdaTest, DeepRecursionWithPendingOperandsOverflowsTheStack) {
  define({{L"tri", L"=LAMBDA(n, IF(n <= 0, 0, n + tri(n - 1)))"}});
  EXPECT_EQ(evaluate(L"=tri(500)").number, 500 * 501 / 2);
  evaluate(L"=tri(5000)");
  EXPECT_EQ(f.firstError(), kErrorRuntimeStackOverflow);
  EXPECT_TRUE(f.context.evaluator->stack.callFrames.empty());
}

TEST_F(RecursiveLambdaTest, LambdasCallingEachOtherWithoutEndStopWithAnError) {
  // Neither calls itself, so each call nests natively.
  define({{L"ping", L"=LAMBDA(n, pong(n) + 1)"}, {L"pong", L"=LAMBDA(n, ping(n) + 1)"}});
  evaluate(L"=ping(1)");
  EXPECT_EQ(f.firstError(), kErrorRecursion);
}

TEST_F(RecursiveLambdaTest, ALambdaReachedAgainKeepsTheValuesOfTheInterruptedCall) {
  // outer(n) reads n after the nested calls of itself through inner.
  define({{L"outer", L"=LAMBDA(n, IF(n <= 0, 0, inner(n - 1) + n + outer(-1)))"},
          {L"inner", L"=LAMBDA(m, outer(m))"}});
  EXPECT_EQ(evaluate(L"=outer(3)").number, 3 + 2 + 1);
  EXPECT_EQ(f.firstError(), kNoError);
}

TEST_F(RecursiveLambdaTest, ATrialVectorIsRefusedByARecursiveLambda) {
  define({{L"factorial", L"=LAMBDA(n, IF(n <= 1, 1, n * factorial(n - 1)))"}});
  evaluate(L"=factorial(2)");
  Value trials(&f.context);
  ASSERT_TRUE(trials.setKindSized(kind::trialVector, 3));
  const Value* result = lambda(L"factorial")->evalIfObject(1, &trials);
  EXPECT_EQ(f.firstError(), kErrorVectorEvaluation);
  EXPECT_EQ(result->kind, kind::error);
  EXPECT_EQ(errorValueFromNumber(result->number), errorvalue::value);
}

}  // namespace
}  // namespace kelvo
