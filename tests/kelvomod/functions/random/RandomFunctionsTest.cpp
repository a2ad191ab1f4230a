/*
 * Checks the generators SEQUENCE, RANDARRAY, RAND and RANDBETWEEN, partly through formulas
 * compiled from text and partly by direct calls with hand-built arguments. Fixed sequences are
 * compared exactly, while random results are checked by kind and range and, where there are enough
 * draws, by whether both ends turn up. In the direct calls the context's trial count and
 * evaluation mode decide between a single number, one draw per trial and a list of dimensions, so
 * the tests set them before calling and change them between calls.
 */
#include "kelvomod/functions/random/RandomFunctions.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/AnalysisValues.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// Narrows character by character, which is enough for the plain ASCII formulas used here.
std::string narrowGeneratorFormula(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

}  // namespace

TEST(RandomFunctions, SequenceFillsRowByRow) {
  // Start 0 and step 0.5 make element i equal 0.5 x i; i = 4 is row 1, column 1 and holds 2.
  FormulaEvaluation halves(L"SEQUENCE(2,3,0,0.5)");
  const Value& v = halves.value();
  ASSERT_EQ(v.kind, kind::array);
  ASSERT_EQ(v.array->rows, 2);
  ASSERT_EQ(v.array->columns, 3);
  EXPECT_TRUE(v.array->isPacked());  // numbers only
  for (std::int32_t i = 0; i < 6; ++i)
    EXPECT_TRUE(test::holds(&v.array->at(i / 3, i % 3), kind::number, 0.5 * i)) << i;

  // With the other arguments left out the result is one column starting at 1 with step 1, so row 2
  // holds 3.
  FormulaEvaluation column(L"SEQUENCE(3)");
  ASSERT_EQ(column.value().kind, kind::array);
  ASSERT_EQ(column.value().array->rows, 3);
  EXPECT_FALSE(column.value().array->isPacked());  // integers
  EXPECT_TRUE(test::holds(&column.value().array->at(2, 0), kind::integer, 3));

  // Terms beyond 32 bits stay numbers.
  FormulaEvaluation large(L"SEQUENCE(2,1,2147483647)");
  EXPECT_TRUE(test::holds(&large.value().array->at(1, 0), kind::number, 2147483648.0));

  // A sequence of one term is a plain value, not a 1 by 1 array.
  FormulaEvaluation single(L"SEQUENCE(1)");
  EXPECT_TRUE(test::holdsNumber(&single.value(), 1));
}

TEST(RandomFunctions, RefusedShapesAndArguments) {
  // The limits are 1048576 rows and 16384 columns, so the rows with 1048577 and 16385 are one too
  // far. An error argument wins over a bad size: #N/A comes back although 1E10 columns would be
  // refused. RANDARRAY also refuses equal bounds when whole numbers are not asked for.
  const struct {
    const wchar_t* formula;
    ErrorValueCode expected;
  } cases[] = {
      {L"SEQUENCE(1048577)", errorvalue::num},
      {L"SEQUENCE(0)", errorvalue::num},
      {L"SEQUENCE(1,16385)", errorvalue::num},
      // The sheet admits this shape, the memory cap does not.
      {L"SEQUENCE(1048576,16384)", errorvalue::num},
      {L"SEQUENCE(#N/A,1E10)", errorvalue::na},
      // A size given as a text is no number (see docs/formulas.md).
      {L"SEQUENCE(\"5\")", errorvalue::value},
      {L"RANDARRAY(2,2,5,5)", errorvalue::value},
      {L"RANDARRAY(0)", errorvalue::num},
      {L"RANDARRAY(1,16385)", errorvalue::num},
      {L"RANDARRAY(1048576,16384)", errorvalue::num},
  };
  for (const auto& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::holdsError(&f.value(), c.expected)) << narrowGeneratorFormula(c.formula);
  }
  // The evaluator lifts an array argument; called directly it is refused.
  test::RuntimeValues v;
  std::vector<Value> args = test::copiedArguments(v.context, {&v.number(2), &v.number(1)});
  // The column count becomes the array, while the row count stays a plain 2.
  ASSERT_TRUE(args[1].makeArray(1, 2));
  EXPECT_TRUE(test::holdsError(fnSEQUENCE(nullptr, 2, args.data(), &v.context), errorvalue::value));
  EXPECT_TRUE(
      test::holdsError(fnRANDARRAY(nullptr, 2, args.data(), &v.context), errorvalue::value));
}

