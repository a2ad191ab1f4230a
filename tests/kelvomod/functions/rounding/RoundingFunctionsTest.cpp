/*
 * Checks the rounding functions by direct calls, without compiling formulas. They come in three
 * signatures, two operands, one operand, or a counted argument list with a context, and each
 * signature has a table so that rules common to its functions can be checked in loops. The fixture
 * owns the context, the output value and the argument list that the calls share. Besides numbers,
 * the tests pass errors, texts, arrays, trial vectors, intervals and analysis kinds, and often
 * check that the context has recorded no error, because a refusal here is a returned value and
 * nothing more.
 */
#include "kelvomod/functions/rounding/RoundingFunctions.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kelvo;
using test::err;
using test::holdsError;
using test::holdsNumber;
using test::matches;
using test::num;

namespace {

using Fixed = Value* (*)(Value*, Value*, Value*);
using Whole = Value* (*)(Value*, Value*);
using List = Value* (*)(Value*, int, Value*, Context*);

// The loops over these tables assert the rules for error, array and text arguments, so a function
// added to a table must keep them in every argument position they try.
constexpr Fixed kFixed[] = {fnROUND, fnROUNDUP, fnROUNDDOWN, fnCEILING, fnFLOOR, fnMOD, fnQUOTIENT};
constexpr Whole kWhole[] = {fnINT, fnEVEN, fnODD};
constexpr List kList[] = {fnTRUNC,           fnMROUND,     fnCEILING_MATH,
                          fnCEILING_PRECISE, fnFLOOR_MATH, fnFLOOR_PRECISE};

class RoundingFunctionsTest : public ::testing::Test {
 protected:
  // The arguments are kept in the fixture so that they outlive the call. The next call replaces
  // them and reuses out, so a result has to be checked before that. An empty list passes a count
  // of zero.
  Value* call(List f, std::initializer_list<const Value*> given) {
    args = test::copiedArguments(values.context, given);
    return f(&out, static_cast<int>(args.size()), args.data(), &values.context);
  }
  Value* callWithNumbers(List f, const std::vector<double>& numbers) {
    args = test::numberArguments(values.context, numbers);
    return f(&out, static_cast<int>(args.size()), args.data(), &values.context);
  }

  // Declared first and therefore destroyed last, after the argument values that were built with
  // its context.
  test::RuntimeValues values;
  Value out;
  std::vector<Value> args;
};

}  // namespace

TEST_F(RoundingFunctionsTest, ScalarsAreReadThroughTheirNumberAndGiveNumbers) {
  // The double nearest to 2.675 lies slightly below it, so rounding to the nearest gives 2.67 and
  // not 2.68.
  EXPECT_TRUE(holdsNumber(fnROUND(&out, &values.number(2.675), &values.integer(2)), 2.67));
  // An empty digit count reads as 0, and a half rounds away from zero: -2.5 gives -3, not -2.
  EXPECT_TRUE(holdsNumber(fnROUND(&out, &values.number(-2.5), &values.ofKind(kind::empty)), -3));
  EXPECT_TRUE(holdsNumber(fnINT(&out, &values.integer(7)), 7));
  // TRUE reads as 1, and the next even number is 2. In the line after it an empty value reads as
  // 0, which ODD takes to 1.
  EXPECT_TRUE(holdsNumber(fnEVEN(&out, &values.boolean(true)), 2));
  EXPECT_TRUE(holdsNumber(fnODD(&out, &values.ofKind(kind::empty)), 1));
  // The result takes the divisor's sign: 3 / -2 is -1.5, its floor is -2, and 3 - (-2 x -2) = -1.
  EXPECT_TRUE(holdsNumber(fnMOD(&out, &values.integer(3), &values.integer(-2)), -1));
  EXPECT_TRUE(
      holdsError(fnMOD(&out, &values.integer(5), &values.boolean(false)), errorvalue::div0));
  EXPECT_TRUE(holdsError(fnFLOOR(&out, &values.number(5), &values.number(0)), errorvalue::div0));
  // The quotient would be 7.09e309, beyond the largest double, and x comes back unchanged.
  EXPECT_TRUE(holdsNumber(fnCEILING(&out, &values.number(709), &values.number(1e-307)), 709));
  // The quotient -3.5 is cut toward zero; a floor would give -4.
  EXPECT_TRUE(holdsNumber(fnQUOTIENT(&out, &values.number(-7), &values.number(2)), -3));
}

