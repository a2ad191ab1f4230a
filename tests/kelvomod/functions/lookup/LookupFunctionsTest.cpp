/*
 * Checks the lookup and reference functions in two ways: as formulas compiled and evaluated from
 * text, and as direct calls on arguments built in a test context. The formula tables go through
 * evaluatesTo for single values and expectArray for whole lines. The direct calls cover what these
 * formulas do not set up, such as an error left from earlier work and trial vectors, which hold
 * one number per trial. For those, setTrials fills an argument and trialsOf copies the result out,
 * with NaN for a trial that finds nothing.
 */
#include "kelvomod/functions/lookup/LookupFunctions.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/functions/lookup/XLookupPosition.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

using namespace kelvo;
using test::holds;
using test::holdsError;

namespace {

// The expected result of a formula: a number of a kind, an error code, or a
// text.
struct LookupCase {
  const wchar_t* formula;
  ValueKind kind;
  double number;               // the error code for kind 24
  const wchar_t* text = nullptr;  // for kind 25
};

// Held as doubles so that they fit the number field of a LookupCase; evaluatesTo casts them back
// to error codes.
constexpr double kNa = errorvalue::na;
constexpr double kRef = errorvalue::ref;
constexpr double kValue = errorvalue::value;

// Cuts each wchar_t down to a char, which is enough because the formulas in this file are plain
// ASCII.
std::string narrow(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

::testing::AssertionResult evaluatesTo(const LookupCase& c) {
  FormulaEvaluation f(c.formula);
  // A formula that does not compile fails with its own message, before its value is looked at.
  if (!f.compiled())
    return ::testing::AssertionFailure() << "did not compile " << narrow(c.formula);
  const Value& v = f.value();
  // A text case is judged by kind and text alone; its number field is a filler 0.
  if (c.kind == kind::text) {
    if (v.kind == kind::text && v.text == c.text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << test::describe(v) << " for " << narrow(c.formula);
  }
  // The kind is compared as well as the number, so an integer 2 does not pass for a number 2. This
  // matters for MATCH and INDEX below.
  auto outcome = c.kind == kind::error ? holdsError(&v, static_cast<ErrorValueCode>(c.number))
                                       : holds(&v, c.kind, c.number);
  return outcome << " for " << narrow(c.formula);
}

void expectCases(std::initializer_list<LookupCase> cases) {
  // EXPECT lets the remaining cases run after one has failed.
  for (const LookupCase& c : cases) EXPECT_TRUE(evaluatesTo(c));
}

// The numbers of a result array, row by row, and its shape.
void expectArray(const wchar_t* formula, std::int32_t rows, std::int32_t columns,
                 std::initializer_list<double> numbers) {
  FormulaEvaluation f(formula);
  ASSERT_TRUE(f.compiled()) << narrow(formula);
  const Value& v = f.value();
  // The kind must be settled before v.array is used. A failed ASSERT leaves this helper but not
  // the test that called it.
  ASSERT_EQ(v.kind, kind::array) << test::describe(v) << " for " << narrow(formula);
  ASSERT_EQ(v.array->rows, rows) << narrow(formula);
  ASSERT_EQ(v.array->columns, columns) << narrow(formula);
  // numbers has to hold rows * columns entries, as the loop moves through it without checking for
  // its end.
  auto x = numbers.begin();
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c) EXPECT_EQ(v.array->at(r, c).number, *x++);
}

}  // namespace

// The approximate search scans until an element is greater than the key: for 5 in {1;9;3} it stops
// at 9 and keeps row 1, never reaching 3. Among equal keys it therefore takes the last ("c"),
// while the exact search takes the first ("b"). An index past the table gives #REF! and one below
// 1 gives #VALUE!, even at 1E+300 and -1E+300. A single value serves as a table of one cell.
TEST(LookupFunctions, VlookupAndHlookupReadTheFoundRowOrColumn) {
  expectCases({
      {L"VLOOKUP(5,{1;9;3},1)", kind::number, 1},  // stops at the first greater element
      {L"VLOOKUP(5,{1;3;7},1)", kind::number, 3},
      {L"VLOOKUP(0,{1;3;7},1)", kind::error, kNa},
      {L"VLOOKUP(3,{1,\"a\";3,\"b\";3,\"c\";7,\"d\"},2)", kind::text, 0, L"c"},
      {L"VLOOKUP(3,{1,\"a\";3,\"b\";3,\"c\";7,\"d\"},2,FALSE)", kind::text, 0, L"b"},
      {L"VLOOKUP(2,{1,\"a\";2,\"b\"},3)", kind::error, kRef},
      {L"VLOOKUP(2,{1,\"a\";2,\"b\"},0)", kind::error, kValue},
      {L"VLOOKUP(2,{1,\"a\";2,\"b\"},#DIV/0!)", kind::error, errorvalue::div0},
      {L"VLOOKUP(2,{1,\"a\";2,\"b\"},1E+300)", kind::error, kRef},
      {L"VLOOKUP(2,{1,\"a\";2,\"b\"},-1E+300)", kind::error, kValue},
      {L"VLOOKUP(\"B\",{\"a\",1;\"b\",2},2,0)", kind::number, 2},
      {L"VLOOKUP(4,4,1)", kind::number, 4},
      {L"VLOOKUP(4,4,2)", kind::error, kRef},
      {L"VLOOKUP(#N/A,{1,2;#N/A,5},2,0)", kind::number, 5},
      {L"HLOOKUP(3,{1,3,7;10,30,70},2)", kind::number, 30},
      {L"HLOOKUP(8,{1,3,7;10,30,70},2,TRUE)", kind::number, 70},
      {L"HLOOKUP(8,{1,3,7;10,30,70},2,FALSE)", kind::error, kNa},
      {L"HLOOKUP(1,{1,3,7;10,30,70},3)", kind::error, kRef},
      // SORT's fourth argument set sorts the rows, so 20 is not in the first
      // row (not the spreadsheets' 2, whose flag sorts the columns: see
      // docs/formulas.md).
      {L"HLOOKUP(20,SORT({30,10,20;3,1,2},1,1,TRUE),2,FALSE)", kind::error, kNa},
  });
}

// The key vector and the result vector may run in different directions, as only the position is
// carried over. Key 5 is found at position 3, which a result vector of two cannot supply, hence
// #REF!.
TEST(LookupFunctions, LookupSearchesTheLongerSideAndReadsTheResultVector) {
  expectCases({
      {L"LOOKUP(4,{1;3;5},{10;30;50})", kind::number, 30},
      {L"LOOKUP(4,{1,3,5},{10;30;50})", kind::number, 30},
      {L"LOOKUP(0,{1;3;5},{10;30;50})", kind::error, kNa},
      {L"LOOKUP(5,{1;3;5},{10;30})", kind::error, kRef},
      {L"LOOKUP(4,{1,3,5;10,30,50})", kind::number, 30},  // wider: the last row
      {L"LOOKUP(4,{1,10;3,30;5,50})", kind::number, 30},  // taller: the last column
      {L"LOOKUP(4,3)", kind::number, 3},
      {L"LOOKUP(2,3)", kind::error, kNa},
      {L"LOOKUP(#DIV/0!,{1;2})", kind::error, errorvalue::div0},
  });
}

// With the match type left out or 1 the keys should rise, and with -1 they should fall: 25 in
// {30;20;10} stays at position 1, because 20 is already less. For "a" in {"b";"a";"c"} the first
// element is already greater, so nothing is found, although "a" follows.
TEST(LookupFunctions, MatchFindsPositionsByType) {
  expectCases({
      {L"MATCH(TRUE,{0;1},0)", kind::integer, 2},
      {L"MATCH(2,2)", kind::integer, 1},
      {L"MATCH(2,2,-1)", kind::integer, 1},
      {L"MATCH(\"a\",{\"b\";\"a\";\"c\"},1)", kind::error, kNa},
      {L"MATCH(1,{1,2;3,4})", kind::error, kNa},
      {L"MATCH(\"B\",{\"a\",\"b\",\"c\"},0)", kind::integer, 2},
      {L"MATCH(\"b*\",{\"bc\";\"b*\"},0)", kind::integer, 2},  // no wildcards here
      {L"MATCH(25,{10;20;30})", kind::integer, 2},
      {L"MATCH(25,{30;20;10},-1)", kind::integer, 1},
      {L"MATCH(2,{1;2;3},2)", kind::integer, 2},
      {L"MATCH(9,{1;2;3},2)", kind::error, kNa},  // other types are exact only
      {L"MATCH(1,{1;2},\"x\")", kind::error, kValue},
      // The scan skips the texts and runs past the last number: the last
      // position (no binary search: see docs/formulas.md).
      {L"MATCH(5,{\"x\";\"y\";\"z\";1;2;3})", kind::integer, 6},
  });
}

// Match mode -1 accepts the next smaller element and 1 the next larger, so 2.5 in {1;2;3} gives 2
// or 3. Search mode -1 goes from the end, which shows with duplicates: 2 in {1;2;2;3} is at 3
// instead of 2. Mode 2 reads wildcards and minds case, so "b?t" passes over "Bat"; ? needs exactly
// one character and ~ makes the next one literal. An array of two dimensions gives #REF!, where
// MATCH gives #N/A.
TEST(LookupFunctions, XmatchOrderedAndWildcardModes) {
  expectCases({
      {L"XMATCH(2.5,{1;2;3},-1)", kind::integer, 2},
      {L"XMATCH(2.5,{1;2;3},1)", kind::integer, 3},
      {L"XMATCH(0.5,{1;2;3},1)", kind::integer, 1},
      {L"XMATCH(0.5,{1;2;3},-1)", kind::error, kNa},
      {L"XMATCH(9,{1;2;3},-1)", kind::integer, 3},
      {L"XMATCH(9,{1;2;3},1)", kind::error, kNa},
      {L"XMATCH(3.5,{1;2;3;4;5},1,-1)", kind::integer, 4},
      {L"XMATCH(3.5,{1;2;3;4;5},-1,-1)", kind::integer, 3},
      {L"XMATCH(3.5,{1;2;3},1,-1)", kind::error, kNa},
      {L"XMATCH(0.5,{1;2;3},-1,-1)", kind::error, kNa},
      {L"XMATCH(0.5,{1;2;3},1,-1)", kind::integer, 1},
      {L"XMATCH(2,{1;2;2;3},0,-1)", kind::integer, 3},
      {L"XMATCH(2,{1;2;2;3},0,2)", kind::integer, 2},
      {L"XMATCH(2,{1;2;2;3},0,-2)", kind::integer, 3},
      {L"XMATCH(\"b\",{\"a\";\"b\";\"c\"},1)", kind::integer, 2},
      {L"XMATCH(\"b\",{\"a\";\"b\";\"c\"},1,-1)", kind::integer, 2},
      {L"XMATCH(\"b\",{\"c\";\"a\";\"b\"},1)", kind::integer, 1},  // the ordered pass wins
      {L"XMATCH(\"b?t\",{\"Bat\";\"bat\"},2)", kind::integer, 2},
      {L"XMATCH(\"b?t\",{\"Bat\";\"bt\"},2)", kind::error, kNa},
      {L"XMATCH(\"*a\",{\"banana\"; \"x\"},2)", kind::integer, 1},
      {L"XMATCH(\"a?*\",{\"a\";\"ab\"},2)", kind::integer, 2},
      {L"XMATCH(\"~*\",{\"a\";\"*\"},2)", kind::integer, 2},
      {L"XMATCH(\"B\",{\"a\",\"b\"})", kind::integer, 2},  // a row is searched along
      {L"XMATCH(5,5)", kind::integer, 1},
      {L"XMATCH(5,6)", kind::error, kNa},
      {L"XMATCH(5,{1,2;3,4})", kind::error, kRef},
      {L"XMATCH(5,\"a\")", kind::error, kRef},
      {L"XMATCH(1,{1;2},3)", kind::error, kValue},
      {L"XMATCH(1,{1;2},0,0)", kind::error, kValue},
      {L"XMATCH(1,{1;2},#NUM!)", kind::error, errorvalue::num},
  });
}

// The fourth argument is the answer for a key that is not found, and an empty one counts as not
// given, so #N/A remains. The match mode is the fifth: -1 in fourth place is returned as a plain
// -1, while one place later it finds 2 for 2.5 and returns 20.
TEST(LookupFunctions, XlookupReturnsTheLineAtThePosition) {
  expectCases({
      {L"XLOOKUP(3,{1;2;3;4},{10;20;30;40})", kind::number, 30},
      {L"XLOOKUP(9,{1;2;3;4},{10;20;30;40})", kind::error, kNa},
      {L"XLOOKUP(9,{1;2;3;4},{10;20;30;40},)", kind::error, kNa},
      {L"XLOOKUP(9,{1;2;3;4},{10;20;30;40},#DIV/0!)", kind::error, errorvalue::div0},
      {L"XLOOKUP(9,{1;2;3;4},{10;20;30;40},\"none\")", kind::text, 0, L"none"},
      {L"XLOOKUP(2.5,{1;2;3},{10;20;30},-1)", kind::integer, -1},  // not found: the 4th
      {L"XLOOKUP(2.5,{1;2;3},{10;20;30},,-1)", kind::number, 20},
      {L"XLOOKUP(2.5,{1;2;3},{10;20;30},,1)", kind::number, 30},
      {L"XLOOKUP(\"b\",{\"a\",\"b\"},{1,2})", kind::number, 2},
      {L"XLOOKUP(3,{1;2;3},{10;20})", kind::error, kRef},
      {L"XLOOKUP(3,3,7)", kind::number, 7},
      {L"XLOOKUP(3,4,7)", kind::error, kNa},
      {L"XLOOKUP(3,\"a\",7)", kind::error, kRef},
      // A return of one value beside a lookup line of three (not the
      // spreadsheets' #VALUE!: see docs/formulas.md).
      {L"XLOOKUP(1,{1;2;3},3)", kind::error, kRef},
      // A truth value compares by its number, FALSE as 0, below 0.5 (not
      // the spreadsheets' #N/A: see docs/formulas.md).
      {L"XLOOKUP(0.5,{1;FALSE;3},{\"a\";\"b\";\"c\"},,-1,-1)", kind::text, 0, L"b"},
      {L"XLOOKUP(1,{1;2},{3;4},,5)", kind::error, kValue},
      {L"XLOOKUP(\"z*\",{\"ab\";\"zz\"},{1;2},,2)", kind::number, 2},
      {L"XLOOKUP(\"q*\",{\"ab\";\"zz\"},{1;2},\"no\",2)", kind::text, 0, L"no"},
  });
  // The result lies across the direction of the search: keys in a column give back a row, and keys
  // in a row give back a column.
  expectArray(L"XLOOKUP(3,{1;2;3},{1,10;2,20;3,30})", 1, 2, {3, 30});
  expectArray(L"XLOOKUP(2,{1,2,3},{1,2,3;10,20,30})", 2, 1, {2, 20});
}

TEST(LookupFunctions, XlookupCountsOnlyErrorsOfItsOwnCall) {
  test::RuntimeValues values;
  Context& context = values.context;
  context.setError(kErrorVectorEvaluation);  // an earlier formula's error
  Value args[3] = {Value(&context), Value(&context), Value(&context)};
  args[0].setNumber(21);
  args[1].assign(values.integerGrid(2, 1));  // keys 11 and 21
  args[2].assign(values.integerGrid(2, 1));
  Value result(&context);
  // The code set above must not be taken for a failure of this call, which finds 21 in the second
  // row.
  EXPECT_TRUE(holds(fnXLOOKUP(&result, 3, args, &context), kind::number, 21));
}

// The run of 10000 letters has no b, so the match must fail, but a matcher that retried each
// combination of star positions would take far too long to find that out. The test sets no time
// limit; such a matcher would show as a hang.
TEST(LookupFunctions, WildcardsBacktrackInLinearTime) {
  test::RuntimeValues values;
  const Value& pattern = values.text(L"*a*a*a*a*b");
  const Value& many = values.text(std::wstring(10000, L'a'));
  EXPECT_FALSE(xlookupWildcardMatch(pattern, many));
  EXPECT_TRUE(xlookupWildcardMatch(values.text(L"*a"), values.text(L"banana")));
  EXPECT_TRUE(xlookupWildcardMatch(values.text(L"ab*"), values.text(L"abc")));
  EXPECT_FALSE(xlookupWildcardMatch(values.text(L"ab*"), values.text(L"Abc")));
}

TEST(LookupArguments, IndexNumbersAreNeverCastUnchecked) {
  // A value just under a whole number counts as that number, since computed indexes can fall short
  // by a rounding error; 2.9 is too far off and is cut to 2. The negative case is still cut
  // towards zero.
  EXPECT_EQ(truncateNearInteger(2.9999995), 3);
  EXPECT_EQ(truncateNearInteger(2.9), 2);
  EXPECT_EQ(truncateNearInteger(-2.9999995), -2);
  EXPECT_EQ(truncateNearInteger(0), 0);
  // Converting a double outside the range of the integer type is undefined in C++, so the limits
  // are applied first. The sign survives, which lets a caller tell an index that is too large from
  // one that is too small; NaN counts as too small.
  EXPECT_EQ(truncateNearInteger(1E+300), std::numeric_limits<std::int32_t>::max());
  EXPECT_LT(truncateNearInteger(-1E+300), 0);
  EXPECT_LT(truncateNearInteger(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(truncateToInt(-1E+300), std::numeric_limits<std::int32_t>::min());
}

// With two arguments the position runs along a single row or column, and 0 reads its first
// element; an array of two dimensions is refused with #REF!. With three arguments, 0 stands for
// the whole row or column.
TEST(ReferenceFunctions, IndexPicksElementsRowsAndColumns) {
  // INDEX copies elements as they are: the integers of the constants stay
  // integers.
  expectCases({
      {L"INDEX({1;2;3},0)", kind::integer, 1},
      {L"INDEX({1;2;3},2)", kind::integer, 2},
      {L"INDEX({1,2,3},3)", kind::integer, 3},  // a row: the position is the column
      {L"INDEX({1,2;3,4},2)", kind::error, kRef},
      {L"INDEX({1,2,3;4,5,6},1)", kind::error, kRef},  // not a row (see docs/formulas.md)
      {L"INDEX({1;2;3},2.9999995)", kind::integer, 3},
      {L"INDEX({1;2;3},2.9)", kind::integer, 2},
      {L"INDEX({1;2;3},4)", kind::error, kRef},
      {L"INDEX({1;2;3},1E+300)", kind::error, kRef},
      {L"INDEX({1;2;3},-1)", kind::error, kValue},
      {L"INDEX({1;2;3},-1E+300)", kind::error, kValue},
      {L"INDEX({1,2;3,4},2,1)", kind::integer, 3},
      {L"INDEX({1,2;3,4},2,3)", kind::error, kRef},
      {L"INDEX({1,2;3,4},#N/A,1)", kind::error, kNa},
      {L"INDEX({1,2;3,4},\"a\",1)", kind::error, kValue},
      {L"INDEX({7},0,0)", kind::integer, 7},  // never a 1 x 1 array
      {L"INDEX(5,1,1)", kind::integer, 5},
      {L"INDEX(5,2)", kind::error, kRef},
      {L"ROWS({1;2;3})", kind::integer, 3},
      {L"ROWS(5)", kind::error, kValue},
      {L"ROWS(#DIV/0!)", kind::error, errorvalue::div0},
  });
  // Row 0 with column 2 gives the whole second column, and 0 in both places gives the array
  // itself.
  expectArray(L"INDEX({1,2;3,4},0,2)", 2, 1, {2, 4});
  expectArray(L"INDEX({1,2;3,4},1,0)", 1, 2, {1, 2});
  expectArray(L"INDEX({1,2;3,4},0,0)", 2, 2, {1, 2, 3, 4});
}

namespace {

// A trial vector of the numbers, trial 1 first.
void setTrials(Value& v, std::initializer_list<double> trials) {
  // This makes the payload that the cast below relies on. A failed ASSERT returns from the helper
  // only, so the calling test goes on.
  ASSERT_TRUE(v.setKindSized(kind::trialVector, static_cast<std::int32_t>(trials.size())));
  auto* vector = dynamic_cast<VectorValue*>(v.payload.get());
  ASSERT_NE(vector, nullptr);
  std::int32_t i = 0;
  // Elements count from 1, hence the increment before use; the value comes first and the position
  // second.
  for (double x : trials) vector->setElement(x, ++i);
}

std::vector<double> trialsOf(const Value* v) {
  const auto* vector =
      v->kind == kind::trialVector ? dynamic_cast<const VectorValue*>(v->payload.get()) : nullptr;
  // Any other kind gives an empty list, so the size check in a test fails before an element is
  // read.
  if (!vector) return {};
  std::vector<double> out;
  for (std::int32_t i = 1; i <= vector->count; ++i) out.push_back(vector->element(i));
  return out;
}

}  // namespace

TEST(LookupFunctions, TrialLookupValuesGiveOneResultPerTrial) {
  test::RuntimeValues values;
  Context& context = values.context;
  Value args[3] = {Value(&context), Value(&context), Value(&context)};
  setTrials(args[0], {21, 5, 11});
  args[1].assign(values.integerGrid(2, 2));  // 11 12 / 21 22
  args[2].setNumber(2);
  Value result(&context);
  // trialsOf makes a copy, so read stays valid when result is used again further down. Key 21
  // leads to 22 in column 2, and key 11 to 12.
  const std::vector<double> read = trialsOf(fnVLOOKUP(&result, 3, args, &context));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0], 22);
  EXPECT_TRUE(std::isnan(read[1]));  // 5 lies before the first key
  EXPECT_EQ(read[2], 12);
  // The same argument that was the column index of VLOOKUP is now the match type of MATCH, with 0
  // for exact. The table shrinks to one column because MATCH needs a single line.
  args[2].setNumber(0);
  args[1].assign(values.integerGrid(2, 1));
  const std::vector<double> positions = trialsOf(fnMATCH(&result, 3, args, &context));
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_EQ(positions[0], 2);
  EXPECT_TRUE(std::isnan(positions[1]));
  EXPECT_EQ(positions[2], 1);
}

TEST(LookupFunctions, TrialXlookupAndXmatchSearchEachTrial) {
  test::RuntimeValues values;
  Context& context = values.context;
  Value args[5] = {Value(&context), Value(&context), Value(&context), Value(&context),
                   Value(&context)};
  // 21 is a key, 5 lies below both keys and 25 above both, so each match mode leaves a different
  // set of trials without a result.
  setTrials(args[0], {21, 5, 25});
  args[1].assign(values.integerGrid(2, 1));  // keys 11 and 21
  args[2].setNumber(0);                      // exact
  Value result(&context);
  const std::vector<double> exact = trialsOf(fnXMATCH(&result, 3, args, &context));
  ASSERT_EQ(exact.size(), 3u);
  EXPECT_EQ(exact[0], 2);
  EXPECT_TRUE(std::isnan(exact[1]));
  EXPECT_TRUE(std::isnan(exact[2]));
  args[2].setNumber(-1);  // exact or the next smaller
  const std::vector<double> below = trialsOf(fnXMATCH(&result, 3, args, &context));
  ASSERT_EQ(below.size(), 3u);
  EXPECT_EQ(below[0], 2);
  EXPECT_TRUE(std::isnan(below[1]));  // nothing lies below 5
  EXPECT_EQ(below[2], 2);

  // XLOOKUP reads the return line per trial; a 2-wide return array cannot
  // hold one number per trial.
  args[2].assign(values.integerGrid(2, 1));
  // Marks the not-found value as left out, so that the match mode can stand in fifth place.
  args[3].setKind(kind::missing);
  args[4].setNumber(1);  // exact or the next larger
  // The return column equals the keys, so each result is the key that was found: 21 itself for 21,
  // and 11 as the next larger for 5.
  const std::vector<double> above = trialsOf(fnXLOOKUP(&result, 5, args, &context));
  ASSERT_EQ(above.size(), 3u);
  EXPECT_EQ(above[0], 21);
  EXPECT_EQ(above[1], 11);
  EXPECT_TRUE(std::isnan(above[2]));  // nothing lies above 25
  args[2].assign(values.integerGrid(2, 2));
  EXPECT_TRUE(holdsError(fnXLOOKUP(&result, 5, args, &context), errorvalue::value));
  // The result alone could be an ordinary #VALUE!; the code in the context shows that the trial
  // evaluation refused the call.
  EXPECT_EQ(context.errorCode, kErrorVectorEvaluation);
}

TEST(LookupFunctions, TrialElementsOfTheLookupArrayAreSearchedPerTrial) {
  test::RuntimeValues values;
  Context& context = values.context;
  Value args[2] = {Value(&context), Value(&context)};
  args[0].setNumber(7);
  ASSERT_TRUE(args[1].makeArray(2, 1));
  args[1].array->at(0, 0).setNumber(3);
  // Trial 1 searches {3;7} and finds 7 at position 2; trial 2 searches {3;8} and finds nothing.
  setTrials(args[1].array->at(1, 0), {7, 8});
  Value result(&context);
  const std::vector<double> positions = trialsOf(fnXMATCH(&result, 2, args, &context));
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions[0], 2);
  EXPECT_TRUE(std::isnan(positions[1]));
  args[0].setNumber(3);  // found before any trial element: one plain position
  EXPECT_TRUE(holds(fnXMATCH(&result, 2, args, &context), kind::integer, 1));
}

