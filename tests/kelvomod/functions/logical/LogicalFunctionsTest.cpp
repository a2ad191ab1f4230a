/*
 * Checks the logical functions in two ways. Formula tables run through FormulaEvaluation and
 * compare the kind and number of the result. The other tests call the functions directly on copied
 * arguments, which lets them pass trial vectors, degree maps and cell locations or switch texts to
 * count as zero. An error can be recorded in the context beside the returned value, so tests that
 * provoke one clear it with clearError(-1) before they go on.
 */
#include "kelvomod/functions/logical/LogicalFunctions.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "support/AnalysisValues.h"
#include "support/CellRange.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace kelvo;
using test::holds;
using test::holdsError;

namespace {

struct LogicalCase {
  const wchar_t* formula;
  ValueKind kind;
  double number;  // the error code for kind 24
};

::testing::AssertionResult evaluatesTo(const LogicalCase& c) {
  FormulaEvaluation f(c.formula);
  // Reported apart, so that a formula that fails to compile is not mistaken for one with a wrong
  // result.
  if (!f.compiled()) return ::testing::AssertionFailure() << "did not compile";
  const Value& v = f.value();
  // The expected error code travels in the double field and is cast back before the comparison.
  auto outcome = c.kind == kind::error ? holdsError(&v, static_cast<ErrorValueCode>(c.number))
                                       : holds(&v, c.kind, c.number);
  return outcome << " for " << std::string(c.formula, c.formula + std::wcslen(c.formula));
}

constexpr double kNa = errorvalue::na;
constexpr double kValue = errorvalue::value;
constexpr double kDiv0 = errorvalue::div0;

}  // namespace

// The first error in argument order is the result, and the elements of an array are scanned like
// arguments. Every number other than 0 counts as true, -0.5 included. XOR is true for an odd count
// of true arguments, so three TRUE give TRUE and two give FALSE.
TEST(LogicalFunctions, ConnectivesCombineByTruthAndStopAtTheFirstError) {
  const LogicalCase cases[] = {
      {L"AND(TRUE,#N/A,#DIV/0!)", kind::error, kNa},
      {L"OR(FALSE,#DIV/0!,#N/A)", kind::error, kDiv0},
      {L"AND(TRUE,{1,#DIV/0!})", kind::error, kDiv0},
      {L"XOR(TRUE,TRUE,TRUE)", kind::boolean, 1},
      {L"XOR(TRUE,TRUE)", kind::boolean, 0},
      {L"AND(1,2,-0.5)", kind::boolean, 1},
      {L"AND(1,0)", kind::boolean, 0},
      {L"OR({0,0;0,3})", kind::boolean, 1},
      {L"AND()", kind::error, kValue},
      // Texts are ignored while texts do not count as zero ...
      {L"AND(TRUE,\"x\")", kind::boolean, 1},
      {L"OR(FALSE,\"x\")", kind::boolean, 0},
      {L"AND({TRUE,\"x\"})", kind::boolean, 1},
      // ... and a call with nothing but texts has nothing to combine.
      {L"AND(\"x\")", kind::error, kValue},
      {L"AND(\"TRUE\")", kind::error, kValue},  // as Gnumeric; a text, whatever it reads
      {L"XOR(\"x\",\"y\")", kind::error, kValue},
      {L"NOT(\"x\")", kind::error, kValue},
      {L"NOT(0)", kind::boolean, 1},
      {L"NOT(-2)", kind::boolean, 0},
      {L"NOT(#N/A)", kind::error, kNa},
  };
  for (const LogicalCase& c : cases) EXPECT_TRUE(evaluatesTo(c));
}

