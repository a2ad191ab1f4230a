/*
 * Checks the functions that pick, cut, pad or filter parts of an array. Formula tables cover the
 * plain rules and the error each kind of bad argument gives. Direct calls of fnCHOOSE and fnEXPAND
 * add trial vectors, an index without elements and a calling cell near the last row of the sheet.
 * Several tests read the context's error as well as the returned value, because some refusals only
 * return #VALUE! while others also record an error.
 */
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/CompilerFixture.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/functions/lookup/ArraySelectionFunctions.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/ResultText.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kelvo;
using test::formulaGives;
using test::FormulaCase;

// The index counts from 1 and is truncated, so 2.9 picks the second value. An array of indexes
// gives a result of its own shape: {2;1} over 10 and 20 is {20;10}. One index out of range then
// refuses the whole result, and so does a choice that is itself an array. With a single index, an
// array can be chosen whole.
TEST(ArraySelectionFunctions, ChoosePicksAValueByNumberOrPerElement) {
  const FormulaCase cases[] = {
      {L"CHOOSE(2,\"a\",\"b\",\"c\")", L"\"b\""},
      {L"CHOOSE(2.9,\"a\",\"b\",\"c\")", L"\"b\""},
      {L"CHOOSE(2,1,TRUE)", L"TRUE"},
      {L"CHOOSE(1,{1,2},3)", L"{1,2}"},
      {L"CHOOSE({1,3},\"a\",\"b\",\"c\")", L"{\"a\",\"c\"}"},
      {L"CHOOSE({2;1},10,20)", L"{20;10}"},
      {L"CHOOSE(4,\"a\",\"b\",\"c\")", L"#VALUE!"},
      {L"CHOOSE(0,\"a\",\"b\")", L"#VALUE!"},
      {L"CHOOSE(-1E+20,1)", L"#VALUE!"},
      {L"CHOOSE(\"1\",1)", L"#VALUE!"},
      {L"CHOOSE({1;4},\"a\",\"b\")", L"#VALUE!"},
      {L"CHOOSE({1,2},{1,2},3)", L"#VALUE!"},
      {L"CHOOSE(#N/A,1)", L"#N/A"},
      {L"CHOOSE(1,1/0)", L"#DIV/0!"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

TEST(ArraySelectionFunctions, ChooseWithATrialIndexChoosesPerTrial) {
  test::RuntimeValues values;
  std::vector<Value> args(3);
  for (Value& a : args) a.setContext(&values.context);
  test::makeTrialVector(args[0], {1, 2, 2});
  args[1].setNumber(10);
  test::makeTrialVector(args[2], {5, 6, 7});
  // Each trial takes its own element of the argument its index names: indexes 1, 2, 2 give the
  // plain 10, then the second and third elements of {5,6,7}.
  const Value* chosen = fnCHOOSE(nullptr, 3, args.data(), &values.context);
  ASSERT_EQ(chosen->kind, kind::trialVector);
  const auto& trials = static_cast<const VectorValue&>(*chosen->payload);
  ASSERT_EQ(trials.count, 3);
  EXPECT_EQ(trials.element(1), 10);
  EXPECT_EQ(trials.element(2), 6);
  EXPECT_EQ(trials.element(3), 7);

  // Index 3 in one trial exceeds the two choices. That refuses the whole result but records no
  // error.
  test::makeTrialVector(args[0], {1, 3, 2});
  EXPECT_TRUE(
      test::holdsError(fnCHOOSE(nullptr, 3, args.data(), &values.context), errorvalue::value));
  EXPECT_EQ(values.firstError(), kNoError);
  test::makeTrialVector(args[0], {1, 2, 2});
  // Trials 2 and 3 choose the text, which cannot supply a number for a trial. The value is again
  // #VALUE!, but this time an error is recorded too.
  args[2].setString(L"x");
  EXPECT_TRUE(
      test::holdsError(fnCHOOSE(nullptr, 3, args.data(), &values.context), errorvalue::value));
  EXPECT_EQ(values.firstError(), kErrorVectorEvaluation);
  values.context.clearError(-1);

  // A dimensioned index without elements selects nothing (the index kernel
  // over elements is the frame test's).
  args[0].release();
  args[0].setKind(kind::dimArray);
  values.context.clearError(-1);
  EXPECT_TRUE(
      test::holdsError(fnCHOOSE(nullptr, 3, args.data(), &values.context), errorvalue::value));
  EXPECT_EQ(values.firstError(), kNoError);
}

// Negative numbers count from the end: -1 of three columns is the third, and -2 of two rows is the
// first. Numbers may come as separate arguments or in arrays, and a repeated number repeats its
// line. In the last case the 3 is out of range, yet the result is #N/A: an error value among the
// arguments goes before a bad number, and the first such error before later ones.
TEST(ArraySelectionFunctions, ChooseColsAndRowsPickLinesByNumber) {
  const FormulaCase cases[] = {
      {L"CHOOSECOLS({1,2,3;4,5,6;7,8,9},-1)", L"{3;6;9}"},
      {L"CHOOSECOLS({1,2,3;4,5,6;7,8,9},{1,1})", L"{1,1;4,4;7,7}"},
      {L"CHOOSEROWS({1,2;3,4},2,1)", L"{3,4;1,2}"},
      {L"CHOOSEROWS({1,2;3,4},{2;-2})", L"{3,4;1,2}"},
      {L"CHOOSECOLS(5,-1)", L"{5}"},
      {L"CHOOSECOLS({1,2,3;4,5,6;7,8,9},0)", L"#VALUE!"},
      {L"CHOOSECOLS({1,2,3;4,5,6;7,8,9},4)", L"#VALUE!"},
      {L"CHOOSECOLS({1,2},-1E+20)", L"#VALUE!"},
      {L"CHOOSECOLS({1,2},\"1\")", L"#VALUE!"},
      {L"CHOOSECOLS({1,2},3,{1,#N/A},1/0)", L"#N/A"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// Positive counts cut from the start and negative ones from the end, so -1,1 removes the last row
// and the first column and leaves 2 and 4. Cutting every line or more is #CALC!. Huge counts such
// as 1E+15 are treated as more than all lines and not as invalid numbers.
TEST(ArraySelectionFunctions, DropCutsRowsAndColumnsFromEitherEnd) {
  const FormulaCase cases[] = {
      {L"DROP({1,2;3,4;5,6},1)", L"{3,4;5,6}"},
      {L"DROP({1,2;3,4;5,6},-1)", L"{1,2;3,4}"},
      {L"DROP({1,2;3,4;5,6},0,-1)", L"{1;3;5}"},
      {L"DROP({1,2;3,4;5,6},-1,1)", L"{2;4}"},
      {L"DROP(5,0)", L"5"},
      {L"DROP({1,2;3,4;5,6},3)", L"#CALC!"},
      {L"DROP({1,2;3,4},1E+15)", L"#CALC!"},
      {L"DROP({1,2;3,4},0,-1E+20)", L"#CALC!"},
      {L"DROP({1,2;3,4},\"1\")", L"#VALUE!"},
      {L"DROP({1,2;3,4},1,#N/A)", L"#N/A"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// An omitted size keeps that of the array, and the padding is #N/A unless given. A size smaller
// than the array is #VALUE!, one past the limits of the sheet #NUM!. An error given as the padding
// becomes the whole result.
TEST(ArraySelectionFunctions, ExpandPadsToTheNewSize) {
  const FormulaCase cases[] = {
      {L"EXPAND({1,2;3,4},3)", L"{1,2;3,4;#N/A,#N/A}"},
      {L"EXPAND({1,2;3,4},3,3,0)", L"{1,2,0;3,4,0;0,0,0}"},
      {L"EXPAND({1,2},2,,0)", L"{1,2;0,0}"},
      {L"EXPAND(5,2,2,\"x\")", L"{5,\"x\";\"x\",\"x\"}"},
      {L"EXPAND({1,2;3,4},1)", L"#VALUE!"},
      {L"EXPAND({1,2},\"2\")", L"#VALUE!"},
      {L"EXPAND({1,2},2,2,#N/A)", L"#N/A"},
      {L"EXPAND({1,2},1048577)", L"#NUM!"},
      {L"EXPAND({1,2},1,16385)", L"#NUM!"},
      {L"EXPAND({1,2},1E+15)", L"#NUM!"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
  // Both sizes are within the sheet, so the limits above do not refuse them; the number of
  // elements does.
  FormulaEvaluation huge(L"EXPAND({1,2},1048576,16384)");
  EXPECT_EQ(huge.error(), kErrorNotEnoughMemory);
  EXPECT_EQ(test::resultText(huge.value()), L"#VALUE!");
}

TEST(ArraySelectionFunctions, ExpandStaysWithinTheSheetBelowItsCell) {
  test::CompilerFixture fixture;
  Value scratch(&fixture.context);
  fixture.context.scratchValue = &scratch;
  // The current symbol is the calling cell, and its row limits how far down the result may reach.
  fixture.context.setCurrentSymbol(&fixture.cell(L"a1048570", 1048570, 1, L""));
  std::vector<Value> args = test::numberArguments(fixture.context, {1, 6});
  EXPECT_EQ(test::resultText(*fnEXPAND(nullptr, 2, args.data(), &fixture.context)),
            L"{1;#N/A;#N/A;#N/A;#N/A;#N/A}");
  args[1].setNumber(7);
  EXPECT_EQ(test::resultText(*fnEXPAND(nullptr, 2, args.data(), &fixture.context)), L"#NUM!");
  // scratch is declared after the fixture and destroyed before it, so the context must not keep a
  // pointer to it.
  fixture.context.scratchValue = nullptr;
}

// A column of conditions selects rows, a row of them selects columns, and any nonzero number
// selects, -1 included. A length that does not fit the array is #REF!, while a condition block of
// two rows and two columns or a text in it is #VALUE!. When nothing is selected the third argument
// is the result, or #VALUE! without one. An error there is returned even if a row was selected, as
// the last case shows.
TEST(ArraySelectionFunctions, FilterKeepsTheRowsOrColumnsSelected) {
  const FormulaCase cases[] = {
      {L"FILTER({1,2;3,4;5,6},{TRUE;FALSE;TRUE})", L"{1,2;5,6}"},
      {L"FILTER({1;2;3},{0;2;-1})", L"{2;3}"},
      {L"FILTER({1,2,3;4,5,6},{1,0,1})", L"{1,3;4,6}"},
      {L"FILTER({1,2;3,4;5,6},{TRUE;FALSE})", L"#REF!"},
      {L"FILTER({1,2;3,4},{1,0,1})", L"#REF!"},
      {L"FILTER(5,{TRUE})", L"#REF!"},
      {L"FILTER({1;2},{FALSE;FALSE})", L"#VALUE!"},
      {L"FILTER({1;2},{FALSE;FALSE},\"none\")", L"\"none\""},
      {L"FILTER({1,2;3,4},{1,0;1,1})", L"#VALUE!"},
      {L"FILTER({1;2},{\"a\";1})", L"#VALUE!"},
      {L"FILTER({1;2},{TRUE;FALSE},#N/A)", L"#N/A"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}
