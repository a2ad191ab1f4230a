/*
 * Checks the arithmetic operators and negation on runtime Values, with the kind of the operands
 * deciding the outcome: plain scalars, errors, texts, payload kinds with kernels, and analysis
 * kinds. A result comes back as a reference, for scalars to one scratch Value that the next call
 * overwrites, so a test must look at a result before it calls the next operator. Failures show in
 * two separate places: as an error Value returned, and as an error recorded in the context, which
 * firstError() reads. Many tests check both, because an ordinary #VALUE! or #DIV/0! records
 * nothing while a kernel that refuses its payload does. Where several cases share one context, the
 * recorded error is cleared between them.
 */
#include "kelvomod/runtime/RuntimeOperators.h"

#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace kelvo;

namespace {

using Binary = const Value& (*)(const Value&, const Value&);

// The Value x Value forms of the four operators.
const Binary kArithmetic[] = {add, subtract, multiply, divide};

// GoogleTest makes a new fixture for each test, so recorded errors, the evaluation mode and the
// scratch Value do not carry over from one test to the next. Inside a test they do carry over,
// from one call to the following one.
class RuntimeOperatorsTest : public ::testing::Test {
 protected:
  // Checks that result is the scratch Value and holds the kind and number.
  void expectScalar(const Value& result, ValueKind k, double number, const char* what) {
    // Compares addresses, not contents: a correct number in some other Value still fails here.
    EXPECT_EQ(&result, &values.scratch) << what;
    EXPECT_EQ(result.kind, k) << what;
    // NaN is unequal to itself, so the "1 / NaN" row needs its own test. In the other branch 0.0
    // and -0.0 compare equal, so a caller that cares about the sign of zero must test it
    // separately.
    if (std::isnan(number))
      EXPECT_TRUE(std::isnan(result.number)) << what;
    else
      EXPECT_EQ(result.number, number) << what;
  }

  // Checks kind and code, but unlike expectScalar does not ask that the result be the scratch
  // Value.
  void expectError(const Value& result, ErrorValueCode code, const char* what) {
    EXPECT_TRUE(result.kind == kind::error && result.containsError(code))
        << what << ": kind " << result.kind << ", number " << result.number;
  }

  // Supplies the context, the scratch Value and the operands. The case tables keep references to
  // many operands at once, so the tests rely on an operand staying in place and unchanged while
  // further ones are made.
  test::RuntimeValues values;
};

}  // namespace

// Two integers stay an integer as long as the result fits in 32 bits: -65536 * 32768 is exactly
// -2147483648 and still fits, while 2147483647 + 1 turns into a number. TRUE counts as 1, empty
// and missing count as 0, and pairs of these are raised to integer. Division gives a number even
// when it comes out whole, as 6 / 3 does.
TEST_F(RuntimeOperatorsTest, ScalarPairsKeepTheLargerKindAndIntegersThatFit) {
  const double nan = std::nan("");
  // The rows write the lowest 32-bit integer as -2147483647 - 1, because the literal 2147483648
  // does not fit an int and the minus sign would be applied only afterwards.
  const struct {
    const char* what;
    Binary op;
    Value& x;
    Value& y;
    ValueKind kind;
    double number;
  } cases[] = {
      {"7 * 8", multiply, values.integer(7), values.integer(8), kind::integer, 56},
      {"2147483647 * 2", multiply, values.integer(2147483647), values.integer(2), kind::number,
       4294967294.0},
      // An integer product below the 32-bit range becomes a number too.
      {"-2147483648 * 2", multiply, values.integer(-2147483647 - 1), values.integer(2),
       kind::number, -4294967296.0},
      {"-65536 * 32768", multiply, values.integer(-65536), values.integer(32768), kind::integer,
       -2147483648.0},
      // So do sums and differences that leave it.
      {"2147483647 + 1", add, values.integer(2147483647), values.integer(1), kind::number,
       2147483648.0},
      {"-2147483648 - 1", subtract, values.integer(-2147483647 - 1), values.integer(1),
       kind::number, -2147483649.0},
      {"2147483647 - -1", subtract, values.integer(2147483647), values.integer(-1), kind::number,
       2147483648.0},
      {"5 - 7", subtract, values.integer(5), values.integer(7), kind::integer, -2},
      {"TRUE + TRUE", add, values.boolean(true), values.boolean(true), kind::integer, 2},
      {"empty + empty", add, values.ofKind(kind::empty), values.ofKind(kind::empty), kind::integer,
       0},
      {"missing * TRUE", multiply, values.ofKind(kind::missing), values.boolean(true),
       kind::integer, 0},
      {"2.5 + 1", add, values.number(2.5), values.integer(1), kind::number, 3.5},
      {"TRUE - 0.5", subtract, values.boolean(true), values.number(0.5), kind::number, 0.5},
      {"6 / 3", divide, values.integer(6), values.integer(3), kind::number, 2},
      {"1 / NaN", divide, values.integer(1), values.number(nan), kind::number, nan},
      {"TRUE / 4", divide, values.boolean(true), values.integer(4), kind::number, 0.25},
  };
  // The operator call and its check share one statement, so the scratch Value is read before the
  // next row overwrites it.
  for (const auto& c : cases) expectScalar(c.op(c.x, c.y), c.kind, c.number, c.what);
  // Leaving the integer range is a change of kind, not a failure, so the context has nothing
  // recorded.
  EXPECT_EQ(values.firstError(), kNoError);
}