// IF, IFS and SWITCH give the chosen argument as a number (the integer 3
// comes back as the number 3); IFERROR and IFNA copy it as it is.
TEST(LogicalFunctions, ChoicesGiveTheChosenArgument) {
  const LogicalCase cases[] = {
      {L"IF(0,1)", kind::boolean, 0},
      {L"IF(1,,2)", kind::number, 0},
      {L"IF(0,1,)", kind::number, 0},
      {L"IF(TRUE,3)", kind::number, 3},
      {L"IF(#DIV/0!,1,2)", kind::error, kDiv0},
      {L"IF(\"x\",1,2)", kind::error, kValue},
      {L"IFS(#DIV/0!,1,TRUE,2)", kind::number, 2},
      {L"IFS(#DIV/0!,1)", kind::error, kDiv0},
      {L"IFS(FALSE,1)", kind::error, kNa},
      {L"IFS(TRUE)", kind::error, kNa},
      {L"IFS(\"x\",1,TRUE,2)", kind::error, kValue},
      {L"SWITCH(2,1,\"a\",2,7,9)", kind::number, 7},
      {L"SWITCH(9,1,5)", kind::error, kNa},
      {L"SWITCH(9,1)", kind::error, kNa},
      {L"SWITCH(#N/A,1,5,6)", kind::number, 6},
      {L"IFNA(#DIV/0!,0)", kind::error, kDiv0},
      {L"IFNA(#N/A,4)", kind::integer, 4},
      {L"IFERROR(#DIV/0!,0)", kind::integer, 0},
      {L"IFERROR(5.5,0)", kind::number, 5.5},
  };
  for (const LogicalCase& c : cases) EXPECT_TRUE(evaluatesTo(c));
}

// The values after the selector are read in pairs, and one left over is the default: for 9 the
// pair 1,"a" does not match, so "c" remains.
TEST(LogicalFunctions, SwitchGivesTheMatchingTextAndTheDefault) {
  FormulaEvaluation b(L"SWITCH(2,1,\"a\",2,\"b\",\"c\")");
  EXPECT_EQ(b.value().text, L"b");
  FormulaEvaluation c(L"SWITCH(9,1,\"a\",\"c\")");
  EXPECT_EQ(c.value().text, L"c");
}

// Runs the connectives with integerSwitch set to 1, the setting under which texts count as zero.
// The arguments are copied into a member, so they outlive the call whose result a test still
// reads; the next call replaces them.
class TextsAsZeroTest : public ::testing::Test {
 protected:
  TextsAsZeroTest() {
    values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
    values.context.referenceNamer->integerSwitch = 1;
  }
  Value* andOf(std::initializer_list<const Value*> args) { return call(fnAND, args); }
  Value* orOf(std::initializer_list<const Value*> args) { return call(fnOR, args); }
  template <class F>
  Value* call(F f, std::initializer_list<const Value*> args) {
    list = test::copiedArguments(values.context, args);
    return f(nullptr, static_cast<std::int32_t>(list.size()), list.data(), &values.context, false);
  }

  test::RuntimeValues values;
  std::vector<Value> list;
};

// A lone text makes AND false here, where the formula table without the switch expects #VALUE!.
// NOT of a text gives 1 as an integer, not as a boolean.
TEST_F(TextsAsZeroTest, TextsCountAsFalse) {
  Value& text = values.text(L"x");
  Value& yes = values.boolean(true);
  EXPECT_TRUE(holds(andOf({&yes, &text}), kind::boolean, 0));
  EXPECT_TRUE(holds(andOf({&text}), kind::boolean, 0));
  EXPECT_TRUE(holds(orOf({&values.boolean(false), &text}), kind::boolean, 0));
  // Only empty values: nothing refuses the call, and AND stays true.
  EXPECT_TRUE(holds(andOf({&values.ofKind(kind::empty)}), kind::boolean, 1));
  EXPECT_TRUE(holds(fnNOT(nullptr, &text, &values.context), kind::integer, 1));
  Value& pair = values.make();
  ASSERT_TRUE(pair.makeArray(1, 2));
  pair.array->at(0, 0).setString(L"t");
  pair.array->at(0, 1).setError(errorvalue::na);
  // A text inside an array makes AND false, but the scan goes on.
  EXPECT_TRUE(holdsError(andOf({&pair}), errorvalue::na));
}