TEST_F(RoundingFunctionsTest, ListFormsWithTheirOptionalArguments) {
  // A nonzero mode turns the direction for negative numbers: with significance 2, CEILING_MATH
  // takes -5.5 to -6 and FLOOR_MATH takes it to -4. A significance of 0 gives 0 in CEILING_MATH
  // but #DIV/0! in FLOOR_MATH. MROUND needs both arguments, with the same sign.
  const struct {
    List f;
    std::vector<double> args;
    test::Outcome expected;
  } cases[] = {
      {fnTRUNC, {8.9}, num(8)},
      {fnTRUNC, {-8.9}, num(-8)},
      {fnTRUNC, {3.14159, 2}, num(3.14)},
      {fnMROUND, {10, 3}, num(9)},
      {fnMROUND, {-10, -3}, num(-9)},
      {fnMROUND, {5, -2}, err(errorvalue::num)},
      {fnMROUND, {10}, err(errorvalue::na)},
      {fnCEILING_MATH, {-5.5}, num(-5)},
      {fnCEILING_MATH, {-5.5, 2, 1}, num(-6)},
      {fnCEILING_MATH, {-5.5, -2}, num(-4)},  // the significance's magnitude
      {fnCEILING_MATH, {5, 0}, num(0)},
      // x / s overflows to infinity, which has no fraction: x (as Gnumeric
      // gives for CEILING; see docs/formulas.md).
      {fnCEILING_MATH, {709, 1e-307}, num(709)},
      {fnFLOOR_MATH, {-5.5}, num(-6)},
      {fnFLOOR_MATH, {-5.5, 2, 1}, num(-4)},
      {fnFLOOR_MATH, {5, 0}, err(errorvalue::div0)},
      {fnCEILING_PRECISE, {-4.3, -2}, num(-4)},
      {fnCEILING_PRECISE, {4.3}, num(5)},
      {fnFLOOR_PRECISE, {4.3, -2}, num(4)},
      {fnFLOOR_PRECISE, {-4.3}, num(-5)},
  };
  // The message reads the first number, so a row needs at least one; the call without arguments is
  // checked in a test further down.
  for (const auto& c : cases)
    EXPECT_TRUE(matches(callWithNumbers(c.f, c.args), c.expected)) << c.args[0];
  // A missing significance counts as absent (1); a missing mode as 0.
  Value& missing = values.ofKind(kind::missing);
  EXPECT_TRUE(
      holdsNumber(call(fnCEILING_MATH, {&values.number(-5.5), &missing, &values.integer(1)}), -6));
  // A mode of 1 would give -4 here, so -6 shows that the missing mode was read as 0.
  EXPECT_TRUE(
      holdsNumber(call(fnFLOOR_MATH, {&values.number(-5.5), &values.integer(2), &missing}), -6));
}

TEST_F(RoundingFunctionsTest, ErrorArgumentsPassInArgumentOrder) {
  Value& na = values.error(errorvalue::na);
  Value& ref = values.error(errorvalue::ref);
  // Two different errors make the order visible: with both present the first one must come back.
  for (Fixed f : kFixed) {
    EXPECT_TRUE(holdsError(f(&out, &na, &ref), errorvalue::na));
    EXPECT_TRUE(holdsError(f(&out, &values.number(1), &ref), errorvalue::ref));
    // The text alone would be #VALUE! in this context, yet the error behind it takes precedence.
    EXPECT_TRUE(holdsError(f(&out, &values.text(L"1"), &ref), errorvalue::ref));
  }
  for (Whole f : kWhole) EXPECT_TRUE(holdsError(f(&out, &na), errorvalue::na));
  for (List f : kList) {
    EXPECT_TRUE(holdsError(call(f, {&na, &ref}), errorvalue::na));
    EXPECT_TRUE(holdsError(call(f, {&values.number(1), &ref}), errorvalue::ref));
  }
}