// Empty, FALSE and -0.0 are zero divisors just like 0, and 0 / 0 gives #DIV/0! instead of the NaN
// that plain floating-point division would produce.
TEST_F(RuntimeOperatorsTest, QuotientsByZeroGiveDivisionErrors) {
  const struct {
    const char* what;
    // The lambdas return std::cref because a lambda without a written return type would return a
    // copy of the Value, and the std::function would then hand out a reference to a temporary that
    // is already gone. The wrapper converts to a reference to the original result.
    std::function<const Value&()> divide;
  } cases[] = {
      {"5 / 0", [&] { return std::cref(divide(values.integer(5), values.integer(0))); }},
      {"0 / 0", [&] { return std::cref(divide(values.integer(0), values.number(0))); }},
      {"1 / empty",
       [&] { return std::cref(divide(values.integer(1), values.ofKind(kind::empty))); }},
      {"1 / FALSE", [&] { return std::cref(divide(values.integer(1), values.boolean(false))); }},
      {"c 1 / 0", [&] { return std::cref(divide(1.0, values.integer(0))); }},
      {"3 / c 0", [&] { return std::cref(divide(values.integer(3), 0.0)); }},
      {"c 0 / -0", [&] { return std::cref(divide(0.0, values.number(-0.0))); }},
      // A zero divisor is refused before the dividend's kind is looked at.
      {"date / 0",
       [&] { return std::cref(divide(values.ofKind(kind::feelDate), values.integer(0))); }},
  };
  for (const auto& c : cases) expectError(c.divide(), errorvalue::div0, c.what);
  EXPECT_EQ(values.firstError(), kNoError);
}

// When one operand is a plain double the result is a number, even if the other is an integer and
// the outcome is whole: 3 * 2.0 gives the number 6, where two integer Values would give an
// integer. Subtraction and division are tried with the constant on either side, since a swap of
// operands would show only there: 10 - 3 is 7 and 3 - 10 is -7.
TEST_F(RuntimeOperatorsTest, ConstantFormsAlwaysGiveNumbersInOperandOrder) {
  Value& three = values.integer(3);
  expectScalar(add(2.0, values.boolean(true)), kind::number, 3, "2 + TRUE");
  expectScalar(multiply(three, 2.0), kind::number, 6, "3 * 2");
  expectScalar(multiply(2147483647.0, values.integer(4)), kind::number, 8589934588.0,
               "big product");
  expectScalar(subtract(10.0, three), kind::number, 7, "10 - 3");
  expectScalar(subtract(three, 10.0), kind::number, -7, "3 - 10");
  expectScalar(divide(12.0, three), kind::number, 4, "12 / 3");
  expectScalar(divide(three, 12.0), kind::number, 0.25, "3 / 12");
  expectScalar(add(values.ofKind(kind::empty), 0.0), kind::number, 0, "empty + 0");
}