TEST(RandomFunctions, RandomArraysStayInTheirInterval) {
  // Without arguments the result is a single number, with 0 possible and 1 excluded.
  FormulaEvaluation one(L"RANDARRAY()");
  ASSERT_EQ(one.value().kind, kind::number);
  EXPECT_GE(one.value().number, 0);
  EXPECT_LT(one.value().number, 1);

  // The arguments are rows, columns, least, most and the switch to whole numbers; both bounds are
  // included.
  FormulaEvaluation whole(L"RANDARRAY(20,30,5,10,TRUE)");
  const Value& v = whole.value();
  ASSERT_EQ(v.kind, kind::array);
  ASSERT_EQ(v.array->rows, 20);
  ASSERT_EQ(v.array->columns, 30);
  bool sawLeast = false;
  bool sawMost = false;
  for (std::int32_t r = 0; r < 20; ++r)
    for (std::int32_t c = 0; c < 30; ++c) {
      const Value& e = v.array->at(r, c);
      ASSERT_EQ(e.kind, kind::integer);
      ASSERT_GE(e.number, 5);
      ASSERT_LE(e.number, 10);
      sawLeast = sawLeast || e.number == 5;
      sawMost = sawMost || e.number == 10;
    }
  // If the six values are equally likely, one given end is missed with a chance of (5/6)^600,
  // about 3e-48, so the check does not fail by bad luck in practice.
  EXPECT_TRUE(sawLeast && sawMost);  // 600 draws of six values reach both ends

  FormulaEvaluation real(L"RANDARRAY(1,1,5,10)");
  ASSERT_EQ(real.value().kind, kind::number);
  EXPECT_GE(real.value().number, 5);
  EXPECT_LE(real.value().number, 10);
}

TEST(RandomFunctions, UniformDrawsAtTheirCallSite) {
  test::RuntimeValues v;
  // Indexed by the drawn value itself, so slot 0 stays unused.
  bool seen[7] = {};
  for (std::int32_t i = 0; i < 300; ++i) {
    const Value* x = fnRANDBETWEEN(nullptr, 0, &v.number(1), &v.number(6));
    ASSERT_EQ(x->kind, kind::number);
    ASSERT_EQ(x->number, std::trunc(x->number));
    ASSERT_GE(x->number, 1);
    ASSERT_LE(x->number, 6);
    // The range assertions above must come first, as they keep this index inside the array.
    seen[static_cast<int>(x->number)] = true;
  }
  EXPECT_TRUE(seen[1] && seen[6]);
  // Bounds with fractions admit the whole numbers between them: from 1.5 to 3.5 these are 2 and 3.
  for (std::int32_t i = 0; i < 50; ++i) {
    const Value* x = fnRANDBETWEEN(nullptr, 0, &v.number(1.5), &v.number(3.5));
    ASSERT_TRUE(x->number == 2 || x->number == 3) << x->number;
    const Value* u = fnRAND(nullptr, 0, &v.context);
    ASSERT_TRUE(u->number >= 0 && u->number < 1) << u->number;
  }
  // Reversed bounds are #NUM!, an error bound passes through unchanged, and a text bound gives
  // #NUM! here, not the #VALUE! that SEQUENCE gives for a text size.
  EXPECT_TRUE(test::holdsError(fnRANDBETWEEN(nullptr, 0, &v.number(6), &v.number(1)),
                               errorvalue::num));
  EXPECT_TRUE(test::holdsError(fnRANDBETWEEN(nullptr, 0, &v.error(errorvalue::na), &v.number(1)),
                               errorvalue::na));
  EXPECT_TRUE(test::holdsError(fnRANDBETWEEN(nullptr, 0, &v.number(1), &v.text(L"6")),
                               errorvalue::num));
}