// Without a workbook model or a reference namer no text converts.
TEST_F(RoundingFunctionsTest, ArraysAndTextsThatDoNotConvertAreRefused) {
  Value& text = values.text(L"2.5");
  Value& grid = values.integerGrid(2, 2);
  for (Fixed f : kFixed) {
    // The other operand is a plain 1, so the refusal can come just from the value under test, once
    // in each position.
    for (Value* v : {&text, &grid}) {
      EXPECT_TRUE(holdsError(f(&out, v, &values.number(1)), errorvalue::value));
      EXPECT_TRUE(holdsError(f(&out, &values.number(1), v), errorvalue::value));
    }
  }
  for (Whole f : kWhole) {
    EXPECT_TRUE(holdsError(f(&out, &text), errorvalue::value));
    EXPECT_TRUE(holdsError(f(&out, &grid), errorvalue::value));
  }
  for (List f : kList) {
    EXPECT_TRUE(holdsError(call(f, {&grid, &values.number(1)}), errorvalue::value));
    EXPECT_TRUE(holdsError(call(f, {&values.number(1), &grid}), errorvalue::value));
  }
  for (List f : kList) {
    EXPECT_TRUE(holdsError(call(f, {&text, &values.number(1)}), errorvalue::value));
    EXPECT_TRUE(holdsError(call(f, {&values.number(1), &text}), errorvalue::value));
  }
  // The optional mode is checked as strictly as the first two arguments.
  EXPECT_TRUE(holdsError(call(fnCEILING_MATH, {&values.number(1), &values.number(1), &grid}),
                         errorvalue::value));
  // No arguments at all is #VALUE!, unlike MROUND with one argument, which gives #N/A.
  EXPECT_TRUE(holdsError(call(fnTRUNC, {}), errorvalue::value));
  EXPECT_EQ(values.firstError(), kNoError);
}

// Trial vectors round element by element in ROUND, ROUNDUP, ROUNDDOWN,
// TRUNC and INT, and intervals by their kernels in the rounding-to-digits
// and significance forms; dimensioned arrays element by element as trial
// vectors do. Every other function refuses the kind outright.
TEST_F(RoundingFunctionsTest, PayloadKindsReachTheirPathsOrAreRefused) {
  // A refusal is the returned #VALUE! with no error recorded in the context; both parts must hold.
  const auto refused = [this](Value* r) {
    return holdsError(r, errorvalue::value) && values.firstError() == kNoError;
  };
  Value& one = values.number(1);
  Value& trials = test::makeTrialVector(values.make(), {1.25, -2.5, 3});
  Dimension d(20, 0, 3);
  // Holds the same three numbers as the trial vector, so that one loop can put both kinds through
  // the same checks.
  Value& grid = values.make();
  ASSERT_TRUE(grid.setKind(kind::dimArray));
  DimensionList list;
  list.dimensions = {&d};
  auto data = std::make_unique<double[]>(3);
  data[0] = 1.25;
  data[1] = -2.5;
  data[2] = 3;
  // The cast relies on setKind having given the value a DimArrayValue payload, which is why that
  // step is asserted first.
  ASSERT_TRUE(static_cast<DimArrayValue&>(*grid.payload).setData(list, 3, data));
  for (Value* x : {&trials, &grid}) {
    // Compares kinds and not numbers: a result of the argument's own kind shows that the function
    // did not refuse it.
    const auto reachesKernel = [this, x](Value* r) {
      return r && r->kind == x->kind && values.firstError() == kNoError;
    };
    for (Fixed f : {fnROUND, fnROUNDUP, fnROUNDDOWN})
      EXPECT_TRUE(reachesKernel(f(&out, x, &one))) << x->kind;
    EXPECT_TRUE(reachesKernel(fnINT(&out, x))) << x->kind;
    EXPECT_TRUE(reachesKernel(call(fnTRUNC, {x, &one}))) << x->kind;
    // These take two operands like the functions above but have no element by element path, so
    // even a significance of 1 does not help.
    for (Fixed f : {fnCEILING, fnFLOOR, fnMOD, fnQUOTIENT})
      EXPECT_TRUE(refused(f(&out, x, &one))) << x->kind;
    for (Whole f : {fnEVEN, fnODD}) EXPECT_TRUE(refused(f(&out, x))) << x->kind;
  }
  // Intervals and interval gradients have their rounding kernels.
  for (ValueKind k : {kind::interval, kind::intervalGradient}) {
    const auto answered = [k](Value* r) { return r && r->kind == k; };
    for (Fixed f : {fnROUND, fnROUNDUP, fnROUNDDOWN, fnCEILING, fnFLOOR})
      EXPECT_TRUE(answered(f(&out, &values.ofKind(k), &one))) << k;
    // (The list forms copy their arguments; interval gradients take them
    // in the host checks, over a sized scratch.)
    if (k == kind::interval) {
      // Called without a significance, so the default has to work for intervals too.
      for (List f : {fnCEILING_MATH, fnCEILING_PRECISE, fnFLOOR_MATH, fnFLOOR_PRECISE})
        EXPECT_TRUE(answered(call(f, {&values.ofKind(k)}))) << k;
    }
    EXPECT_TRUE(refused(fnMOD(&out, &values.ofKind(k), &one))) << k;
    // TRUNC accepts trial vectors and dimensioned arrays, as checked above, but not intervals.
    EXPECT_TRUE(refused(call(fnTRUNC, {&values.ofKind(k)}))) << k;
  }
  // An affine form has no rounding kernel.
  EXPECT_TRUE(refused(fnROUND(&out, &values.ofKind(kind::affineForm), &one)));
}