// An error operand becomes the result before the kinds are matched, so array * #NAME? gives #NAME?
// and not the #VALUE! an array gives otherwise. With two errors the left one wins.
TEST_F(RuntimeOperatorsTest, ErrorOperandsPassTheLeftOneFirst) {
  expectError(subtract(values.error(errorvalue::na), values.error(errorvalue::value)),
              errorvalue::na, "#N/A - #VALUE!");
  expectError(add(values.integer(1), values.error(errorvalue::ref)), errorvalue::ref, "1 + #REF!");
  // An error dividend also goes ahead of the zero test, unlike other dividends: #NUM! / 0 stays
  // #NUM!, while a date divided by 0 gives #DIV/0!.
  expectError(divide(values.error(errorvalue::num), values.integer(0)), errorvalue::num,
              "#NUM! / 0");
  expectError(multiply(values.ofKind(kind::array), values.error(errorvalue::name)),
              errorvalue::name, "array * #NAME?");
  expectError(multiply(values.text(L"x"), values.error(errorvalue::null)), errorvalue::null,
              "text * #NULL!");
  expectError(divide(1.0, values.error(errorvalue::spill)), errorvalue::spill, "c / #SPILL!");
  expectError(add(values.error(errorvalue::calc), 2.0), errorvalue::calc, "#CALC! + c");
  expectError(values.error(errorvalue::field).negate(), errorvalue::field, "-#FIELD!");
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(RuntimeOperatorsTest, KindsThatDoNotCombineGiveValueErrors) {
  Value& grid = values.make();
  // A real 2 x 2 array, so that the refusal below is due to its kind and not to missing elements.
  // If it could not be made, the test stops here, since the loop would be trying some other kind.
  ASSERT_TRUE(grid.makeArray(2, 2));
  for (Value* v : {&grid, &values.ofKind(kind::feelDate), &values.ofKind(kind::feelNull),
                   &values.ofKind(kind::feelRange), &values.ofKind(kind::valueVector),
                   &values.ofKind(kind::symbolicText)}) {
    // The plain operand is 2 and not 0, because a zero divisor would give #DIV/0! before the kind
    // of the dividend is considered.
    for (Binary op : kArithmetic) {
      expectError(op(*v, values.integer(2)), errorvalue::value, "kind op 2");
      expectError(op(values.integer(2), *v), errorvalue::value, "2 op kind");
      expectError(op(*v, *v), errorvalue::value, "kind op kind");
    }
    expectError(add(*v, 1.0), errorvalue::value, "kind + c");
    expectError(divide(1.0, *v), errorvalue::value, "c / kind");
    expectError(v->negate(), errorvalue::value, "-kind");
  }
  // Arrays are combined element by element by the evaluator, never here.
  EXPECT_EQ(grid.kind, kind::array);
  EXPECT_EQ(values.firstError(), kNoError);
}

// Without a workbook model and without a reference namer no text converts.
TEST_F(RuntimeOperatorsTest, TextsWithoutAConverterGiveValueErrors) {
  // The texts here look like numbers, so the #VALUE! is due to the absent converter and not to
  // their contents. The next test installs one, and "10%" + 1 then gives 1.1.
  for (Binary op : kArithmetic) {
    expectError(op(values.text(L"2"), values.integer(3)), errorvalue::value, "text op 3");
    expectError(op(values.integer(3), values.text(L"2")), errorvalue::value, "3 op text");
    expectError(op(values.text(L"2"), values.text(L"10%")), errorvalue::value, "text op text");
  }
  expectError(add(values.text(L"10%"), 1.0), errorvalue::value, "text + c");
  expectError(divide(1.0, values.text(L"4")), errorvalue::value, "c / text");
  expectError(values.text(L"4").negate(), errorvalue::value, "-text");
  EXPECT_EQ(values.firstError(), kNoError);
}

// The reference namer converts text operands: a trailing "%" divides by 100
// and a whole-number result is an integer.
TEST_F(RuntimeOperatorsTest, TextsConvertThroughTheReferenceNamer) {
  // The one difference from the test before: the context now owns a namer, and the same operators
  // reach it through their operands' context.
  values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  expectScalar(add(values.text(L"10%"), values.integer(1)), kind::number, 1.1, "\"10%\" + 1");
  // "200%" converts to 200 / 100 = 2, which is whole and so an integer, and the product with 3
  // stays an integer. "10%" above becomes 0.1 and makes its sum a number.
  expectScalar(multiply(values.text(L"200%"), values.integer(3)), kind::integer, 6, "\"200%\" * 3");
  // The kind follows the converted operands, not the result: 2.5 and 0.5 are numbers, so their
  // difference 2 is a number although it is whole.
  expectScalar(subtract(values.text(L"2.5"), values.text(L"0.5")), kind::number, 2, "text - text");
  expectScalar(add(values.text(L"12.5%"), 1.0), kind::number, 1.125, "text + c");
  // With a converter present, a text it cannot read still gives #VALUE!, and the context records
  // no error for it.
  expectError(add(values.text(L"abc"), values.integer(1)), errorvalue::value, "\"abc\" + 1");
  EXPECT_EQ(values.firstError(), kNoError);
}

// Booleans, empty and missing are raised to integer as in the binary operators, while a number
// stays a number. Negating a zero gives -0.0 even for the integer kind, whose value is held in a
// floating-point field.
TEST_F(RuntimeOperatorsTest, NegationFlipsTheSignAndRaisesToInteger) {
  const struct {
    const char* what;
    Value& x;
    ValueKind kind;
    double number;
  } cases[] = {
      {"-0", values.integer(0), kind::integer, -0.0},
      {"-TRUE", values.boolean(true), kind::integer, -1},
      {"-empty", values.ofKind(kind::empty), kind::integer, -0.0},
      {"-missing", values.ofKind(kind::missing), kind::integer, -0.0},
      {"-2.5", values.number(2.5), kind::number, -2.5},
      {"--3", values.integer(-3), kind::integer, 3},
  };
  for (const auto& c : cases) {
    const Value& result = c.x.negate();
    expectScalar(result, c.kind, c.number, c.what);
    // expectScalar cannot tell -0.0 from 0.0, so the sign bit is compared on its own. Without this
    // the three zero rows would pass with either sign.
    EXPECT_EQ(std::signbit(result.number), std::signbit(c.number)) << c.what;
  }
}

// The scratch Value can be operand and destination in the same call, so an operator has to read
// what it needs from its operands before it writes the result. The steps build on each other:
// reordering them changes the numbers expected further down.
TEST_F(RuntimeOperatorsTest, ResultsLiveInTheScratchValueAndMayBeChained) {
  Value& two = values.integer(2);
  const Value& sum = add(add(two, values.integer(3)), values.integer(4));  // (2 + 3) + 4
  expectScalar(sum, kind::integer, 9, "chained sum");
  // From here on sum refers to 15 as well, because both references name the scratch Value. That is
  // why the sum was checked first.
  const Value& product = multiply(values.integer(5), add(two, values.integer(1)));  // 5 * (2 + 1)
  expectScalar(product, kind::integer, 15, "right operand in the scratch Value");
  // Uses the 15 left by the product: 15 / 2 = 7.5, which the negation after it turns into -7.5.
  expectScalar(divide(values.scratch, 2.0), kind::number, 7.5, "scratch / c");
  expectScalar(values.scratch.negate(), kind::number, -7.5, "-scratch");
  // The scratch Value keeps the text buffer it may hold no longer.
  values.scratch.setString(L"old");
  expectScalar(add(two, two), kind::integer, 4, "after a text");
  EXPECT_TRUE(values.scratch.text.empty());
}

// A default-made Value has no context and so no scratch Value to lead to. The result then lives in
// one belonging to the thread, whose context is null. expectScalar does not fit here, as it
// compares with the fixture's scratch Value.
TEST_F(RuntimeOperatorsTest, OperandsWithoutAContextUseTheThreadsOwnScratchValue) {
  Value a, b;
  a.setInteger(20);
  b.setInteger(22);
  const Value& sum = add(a, b);
  EXPECT_EQ(sum.kind, kind::integer);
  EXPECT_EQ(sum.number, 42);
  EXPECT_EQ(sum.context, nullptr);
  Value bad;
  bad.setKind(kind::gradient);  // no context, so no scratch for its kernel
  EXPECT_TRUE(add(bad, a).containsError(errorvalue::value));
}

// Every call reaches the kernel entry, which records why it cannot build a
// result (error 33 for a trial vector without elements), and the result is
// #VALUE!, never a number.
TEST_F(RuntimeOperatorsTest, PayloadKindsReachTheirKernelsThroughTheEntryPoints) {
  const struct {
    const char* what;
    // The lambdas spell out their reference return type for the same reason the quotient table
    // uses std::cref: a deduced type would copy the result.
    std::function<const Value&(const Value&)> apply;
  } forms[] = {
      {"p + p", [](const Value& p) -> const Value& { return add(p, p); }},
      {"2 * p", [&](const Value& p) -> const Value& { return multiply(values.integer(2), p); }},
      {"p - 2", [&](const Value& p) -> const Value& { return subtract(p, values.integer(2)); }},
      {"c - p", [](const Value& p) -> const Value& { return subtract(1.0, p); }},
      {"p / c", [](const Value& p) -> const Value& { return divide(p, 4.0); }},
      {"-p", [](const Value& p) -> const Value& { return p.negate(); }},
      {"p / 3", [&](const Value& p) -> const Value& { return divide(p, values.number(3)); }},
  };
  for (const auto& form : forms) {
    // An error left by the form before would satisfy the last check even if this form recorded
    // nothing.
    values.context.clearError(-1);
    // A marker: an operator that gave up without writing a result would leave the number 123
    // behind, and expectError would catch it.
    values.scratch.setNumber(123);
    const Value& result = form.apply(values.ofKind(kind::trialVector));
    expectError(result, errorvalue::value, form.what);
    EXPECT_EQ(values.firstError(), kErrorInvalidOperation) << form.what;
  }
  // The node kinds take their results from node buffers, which this
  // context does not have.
  for (ValueKind k : {kind::linearityNode, kind::graphNode}) {
    for (const auto& form : forms) {
      values.context.clearError(-1);
      values.scratch.setNumber(123);
      expectError(form.apply(values.ofKind(k)), errorvalue::value, form.what);
      // The recorded code differs from the trial vector's, which shows that these kinds fail for
      // want of a buffer and not over their missing elements.
      EXPECT_EQ(values.firstError(), kErrorNotEnoughMemory) << form.what << " kind " << k;
    }
  }
}

// Intervals have their kernels: every operator form gives the outward
// rounded interval.
TEST_F(RuntimeOperatorsTest, IntervalsGoThroughTheirKernels) {
  Value& p = values.ofKind(kind::interval);
  // The cast is unchecked and relies on a Value of kind interval carrying an Interval payload. The
  // forms below share this one operand [1, 2], so none of them may change it.
  static_cast<Interval&>(*p.payload).assign(Interval{1, 2});
  const struct {
    const char* what;
    std::function<const Value&()> apply;
    // The expected bounds are exactly representable, so outward rounding leaves them alone and
    // they can be compared for equality. Subtracting from a constant or negating swaps the ends: 1
    // - [1, 2] is [1 - 2, 1 - 1] = [-1, 0].
    double lo, hi;
  } forms[] = {
      {"p + p", [&]() -> const Value& { return add(p, p); }, 2, 4},
      {"2 * p", [&]() -> const Value& { return multiply(values.integer(2), p); }, 2, 4},
      {"p - 2", [&]() -> const Value& { return subtract(p, values.integer(2)); }, -1, 0},
      {"c - p", [&]() -> const Value& { return subtract(1.0, p); }, -1, 0},
      {"p / c", [&]() -> const Value& { return divide(p, 4.0); }, 0.25, 0.5},
      {"-p", [&]() -> const Value& { return p.negate(); }, -2, -1},
      {"p * p", [&]() -> const Value& { return multiply(p, p); }, 1, 4},
  };
  for (const auto& form : forms) {
    values.context.clearError(-1);
    const Value& result = form.apply();
    // Must stop the test on a mismatch, because the cast below would otherwise treat another
    // payload, or none, as an Interval.
    ASSERT_EQ(result.kind, kind::interval) << form.what;
    const auto& r = static_cast<const Interval&>(*result.payload);
    EXPECT_EQ(r.lo, form.lo) << form.what;
    EXPECT_EQ(r.hi, form.hi) << form.what;
    EXPECT_EQ(values.firstError(), kNoError) << form.what;
  }
  const Value& third = divide(p, values.number(3));
  const auto& q = static_cast<const Interval&>(*third.payload);
  // Thirds have no exact double. The nearest double to 1/3 lies below it and can serve as the
  // lower bound as it is. The nearest to 2/3 lies below as well, so the upper bound has to be a
  // larger double, hence the strict comparison.
  EXPECT_EQ(q.lo, 1.0 / 3);
  EXPECT_GT(q.hi, 2.0 / 3);
}

TEST_F(RuntimeOperatorsTest, PayloadQuotientsTestTheirDivisorsFirst) {
  // A constant divisor 0 needs no kernel.
  values.context.clearError(-1);
  expectError(divide(values.ofKind(kind::gradient), values.integer(0)), errorvalue::div0, "p / 0");
  expectError(divide(values.ofKind(kind::interval), 0.0), errorvalue::div0, "p / c 0");
  EXPECT_EQ(values.firstError(), kNoError);
  // A divisor whose value or interval must be read: never the value the
  // scratch Value held before.
  for (ValueKind k : {kind::interval, kind::intervalGraphNode, kind::affineForm}) {
    values.context.clearError(-1);
    values.scratch.setNumber(123);
    const Value& result = divide(values.number(1), values.ofKind(k));
    EXPECT_EQ(result.kind, kind::error) << k;
    // Set again because the first quotient has just left an error there, which would let the
    // second check pass even if nothing were written.
    values.scratch.setNumber(123);
    EXPECT_EQ(divide(1.0, values.ofKind(k)).kind, kind::error) << k;
    // Covers the two quotients together: it does not show which of them recorded the error.
    EXPECT_NE(values.firstError(), kNoError) << k;
  }
  // Pairs of different payload kinds without a kernel of their own.
  values.context.clearError(-1);
  expectError(add(values.ofKind(kind::gradient), values.ofKind(kind::hessian)), errorvalue::value,
              "gradient + Hessian");
  expectError(add(values.ofKind(kind::interval), values.ofKind(kind::intervalHessian)),
              errorvalue::value, "interval + interval Hessian");
  // No recorded error means that no kernel was entered for these two pairs. The mixed pair below
  // gives the same #VALUE!, and only the recorded code sets it apart.
  EXPECT_EQ(values.firstError(), kNoError);
  // The mixed pairs with kernels of their own reach them (which refuse
  // payloads without elements).
  expectError(subtract(values.ofKind(kind::trialVector), values.ofKind(kind::dimArray)),
              errorvalue::value, "vector - array");
  EXPECT_EQ(values.firstError(), kErrorInvalidOperation);
}

TEST_F(RuntimeOperatorsTest, AnalysisKindsGoToTheAnalysisLayer) {
  // Degree maps, dimension lists and dependency sets combine into their
  // own kinds.
  for (ValueKind k : {kind::dimensionList, kind::degreeMap}) {
    for (Binary op : kArithmetic) {
      values.context.clearError(-1);
      // The analysis kind stands on the right, so for divide it is the divisor, and the result
      // still has that kind instead of a division error.
      EXPECT_EQ(op(values.integer(2), values.ofKind(k)).kind, k);
      EXPECT_EQ(values.firstError(), kNoError) << k;
    }
  }
  for (Binary op : kArithmetic) {
    values.context.clearError(-1);
    EXPECT_EQ(op(values.integer(2), values.ofKind(kind::dependencySet)).kind, kind::dependencySet);
    EXPECT_EQ(values.firstError(), kNoError);
  }
  // A dimension list (or error) as the only operand of a constant form is
  // the result itself.
  values.context.clearError(-1);
  EXPECT_EQ(add(values.ofKind(kind::dimensionList), 2.0).kind, kind::dimensionList);
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(RuntimeOperatorsTest, DegreeMapsCountOperationsInDegreeMode) {
  Value& degrees = values.ofKind(kind::degreeMap);
  // Operations are counted while the evaluation mode is the degree map kind. The five calls below
  // add one each, whichever side the degree map is on, with negation and division by the constant
  // 0 included.
  values.context.evalMode = kind::degreeMap;
  values.context.operationCount = 0;
  divide(degrees, values.integer(3));  // only the dividend a degree map: the dividend
  add(degrees, 2.0);
  subtract(5.0, degrees);
  divide(degrees, 0.0);
  degrees.negate();
  EXPECT_EQ(values.context.operationCount, 5);
  EXPECT_EQ(values.firstError(), kNoError);
  // In another mode the same sum leaves the count at 5.
  values.context.evalMode = kind::empty;
  add(degrees, 2.0);
  EXPECT_EQ(values.context.operationCount, 5);
  // A product with 0 asks the cancellation gate, open here (no formula
  // entry, no dimension in use): the degrees are cancelled, diagnostic 14.
  const std::int32_t before = values.context.diagnostics->entries[3].count;
  EXPECT_EQ(multiply(0.0, degrees).kind, kind::degreeMap);
  EXPECT_EQ(values.context.diagnostics->entries[3].count, before + 1);
  EXPECT_EQ(values.firstError(), kNoError);
}
