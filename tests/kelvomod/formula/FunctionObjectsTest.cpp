#include "kelvomod/formula/CLetObj.h"
#include "kelvomod/formula/CLmdObj.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/formula/FunctionObjectBuiltins.h"
#include "kelvomod/formula/FunctionObjects.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using Pieces = std::vector<std::wstring>;

TEST(FunctionObjectTextTest, ArgumentTextsSplitAtTopLevelCommas) {
  struct Case {
    const wchar_t* text;
    bool splits;
    Pieces pieces;
  };
  const Case cases[] = {
      {L"x, 1, x + 1", true, {L"x", L"1", L"x + 1"}},
      {L",x,1", true, {L"x", L"1"}},  // a comma at the very start is passed over
      {L"t, \"a,b\", t", true, {L"t", L"\"a,b\"", L"t"}},
      {L"f(1,2), {1,2;3,4}", true, {L"f(1,2)", L"{1,2;3,4}"}},
      {L"\"a\"\",b\", c", true, {L"\"a\"\",b\"", L"c"}},
      {L"a,,b", false, {}},
      {L"a,", false, {}},
      {L"  ", false, {}},
      {L"", false, {}},
  };
  Context context;
  for (const Case& c : cases) {
    const CFunObj object(&context, funobjkind::let, c.text);
    Pieces pieces{L"left over"};
    EXPECT_EQ(object.splitArguments(pieces), c.splits) << c.text;
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(FunctionObjectTextTest, ABodyIsRecursiveWhenItCallsTheNameAsAFunction) {
  struct Case {
    const wchar_t* body;
    const wchar_t* name;
    bool calls;
  };
  const Case cases[] = {
      {L"IF(n<=1,1,n*fact(n-1))", L"fact", true},
      {L"IF(n<=1,1,n*FACT (n-1))", L"fact", true},
      {L"IF(x>0,1,2)", L"f", false},           // "if(" is no call of f
      {L"myfact(2)+fact", L"fact", false},     // a longer name, and no "("
      {L"\"fact(\"&\"\"\"fact(\"", L"fact", false},  // inside texts
      {L"LAMBDA(y,y)(1)", L"lambda", true},
  };
  for (const Case& c : cases) EXPECT_EQ(callsName(c.body, c.name), c.calls) << c.body;
}

// The value of a formula evaluated on its own, which must run without a
// recorded error.
const Value& valueOf(const FormulaEvaluation& e) {
  EXPECT_EQ(e.error(), kNoError);
  return e.value();
}

// A formula and the number it gives.
struct FormulaNumber {
  const wchar_t* formula;
  double expected;
};

void expectFormulaNumbers(std::initializer_list<FormulaNumber> cases) {
  for (const FormulaNumber& c : cases) {
    const FormulaEvaluation e(c.formula);
    EXPECT_EQ(valueOf(e).number, c.expected) << c.formula;
  }
}

TEST(LetTest, BindingsAreSeenByLaterBindingsAndTheResult) {
  expectFormulaNumbers({
      {L"LET(x,1,x+1)", 2},
      {L"LET(a,2,b,a*3,a+b)", 8},
      {L"LET( My Name , 5, myname * 2)", 10},  // blanks go, letters fold
      {L"LET(x,1,LET(y,x+1,y*10))", 20},
  });
  const FormulaEvaluation text(L"LET(t, \"a,b\", t)");
  EXPECT_EQ(valueOf(text).text, L"a,b");
}

// A name bound to a LAMBDA is a function of the bindings after it and of
// the result: called by its name, or handed to a function that takes a
// LAMBDA.
TEST(LetTest, ANameBoundToALambdaCallsIt) {
  expectFormulaNumbers({
      {L"LET(f,LAMBDA(x,x*2),f(3))", 6},
      {L"LET(f, lambda(x, x - 1), F(10))", 9},
      {L"LET(k,3,f,LAMBDA(x,y,x*y+k),f(2,5))", 13},          // it reads earlier names
      {L"LET(f,LAMBDA(x,x*2),g,LAMBDA(y,f(y)+1),g(4))", 9},  // and earlier LAMBDAs
      {L"LET(f,LAMBDA(x,x*2),LET(g,1,f(g+1)))", 4},          // from an inner LET
      {L"LET(f,LAMBDA(x,x*2),SUM(MAP({1;2},f)))", 6},
      {L"LET(f,LAMBDA(r,SUM(r)),SUM(BYROW({1,2;3,4},f)))", 10},  // where names are texts
      {L"LET(f,LAMBDA(a,v,a*v),REDUCE(1,{2,3,4},f))", 24},
      {L"LET(f,LAMBDA(x,x*2),LAMBDA(f,f+1)(5))", 6},  // a parameter hides it
      {L"LET(f,LAMBDA(x,x*2),LET(f,5,f+1))", 6},      // so does an inner binding
  });
}

// A number handed where a function is applied is no LAMBDA, also when it
// equals the handle of a LAMBDA of the formula: #VALUE!, not a call.
TEST(LetTest, ANumberHandedAsTheFunctionIsNoLambda) {
  for (const wchar_t* formula : {
           L"MAP({1;2},LET(x,3,x))",
           L"LET(f,3,MAP({1;2},f))",
           L"LET(g,LAMBDA(x,x*2),f,1,MAP({1;2},f))",
           L"LET(g,LAMBDA(x,x*2),MAP({1;2},1))",
           L"LET(g,LAMBDA(x,x*2),MAP({1;2},LET(y,1,y)+0))",
           L"LET(g,LAMBDA(x,x*2),BYROW({1;2},1))",
           L"LET(g,LAMBDA(x,x*2),MAKEARRAY(2,1,1))",
           L"LET(g,LAMBDA(a,v,a+v),REDUCE(0,{1;2},1))",
           L"LET(g,LAMBDA(a,v,a+v),SCAN(0,{1;2},1))",
       }) {
    const FormulaEvaluation e(formula);
    EXPECT_EQ(valueOf(e).kind, kind::error) << formula;
    EXPECT_EQ(e.value().number, errorValueToNumber(errorvalue::value)) << formula;
  }
  // A LAMBDA chosen by a function, or written beside the data, still applies.
  expectFormulaNumbers({
      {L"SUM(MAP({1;2},IF(TRUE,LAMBDA(x,x*2),LAMBDA(x,x))))", 6},
      {L"LET(k,2,SUM(MAP({1;2},{3;4},LAMBDA(a,b,a*b+k))))", 15},
  });
}

TEST(LetTest, TheObjectAndItsResultMemberAreNamedAfterTheFirstBinding) {
  FormulaEvaluation e(L"LET(x, 1, x + 1)");
  ASSERT_EQ(functionObjects(e.context()).letObjects.size(), 1u);
  const CLetObj& let = *functionObjects(e.context()).letObjects[0];
  EXPECT_EQ(let.name, L"letobj1x");
  EXPECT_EQ(let.resultSymbol->name, L"letobj1x_res");
  EXPECT_EQ(let.resultSymbol->value.number, 2);
  EXPECT_EQ(let.bindingNames, (Pieces{L"x"}));
}

TEST(LetTest, ABindingUsedBeforeItIsBoundIsAnError) {
  // The first binding may not read a later one, nor itself, either.
  for (const wchar_t* formula :
       {L"LET(a, 1, b, c, c, 2, b)", L"LET(x, y + 1, y, 2, x)", L"LET(x, x + 1, x)"}) {
    const FormulaEvaluation e(formula);
    EXPECT_TRUE(e.compiled()) << formula;
    EXPECT_EQ(e.error(), kErrorUninitializedLetArgument) << formula;
  }
}

TEST(LambdaTest, CallsBindTheArgumentsToTheParameters) {
  expectFormulaNumbers({
      {L"LAMBDA(x, y, x + y)(1, 2)", 3},
      {L"LAMBDA(x, x, x + 1)(1, 5)", 6},  // one member x, the last argument stays
      {L"LAMBDA(x, LET(y, x + 1, y * 2))(3)", 8},
      {L"LET(x, 2, LAMBDA(y, x * y)(3))", 6},
      {L"LAMBDA(x, LAMBDA(y, x - y)(1))(10)", 9},
      {L"LAMBDA(42)()", 42},
  });
}

TEST(LambdaTest, AWrongArgumentCountRecordsAnErrorAndGivesNotAvailable) {
  const FormulaEvaluation e(L"LAMBDA(x, y, x + y)(1)");
  EXPECT_TRUE(e.compiled());
  EXPECT_EQ(e.error(), kErrorLambdaArgumentCount);
  EXPECT_EQ(e.errorDetail(), L"lambda");
  EXPECT_EQ(e.value().kind, kind::error);
  EXPECT_EQ(errorValueFromNumber(e.value().number), errorvalue::na);
}

TEST(LambdaTest, AnErrorArgumentIsTheResultWithoutRunningTheBody) {
  // The body would divide by zero; the argument's error comes back instead.
  const FormulaEvaluation e(L"LAMBDA(x, y, 1/0)(1, #NUM!)");
  EXPECT_EQ(valueOf(e).kind, kind::error);
  EXPECT_EQ(errorValueFromNumber(e.value().number), errorvalue::num);
}

TEST(LambdaTest, ArrayArgumentsReachTheBodyWhole) {
  const FormulaEvaluation e(L"LAMBDA(a, a * 2)({1, 2; 3, 4})");
  const Value& v = valueOf(e);
  ASSERT_EQ(v.kind, kind::array);
  EXPECT_EQ(v.array->at(1, 1).number, 8);
}

class FunctionObjectBuiltinsTest : public ::testing::Test {
 protected:
  FunctionObjectBuiltinsTest() : e(L"LET(x, 5, x) + LAMBDA(y, y)(1)") {}

  // An argument Value of the formula's context.
  Value& number(double x) {
    Value& v = arguments.emplace_back(&e.context());
    v.setNumber(x);
    return v;
  }
  ErrorValueCode errorOf(const Value* v) const {
    return v->kind == kind::error ? errorValueFromNumber(v->number) : 0;
  }

  FormulaEvaluation e;
  std::deque<Value> arguments;
  Value result;
};

TEST_F(FunctionObjectBuiltinsTest, HandlesFindTheirObjects) {
  ASSERT_EQ(valueOf(e).number, 6);
  EXPECT_EQ(fnLET(&result, &number(1))->number, 5);
  EXPECT_EQ(errorOf(fnLET(&result, &number(2))), errorvalue::na);
  EXPECT_EQ(errorOf(fnLET(&result, &number(0))), errorvalue::na);

  Value call[2];  // the handle and the argument, contiguous
  for (Value& v : call) v.setContext(&e.context());
  call[0].setNumber(1);
  call[1].setNumber(7);
  EXPECT_EQ(fnLAMBDA(&result, 2, call, &e.context())->number, 7);
  EXPECT_EQ(errorOf(fnLAMBDA(&result, 1, &number(9), &e.context())), errorvalue::na);
  EXPECT_EQ(errorOf(fnLAMBDA(&result, 0, nullptr, &e.context())), errorvalue::value);

  functionObjects(e.context()).lambdaObjects[0]->notCallable = true;
  EXPECT_EQ(errorOf(fnLAMBDA(&result, 1, &number(1), &e.context())), errorvalue::calc);
}

}  // namespace
}  // namespace kelvo
