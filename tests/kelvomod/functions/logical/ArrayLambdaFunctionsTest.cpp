/*
 * Checks the functions that apply a function or LAMBDA to the lines, positions or elements of
 * arrays, and the object that resolves the function to apply. Most cases are tables that pair a
 * formula with its result as text, with commas between columns and semicolons between rows, and go
 * through formulaGives. Tests that need more than that text build a FormulaEvaluation and read its
 * error, or the kind and storage of its value. One test drives AppliedFunction directly, with
 * lambdas registered in a Context of its own.
 */
#include "kelvomod/formula/CLmdObj.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/formula/FunctionObjects.h"
#include "kelvomod/functions/logical/AppliedFunction.h"
#include "kelvomod/functions/logical/ArrayLambdaFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/ResultText.h"

#include <gtest/gtest.h>
#include <cwchar>
#include <memory>
#include <string>

using namespace kelvo;
using test::formulaGives;
using test::FormulaCase;

// BYCOL gives one row with an element per column, BYROW one column with an element per row. A
// lambda that returns a whole line is #CALC!, because an element cannot hold an array. With an
// array of names the result takes the shape of the names: the first column 1, 3 under SUM, MAX,
// min and COUNT gives 4, 3, 1 and 2. An entry that is no name refuses the whole call, while a
// single unknown name fails line by line.
TEST(ArrayLambdaFunctions, ByColAndByRowApplyToEachLine) {
  const FormulaCase cases[] = {
      {L"BYCOL({1,2;3,4;5,6},SUM)", L"{9,12}"},
      {L"BYROW({1,2;3,4;5,6},SUM)", L"{3;7;11}"},
      {L"BYCOL({1,2;3,4},sum)", L"{4,6}"},
      {L"BYROW({1,2;3,4},LAMBDA(r,COLUMNS(r)))", L"{2;2}"},
      {L"BYCOL({1,2;3,4;5,6},LAMBDA(c,ROWS(c)))", L"{3,3}"},
      {L"BYCOL({1,2;3,4},LAMBDA(c,c))", L"#CALC!"},
      {L"BYCOL(5,LAMBDA(x,x*2))", L"10"},
      {L"BYROW(5,AVERAGE)", L"5"},
      // An array of names: each name over the first line.
      {L"BYCOL({1,2;3,4},{\"SUM\",\"MAX\";\"min\",\"COUNT\"})", L"{4,3;1,2}"},
      {L"BYROW({1,2;3,4},{\"SUM\",\"PRODUCT\"})", L"{3,2}"},
      {L"BYROW({1,2;3,4},{\"SUM\",1})", L"#VALUE!"},
      {L"BYROW({1,2;3,4},\"nosuch\")", L"{#VALUE!;#VALUE!}"},
      {L"BYCOL({1,2},5)", L"#VALUE!"},
      {L"BYCOL({1,2},1/0)", L"#VALUE!"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// In the row 1,1,2,2 both 1 and 2 occur twice, and the single mode gives 1. The column 1,1,2 has
// one mode only, so there even MODE.MULT fits into an element.
TEST(ArrayLambdaFunctions, ModeByNameIsTheSingleModeUnlessMultipleIsNamed) {
  const FormulaCase cases[] = {
      {L"BYROW({1,1,2,2;3,3,4,4},\"MODE\")", L"{1;3}"},
      {L"BYROW({1,1,2,2;3,3,4,4},MODE.SNGL)", L"{1;3}"},
      // Two modes in a row are an array inside the result.
      {L"BYROW({1,1,2,2;3,3,4,4},MODE.MULT)", L"#CALC!"},
      {L"BYCOL({1;1;2},MODE.MULT)", L"{1}"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// The lambda gets row and column numbers that start at 1. Sizes are truncated (2.9 makes 2 rows)
// and must be numbers, so the text "2" is refused. A size below 1 is #VALUE!, one past 1048576
// rows or 16384 columns is #NUM!; -1E+20 and 1E+15 show that this also holds for sizes that do not
// fit a 32-bit integer. An array from the lambda is accepted for a 1 by 1 result, where it becomes
// the whole result.
TEST(ArrayLambdaFunctions, MakeArrayCallsTheLambdaAtEveryPosition) {
  const FormulaCase cases[] = {
      {L"MAKEARRAY(2,3,LAMBDA(r,c,r*c))", L"{1,2,3;2,4,6}"},
      {L"MAKEARRAY(2.9,1,LAMBDA(r,c,r))", L"{1;2}"},
      {L"MAKEARRAY(1,1,LAMBDA(r,c,{1,2}))", L"{1,2}"},
      {L"MAKEARRAY(2,1,LAMBDA(r,c,{1,2}))", L"#CALC!"},
      {L"MAKEARRAY(0,3,LAMBDA(r,c,r))", L"#VALUE!"},
      {L"MAKEARRAY(\"2\",3,LAMBDA(r,c,r))", L"#VALUE!"},
      {L"MAKEARRAY(-1E+20,3,LAMBDA(r,c,r))", L"#VALUE!"},
      {L"MAKEARRAY(1048577,1,LAMBDA(r,c,r))", L"#NUM!"},
      {L"MAKEARRAY(1,16385,LAMBDA(r,c,r))", L"#NUM!"},
      {L"MAKEARRAY(1E+15,1,LAMBDA(r,c,r))", L"#NUM!"},
      {L"MAKEARRAY(2,2,\"SUM\")", L"#VALUE!"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// Each size is at its limit and passes on its own, but together they ask for 17,179,869,184
// elements. The refusal shows twice, as the error of the evaluation and as a #VALUE! result.
TEST(ArrayLambdaFunctions, AResultTooLargeForMemoryIsRefused) {
  FormulaEvaluation f(L"MAKEARRAY(1048576,16384,LAMBDA(r,c,r))");
  EXPECT_EQ(f.error(), kErrorNotEnoughMemory);
  EXPECT_EQ(test::resultText(f.value()), L"#VALUE!");
}

// The lambda comes last and gets one element from each array, so {1,2} and {3,4} under a&b join to
// the texts 13 and 24. A plain 5 is refused as the only array, while the 1-by-1 array {5} is
// accepted and gives an array back.
TEST(ArrayLambdaFunctions, MapPairsTheElementsOfArraysOfOneShape) {
  const FormulaCase cases[] = {
      {L"MAP({1,2;3,4},LAMBDA(a,a*10))", L"{10,20;30,40}"},
      {L"MAP({1,2},{3,4},LAMBDA(a,b,a&b))", L"{\"13\",\"24\"}"},
      {L"MAP({1,2;3,4},{1,2,3;4,5,6},LAMBDA(a,b,a+b))", L"#VALUE!"},
      {L"MAP(5,LAMBDA(a,a))", L"#VALUE!"},
      // A 1-by-1 array before the shaped one serves every position ...
      {L"MAP({10},{1,2;3,4},LAMBDA(a,b,a+b))", L"{11,12;13,14}"},
      // ... after it, it does not have the shape.
      {L"MAP({1,2;3,4},{10},LAMBDA(a,b,a+b))", L"#VALUE!"},
      {L"MAP({5},LAMBDA(a,a+1))", L"{6}"},
      {L"MAP({1,2},LAMBDA(a,{1,2}))", L"#CALC!"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// Elements are visited row by row. An omitted start does not act as 0, or the PRODUCT over {2,3,4}
// would be 0 and not 24. REDUCE may end with an array as its accumulator; SCAN may not, since it
// stores every step as an element. With an array of names REDUCE folds once for each name:
// 10+1+2+3 is 16, and the maximum of 10, 1, 2 and 3 is 10.
TEST(ArrayLambdaFunctions, ReduceAndScanCarryAnAccumulator) {
  const FormulaCase cases[] = {
      {L"REDUCE(,{1,2,3},SUM)", L"6"},
      {L"REDUCE(10,{1,2,3},SUM)", L"16"},
      {L"REDUCE(,{2,3,4},PRODUCT)", L"24"},
      {L"REDUCE(,{1,2,3},LAMBDA(a,v,a+v))", L"6"},
      {L"REDUCE(1,{2,3;4,5},LAMBDA(a,v,a*v))", L"120"},
      {L"REDUCE(0,5,LAMBDA(a,v,a+v))", L"5"},
      {L"REDUCE(,5,SUM)", L"5"},
      {L"REDUCE(0,{1,2},LAMBDA(a,v,{1,2}))", L"{1,2}"},
      {L"REDUCE(10,{1,2,3},{\"SUM\",\"MAX\"})", L"{16,10}"},
      {L"REDUCE(0,{1,2},\"x\")", L"#VALUE!"},
      {L"REDUCE(0,{1,2},{1})", L"#VALUE!"},
      {L"SCAN(0,{1,2,3},LAMBDA(a,v,a+v))", L"{1,3,6}"},
      {L"SCAN(,{1,2;3,4},SUM)", L"{1,3;6,10}"},
      {L"SCAN(\"\",{\"a\",\"b\"},CONCAT)", L"{\"a\",\"ab\"}"},
      {L"SCAN(2,3,LAMBDA(a,v,a*v))", L"6"},
      {L"SCAN(0,{1,2},LAMBDA(a,v,{1,2}))", L"#CALC!"},
      // An array of names takes one step over the first element.
      {L"SCAN(5,{1,2,3},{\"SUM\",\"MAX\"})", L"{6,5}"},
      {L"SCAN(,{4,2,3},{\"SUM\",\"MAX\"})", L"{4,4}"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// BYCOL passes one argument, the column, while this lambda declares two.
TEST(ArrayLambdaFunctions, ALambdaOfAnotherParameterCountRecordsItsError) {
  FormulaEvaluation f(L"BYCOL({1,2},LAMBDA(a,b,a))");
  EXPECT_EQ(f.error(), kErrorLambdaArgumentCount);
}

TEST(AppliedFunction, HandlesNameLambdasThatCanBeCalled) {
  Context context;
  auto& lambdas = functionObjects(context).lambdaObjects;
  lambdas.push_back(std::make_unique<CLmdObj>(&context, 1, L"x, x", true));
  lambdas.push_back(std::make_unique<CLmdObj>(&context, 2, L"x, x", true));
  lambdas.back()->notCallable = true;
  AppliedFunction function(&context);
  // An answer of 0 means that the lambda can be called. The handle is truncated, so 1.9 finds the
  // first lambda; 2 finds the one marked notCallable, and 3 and 0 find none.
  EXPECT_EQ(function.useLambda(1.9), 0);
  EXPECT_EQ(function.useLambda(2), errorvalue::calc);
  EXPECT_EQ(function.useLambda(3), errorvalue::value);
  EXPECT_EQ(function.useLambda(0), errorvalue::value);
  function.useName(L"percentOf");
  EXPECT_TRUE(function.isName(L"PERCENTOF"));
}

// A result of plain numbers made afresh is held packed; integers and mixed
// kinds keep their element Values.
TEST(ArrayLambdaFunctions, NumberResultsAreHeldPacked) {
  const struct {
    const wchar_t* formula;
    bool packed;
  } cases[] = {
      {L"MAKEARRAY(2,3,LAMBDA(r,c,r/4+c))", true},
      {L"MAKEARRAY(2,3,LAMBDA(r,c,r*c))", false},
      {L"MAP({1.5,2.5},LAMBDA(x,IF(x>2,\"t\",x)))", false},
  };
  for (const auto& c : cases) {
    FormulaEvaluation e(c.formula);
    // Stops the test before the array of a value that has none is read.
    ASSERT_EQ(e.value().kind, kind::array);
    EXPECT_EQ(e.value().array->isPacked(), c.packed)
        << std::string(c.formula, c.formula + std::wcslen(c.formula));
  }
  // at() counts from 0 and the lambda from 1, so at(1, 2) is r = 2 and c = 3, which gives 2/4 + 3
  // = 3.5. Packed storage must still hand out elements of kind number.
  FormulaEvaluation halves(L"MAKEARRAY(2,3,LAMBDA(r,c,r/4+c))");
  EXPECT_EQ(halves.value().array->at(1, 2).kind, kind::number);
  EXPECT_EQ(halves.value().array->at(1, 2).number, 3.5);
}