TEST(ReferenceFunctions, IndexWithTrialNumbersReadsOneElementPerTrial) {
  test::RuntimeValues values;
  Context& context = values.context;
  Value args[3] = {Value(&context), Value(&context), Value(&context)};
  args[0].assign(values.integerGrid(3, 2));
  // Row numbers are rounded trial by trial as in a plain call: 1.9999999 counts as row 2 and reads
  // 22.
  setTrials(args[1], {3, 1.9999999, 2});
  args[2].setNumber(2);
  Value result(&context);
  const std::vector<double> read = trialsOf(fnINDEX(&result, 3, args, &context, nullptr));
  EXPECT_EQ(read, (std::vector<double>{32, 22, 22}));

  struct Case {
    std::initializer_list<double> rows;
    double column;
    ErrorValueCode expected;
  };
  // One bad trial refuses the whole call, unlike a lookup, where a key that is not found leaves
  // NaN in its own trial and the others keep their results.
  const Case refused[] = {
      {{1, 0}, 1, errorvalue::value},  // a trial's row 0 with three arguments
      {{1, 4}, 1, errorvalue::ref},    // beyond the rows
      {{1, 2}, 0, errorvalue::value},  // a whole row per trial
  };
  for (const Case& c : refused) {
    // Clears the code of the case before, so that the check of errorCode below speaks for this
    // call.
    context.clearError(-1);
    setTrials(args[1], c.rows);
    args[2].setNumber(c.column);
    EXPECT_TRUE(holdsError(fnINDEX(&result, 3, args, &context, nullptr), c.expected));
    EXPECT_EQ(context.errorCode, kErrorVectorEvaluation);
  }
  // Two arguments over a column: a trial's 0 stands for the first row.
  context.clearError(-1);
  // The column holds 11, 21 and 31, so trial rows 0 and 3 read 11 and 31. With three arguments the
  // same 0 is refused above.
  args[0].assign(values.integerGrid(3, 1));
  setTrials(args[1], {0, 3});
  EXPECT_EQ(trialsOf(fnINDEX(&result, 2, args, &context, nullptr)),
            (std::vector<double>{11, 31}));
}