// A pass over several trials gets one draw per trial; a trial-vector bound
// gives each trial its own bound.
TEST(RandomFunctions, UniformDrawsPerTrialOfAPass) {
  test::RuntimeValues v;
  constexpr std::int32_t kTrials = 40;
  // This count is what turns the calls below from single numbers into trial vectors.
  v.context.dimensions->vecTrial().count = kTrials;
  // Gives null for a result of another kind, so the assertions on the pointer stop the test before
  // it is used. The vector still belongs to the result's payload.
  const auto trialsOf = [](const Value *x) {
    return x->kind == kind::trialVector
               ? dynamic_cast<const VectorValue *>(x->payload.get())
               : nullptr;
  };
  const VectorValue *u = trialsOf(fnRAND(nullptr, 0, &v.context));
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(u->count, kTrials);
  // Elements of a trial vector count from 1, not from 0.
  for (std::int32_t j = 1; j <= kTrials; ++j)
    ASSERT_TRUE(u->element(j) >= 0 && u->element(j) < 1);
  EXPECT_NE(u->element(1), u->element(2));

  // The lower bounds are 10, 20 and so on up to 400 under a common upper bound of 401. The last
  // trial can therefore give just 400 or 401, which a bound taken from another trial would hardly
  // ever do.
  Value &lows = v.make();
  ASSERT_TRUE(lows.setKindSized(kind::trialVector, kTrials));
  auto &lowTrials = static_cast<VectorValue &>(*lows.payload);
  for (std::int32_t j = 1; j <= kTrials; ++j)
    lowTrials.setElement(10.0 * j, j);
  const VectorValue *k =
      trialsOf(fnRANDBETWEEN(nullptr, 0, &lows, &v.number(10.0 * kTrials + 1)));
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(k->count, kTrials);
  for (std::int32_t j = 1; j <= kTrials; ++j) {
    EXPECT_EQ(k->element(j), std::trunc(k->element(j)));
    EXPECT_GE(k->element(j), 10.0 * j);
    EXPECT_LE(k->element(j), 10.0 * kTrials + 1);
  }
  // Without trials a trial-vector bound gives its first element.
  v.context.dimensions->vecTrial().count = 0;
  // The first lower bound is 10 and so is the upper one, which leaves 10 as the single possible
  // draw.
  const Value *one = fnRANDBETWEEN(nullptr, 0, &lows, &v.number(10));
  ASSERT_EQ(one->kind, kind::number);
  EXPECT_EQ(one->number, 10);
  EXPECT_TRUE(test::holdsError(fnRANDBETWEEN(nullptr, 0, &v.text(L"1"), &lows),
                               errorvalue::num));
}

// In the dimension analysis the arguments' dimension lists are the result;
// RANDBETWEEN asks only outside a pass of trials.
TEST(RandomFunctions, DimensionListsOfTheArgumentsAreTheResult) {
  test::RuntimeValues v;
  v.context.evalMode = kind::dimensionList;
  // RANDBETWEEN looks for dimension lists just when no trials are running, so the count has to be
  // zero for the first check.
  v.context.dimensions->vecTrial().count = 0;
  const Dimension a{1, 0, 2}, b{2, 0, 3};
  Value& low = v.make();
  ASSERT_TRUE(test::makeDimensionList(low, {&b}));
  Value& high = v.make();
  ASSERT_TRUE(test::makeDimensionList(high, {&a}));
  // The ids follow the order of the arguments and are not sorted: low carries dimension 2 and high
  // carries 1. The two calls below pass high first and so expect 1 before 2.
  EXPECT_EQ(test::dimensionIdsOf(fnRANDBETWEEN(nullptr, 0, &low, &high)),
            (std::vector<std::int32_t>{2, 1}));
  std::vector<Value> args = test::copiedArguments(v.context, {&v.number(2), &high, &low});
  EXPECT_EQ(test::dimensionIdsOf(fnSEQUENCE(nullptr, 3, args.data(), &v.context)),
            (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(test::dimensionIdsOf(fnRANDARRAY(nullptr, 3, args.data(), &v.context)),
            (std::vector<std::int32_t>{1, 2}));
  // Plain arguments: the sequence as usual.
  std::vector<Value> plain =
      test::copiedArguments(v.context, {&v.number(1), &v.number(1), &v.number(7)});
  EXPECT_TRUE(test::holdsNumber(fnSEQUENCE(nullptr, 3, plain.data(), &v.context), 7));
  // Within a pass of trials the bounds are drawn from, and lists are no
  // bounds.
  v.context.dimensions->vecTrial().count = 4;
  // The same arguments gave a list above; the trial count alone makes the difference.
  EXPECT_TRUE(test::holdsError(fnRANDBETWEEN(nullptr, 0, &low, &high), errorvalue::num));
}