// The two-operand forms run without the texts-as-zero switch. A text adds nothing and the other
// operand decides: a text with TRUE is TRUE under AND, and FALSE with a text is FALSE under OR.
// Two texts leave nothing to combine, which is #VALUE!, and of two errors the left one wins.
TEST(LogicalBinary, AndOrValuesTakeTheLogicalSide) {
  test::RuntimeValues v;
  Value& t = v.boolean(true);
  Value& f = v.boolean(false);
  Value& text = v.text(L"x");
  EXPECT_TRUE(holds(andValues(nullptr, &t, &f), kind::boolean, 0));
  EXPECT_TRUE(holds(orValues(nullptr, &t, &f), kind::boolean, 1));
  EXPECT_TRUE(holds(andValues(nullptr, &text, &t), kind::boolean, 1));
  EXPECT_TRUE(holds(orValues(nullptr, &f, &text), kind::boolean, 0));
  EXPECT_TRUE(holdsError(andValues(nullptr, &text, &text), errorvalue::value));
  EXPECT_TRUE(holdsError(orValues(nullptr, &v.error(errorvalue::num), &v.error(errorvalue::na)),
                         errorvalue::num));
}

TEST(LogicalTrials, TrialConditionsAreRefusedOrCombinedElementByElement) {
  test::RuntimeValues v;
  Value& trials = test::makeTrialVector(v.make(), {1, 0, 1});
  std::vector<Value> args = test::copiedArguments(v.context, {&trials, &v.number(1)});
  CellLocation location;
  // IF over trials needs both branches.
  EXPECT_TRUE(holdsError(fnIF(nullptr, 2, args.data(), &v.context, &location), errorvalue::na));
  EXPECT_EQ(v.firstError(), kErrorVectorEvaluation);
  // The error recorded by the refused IF would otherwise still stand when the end of the test
  // expects none.
  v.context.clearError(-1);
  // Elements are numbered from 1 to count. A null result or one of another kind gives an empty
  // list, so it shows as a failed comparison and the cast is never reached.
  const auto elements = [](const Value* r) {
    std::vector<double> out;
    if (!r || r->kind != kind::trialVector) return out;
    const auto& vector = static_cast<const VectorValue&>(*r->payload);
    for (std::int32_t i = 1; i <= vector.count; ++i) out.push_back(vector.element(i));
    return out;
  };
  EXPECT_EQ(elements(fnAND(nullptr, 2, args.data(), &v.context, false)),
            (std::vector<double>{1, 0, 1}));
  // 1 changes nothing under AND, and 0 changes nothing under OR and XOR, so each call must give
  // the trials back as they were. With the 1 left in place OR would be 1 in every trial.
  args[1].setNumber(0);
  EXPECT_EQ(elements(fnOR(nullptr, 2, args.data(), &v.context, false)),
            (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(elements(fnXOR(nullptr, 2, args.data(), &v.context)), (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(elements(fnNOT(nullptr, &args[0], &v.context)), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(v.firstError(), kNoError);
}

TEST(LogicalTrials, IfTakesEachTrialFromTheBranchItsConditionChooses) {
  test::RuntimeValues v;
  const auto elements = [](const Value* r) {
    std::vector<double> out;
    if (!r || r->kind != kind::trialVector) return out;
    const auto& vector = static_cast<const VectorValue&>(*r->payload);
    for (std::int32_t i = 1; i <= vector.count; ++i) out.push_back(vector.element(i));
    return out;
  };
  // Any nonzero trial, such as the 2, counts as true. The condition picks 10, then -1, then 30,
  // carries the NaN through, and ends with -1; the plain number -1 serves every trial that needs
  // it.
  Value& condition = test::makeTrialVector(v.make(), {1, 0, 2, std::nan(""), 0});
  Value& high = test::makeTrialVector(v.make(), {10, 20, 30, 40, 50});
  CellLocation location;
  std::vector<Value> args = test::copiedArguments(v.context, {&condition, &high, &v.number(-1)});
  const std::vector<double> picked = elements(fnIF(nullptr, 3, args.data(), &v.context, &location));
  // The indexing below needs all five elements, so a shorter list stops the test here.
  ASSERT_EQ(picked.size(), 5u);
  EXPECT_EQ(picked[0], 10);
  EXPECT_EQ(picked[1], -1);
  EXPECT_EQ(picked[2], 30);
  EXPECT_TRUE(std::isnan(picked[3]));  // an error inside the trial stays one
  EXPECT_EQ(picked[4], -1);
  EXPECT_EQ(v.firstError(), kNoError);

  // A branch that some trial takes must be a number or a vector of as many
  // trials; a missing value_if_false is no branch.
  Value& shorter = test::makeTrialVector(v.make(), {1, 2});
  // Trials 2 and 5 of the condition are 0 and take this branch, so its fault matters. Two trials
  // against five, a text and a missing argument each refuse the whole IF, not just the trials
  // concerned.
  for (Value* branch : {&shorter, &v.text(L"x"), &v.ofKind(kind::missing)}) {
    args = test::copiedArguments(v.context, {&condition, &high, branch});
    EXPECT_TRUE(holdsError(fnIF(nullptr, 3, args.data(), &v.context, &location), errorvalue::na));
    EXPECT_EQ(v.firstError(), kErrorVectorEvaluation);
    v.context.clearError(-1);
  }
  // ... a branch no trial takes may be anything.
  Value& allTrue = test::makeTrialVector(v.make(), {1, 1});
  args = test::copiedArguments(v.context, {&allTrue, &v.number(5), &v.text(L"never")});
  EXPECT_EQ(elements(fnIF(nullptr, 3, args.data(), &v.context, &location)),
            (std::vector<double>{5, 5}));
}

// In degreeMap mode a value carries one class for each variable, here three. The result of a
// choice must gather the classes of the condition and of the branches, since the condition's truth
// is not known in advance.
TEST(LogicalAnalysis, ConditionsWithDegreeMapsMakeTheResultNonlinear) {
  test::RuntimeValues v;
  v.context.evalMode = kind::degreeMap;
  v.context.formulaTable = std::make_unique<FormulaTable>(&v.context);
  Value& x = v.make();
  Value& y = v.make();
  Value& z = v.make();
  // The place in the list stands for the variable: x uses the first, y the second and z the third,
  // so each class in a result can be traced to its argument.
  ASSERT_TRUE(test::makeDegreeMap(x, {1, 0, 0}));
  ASSERT_TRUE(test::makeDegreeMap(y, {0, 1, 0}));
  ASSERT_TRUE(test::makeDegreeMap(z, {0, 0, 2}));
  CellLocation location;
  // IF(x > 0, y, z): x's variable is used non-linearly, y's and z's keep
  // their classes.
  std::vector<Value> args = test::copiedArguments(v.context, {&x, &y, &z});
  EXPECT_EQ(test::degreeClassesOf(fnIF(nullptr, 3, args.data(), &v.context, &location)),
            (std::vector<std::int32_t>{degree::smooth, 1, 2}));
  // IFS over two pairs gathers both.
  args = test::copiedArguments(v.context, {&y, &x, &z, &v.number(4)});
  EXPECT_EQ(test::degreeClassesOf(fnIFS(nullptr, 4, args.data(), &v.context, &location)),
            (std::vector<std::int32_t>{1, degree::smooth, degree::smooth}));
  // A constant condition chooses as usual.
  args = test::copiedArguments(v.context, {&v.number(0), &y, &z});
  EXPECT_EQ(test::degreeClassesOf(fnIF(nullptr, 3, args.data(), &v.context, &location)),
            (std::vector<std::int32_t>{0, 0, 2}));
  EXPECT_EQ(v.firstError(), kNoError);
}

TEST(LogicalLocations, TheChosenBranchHandsItsLocationBack) {
  test::RuntimeValues v;
  std::vector<Value> args =
      test::copiedArguments(v.context, {&v.boolean(false), &v.number(1), &v.number(2)});
  Value& chosen = args[2];
  chosen.location = std::make_unique<CellLocation>();
  test::setRange(*chosen.location, {1, 4, 2, 4, 2});
  CellLocation location;
  // A leftover value makes it visible that IF overwrites the location it is given.
  location.sheet = 9;
  Value* r = fnIF(nullptr, 3, args.data(), &v.context, &location);
  EXPECT_TRUE(test::holdsNumber(r, 2));
  EXPECT_TRUE(location.equals(*chosen.location));
  // Now args[1] is chosen, which has no location. Without the clearing, the caller's location
  // would still name the cells of args[2] from the call before.
  args[0].setBoolean(1);
  fnIF(nullptr, 3, args.data(), &v.context, &location);
  EXPECT_FALSE(location.isValid());  // cleared: the chosen value has none
}