// Degree maps and dimension lists reach the analysis layer and give their
// own kind; the dependency sets become unions.
TEST_F(RoundingFunctionsTest, AnalysisKindsGoToTheAnalysisLayer) {
  for (ValueKind k : {kind::dimensionList, kind::degreeMap}) {
    // Clears the context at the start of each round, so that the check at its end speaks for this
    // kind alone.
    values.context.clearError(-1);
    // The analysis kind stands in the second position behind a plain number, which shows that one
    // such operand is enough to decide the kind of the result.
    EXPECT_EQ(fnROUND(&out, &values.number(1), &values.ofKind(k))->kind, k);
    EXPECT_EQ(fnEVEN(&out, &values.ofKind(k))->kind, k);
    EXPECT_EQ(values.firstError(), kNoError) << k;
  }
  values.context.clearError(-1);
  EXPECT_EQ(fnROUND(&out, &values.number(1), &values.ofKind(kind::dependencySet))->kind,
            kind::dependencySet);
  EXPECT_EQ(values.firstError(), kNoError);
}

// Every argument may be a text holding a number, read as the function
// frame reads texts; a text that holds none is #VALUE!.
TEST_F(RoundingFunctionsTest, TextsAreReadAsTheirValues) {
  // The reference namer reads the texts (a trailing "%" divides by 100).
  values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  Value& three = values.text(L"3");
  Value& zero = values.text(L"0");
  Value& two = values.text(L"2");
  Value& nothing = values.text(L"three");
  // The rows hold references, so values made earlier by the fixture have to stay in place while
  // later rows make more. The double nearest to 4.35 lies slightly below it, yet ROUNDDOWN to two
  // digits must give 4.35 and not 4.34. "50%" reads as 0.5, which divides 7 without remainder.
  const struct {
    Fixed f;
    Value& x;
    Value& y;
    test::Outcome expected;
  } fixed[] = {
      {fnROUND, three, values.number(0), num(3)},                   // ROUND("3",0)
      {fnROUNDUP, values.text(L"3.14159"), two, num(3.15)},         // ROUNDUP("3.14159","2")
      {fnROUNDDOWN, values.text(L"4.35"), two, num(4.35)},          // ROUNDDOWN("4.35","2")
      {fnCEILING, values.text(L"2.5"), values.text(L"1"), num(3)},  // CEILING("2.5","1")
      {fnFLOOR, three, values.number(2.5), num(2.5)},               // FLOOR("3",2.5)
      {fnMOD, values.text(L"7"), values.number(4), num(3)},         // MOD("7",4)
      {fnMOD, values.number(7), values.text(L"50%"), num(0)},       // MOD(7,"50%")
      {fnQUOTIENT, three, zero, err(errorvalue::div0)},             // QUOTIENT("3","0")
      {fnQUOTIENT, nothing, values.number(1), err(errorvalue::value)},
      {fnFLOOR, values.number(1), nothing, err(errorvalue::value)},
  };
  for (const auto& c : fixed) EXPECT_TRUE(matches(c.f(&out, &c.x, &c.y), c.expected));
  // INT goes down and not toward zero, so -2.5 gives -3.
  EXPECT_TRUE(holdsNumber(fnINT(&out, &values.text(L"-2.5")), -3));  // INT("-2.5")
  EXPECT_TRUE(holdsNumber(fnEVEN(&out, &three), 4));                  // EVEN("3")
  EXPECT_TRUE(holdsNumber(fnODD(&out, &two), 3));                     // ODD("2")
  for (Whole f : kWhole) EXPECT_TRUE(holdsError(f(&out, &nothing), errorvalue::value));

  const Value& minusFiveAndAHalf = values.text(L"-5.5");
  EXPECT_TRUE(holdsNumber(call(fnTRUNC, {&three}), 3));                        // TRUNC("3")
  EXPECT_TRUE(holdsNumber(call(fnTRUNC, {&values.number(3.14159), &two}), 3.14));
  EXPECT_TRUE(holdsNumber(call(fnMROUND, {&values.text(L"10"), &values.number(3)}), 9));
  EXPECT_TRUE(
      holdsNumber(call(fnCEILING_MATH, {&minusFiveAndAHalf, &two, &values.text(L"1")}), -6));
  EXPECT_TRUE(holdsNumber(call(fnFLOOR_MATH, {&minusFiveAndAHalf}), -6));
  // The sign of the significance is ignored: 4.3 / 2 is 2.15, the next whole number is 3, and 3 x
  // 2 = 6.
  EXPECT_TRUE(holdsNumber(call(fnCEILING_PRECISE, {&values.text(L"4.3"), &values.text(L"-2")}), 6));
  EXPECT_TRUE(holdsNumber(call(fnFLOOR_PRECISE, {&values.text(L"4.3")}), 4));
  // The unreadable text is tried in both positions, so an optional second argument that cannot be
  // read is refused and not replaced by its default.
  for (List f : kList) {
    EXPECT_TRUE(holdsError(call(f, {&nothing, &values.number(1)}), errorvalue::value));
    EXPECT_TRUE(holdsError(call(f, {&values.number(1), &nothing}), errorvalue::value));
  }
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(RoundingFunctionsTest, RoundingUpBeyondTheDoubleRangeIsNum) {
  // Rounding 1 up to a multiple of 1e309 would need 1e309 itself, which no double can hold.
  EXPECT_TRUE(
      holdsError(fnROUNDUP(&out, &values.number(1), &values.number(-309)), errorvalue::num));
  // A digit count far outside the range of an int must end in the same error.
  EXPECT_TRUE(
      holdsError(fnROUNDUP(&out, &values.number(1), &values.number(-1e300)), errorvalue::num));
  // The last power of ten that still fits: 1e308 is below the largest double, about 1.8e308.
  EXPECT_TRUE(holdsNumber(fnROUNDUP(&out, &values.number(1), &values.number(-308)), 1e308));
  // Rounding down or to the nearest goes to 0 there.
  EXPECT_TRUE(holdsNumber(fnROUNDDOWN(&out, &values.number(1), &values.number(-309)), 0));
  // Of the neighbouring multiples 0 and 1e309 the nearest to 1 is 0, so nothing overflows.
  EXPECT_TRUE(holdsNumber(fnROUND(&out, &values.number(1), &values.number(-309)), 0));
}
