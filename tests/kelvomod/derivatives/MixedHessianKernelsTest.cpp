/*
 * Tests payloads that carry a value, two gradients and the block of second derivatives between two
 * groups of variables, first at points and then over intervals. Whole formulas run through
 * AnalysisModeEvaluation and are compared with reference derivatives, which the interval results
 * must enclose. Single kernels run on operands seeded by MixedKernelContext, which owns the values
 * and lends the context its scratch payloads; kernels report refusals through that context. One
 * long chain is repeated with different worker limits and must give identical bits.
 */
#include "kelvomod/derivatives/MixedHessianKernels.h"

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/IntervalMixedHessianKernels.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/interval/IntervalKernels.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>
#include <vector>

namespace kelvo {
namespace {

// The settings of mode k over named variables with ranges, and the two
// groups when given.
AnalysisModeSettings mixedSettings(ValueKind k, std::vector<DecisionVariableSetting> variables) {
  // The group fields keep their defaults here. A formula over x, y and z then gets a block over
  // all three variables, with a count of 3.
  AnalysisModeSettings s;
  s.mode = k;
  s.variables = std::move(variables);
  return s;
}

// Takes the settings by value, so it can wrap a call to mixedSettings directly. The starts count
// from 1 and both groups share the length: (1, 3, 1) over x, y, z pairs {x} with {z}.
AnalysisModeSettings withGroups(AnalysisModeSettings s, std::int32_t b1, std::int32_t b2,
                                std::int32_t length) {
  s.blocksGiven = true;
  s.firstGroupStart = b1;
  s.secondGroupStart = b2;
  s.groupLength = length;
  return s;
}

// The reference points into the payload held by the evaluation, so callers keep e in a named
// variable for as long as they read the result.
const MixedHessianValue &mixedResult(const AnalysisModeEvaluation &e) {
  const Value &v = e.evaluation().value();
  EXPECT_EQ(v.kind, kind::mixedHessian);
  return static_cast<const MixedHessianValue &>(*v.payload);
}

// The tolerance scales with the expected number: 1e-10 on the entry -0.0277 allows an error of
// about 2.8e-12. An expected value of 0 would demand exact equality.
void expectRelative(double actual, double expected, double tolerance) {
  EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << "expected " << expected;
}

// f(x, y, z) at (0.7, 1.3, 0.4): value and Hessian from mpmath's diff at
// 40 digits.
constexpr const wchar_t *kMixedFormula =
    L"=EXP(x*y)/(1+z^2)+LN(x+z)*SIN(y)+SQRT(x*y*z)+ATAN(x-z)*COS(y)^2";
constexpr double kMixedValue = 2.8576737580286061409;
// Rows and columns follow x, y, z from index 0, while mixedAt counts from 1, hence the r - 1 and i
// - 1 in the tests.
constexpr double kMixedHessian[3][3] = {
    {2.4791172602674434172, 4.026557651619195101, -2.1416172576826810735},
    {4.026557651619195101, 1.3678181683366860505, -0.027726084128154265499},
    {-2.1416172576826810735, -0.027726084128154265499, -3.4304234926970773374}};

// Equal bounds make each variable a point.
std::vector<DecisionVariableSetting> mixedPoint() {
  return {{L"x", 0.7, 0.7}, {L"y", 1.3, 1.3}, {L"z", 0.4, 0.4}};
}

TEST(MixedHessianKernels, TheWholeBlockIsTheHessianAndAgreesWithMpmath) {
  const AnalysisModeEvaluation e(kMixedFormula, mixedSettings(kind::mixedHessian, mixedPoint()));
  const MixedHessianValue &m = mixedResult(e);
  ASSERT_EQ(m.count, 3);
  expectRelative(m.value, kMixedValue, 1e-14);
  for (std::int32_t r = 1; r <= 3; ++r) {
    // Both groups cover the same variables here, so the two gradients must be equal exactly and
    // not just within a tolerance.
    EXPECT_EQ(m.g[static_cast<std::size_t>(r)], m.h[static_cast<std::size_t>(r)]);
    for (std::int32_t i = 1; i <= 3; ++i)
      expectRelative(m.mixedAt(r, i), kMixedHessian[r - 1][i - 1], 1e-10);
  }
}

TEST(MixedHessianKernels, TwoGroupsGiveTheOffDiagonalBlock) {
  // Groups {x} and {z}, then {y} and {z}: the single mixed derivative.
  const struct {
    std::int32_t b1, b2;
    double second;
  } cases[] = {
      {1, 3, kMixedHessian[0][2]}, {2, 3, kMixedHessian[1][2]}, {1, 2, kMixedHessian[0][1]}};
  for (const auto &c : cases) {
    const AnalysisModeEvaluation e(
        kMixedFormula, withGroups(mixedSettings(kind::mixedHessian, mixedPoint()), c.b1, c.b2, 1));
    const MixedHessianValue &m = mixedResult(e);
    // The block has the size of a group, not of the variable list: three variables with groups of
    // length 1 leave a single entry.
    ASSERT_EQ(m.count, 1);
    expectRelative(m.mixedAt(1, 1), c.second, 1e-10);
  }
}

TEST(MixedHessianKernels, PowerOfTwoVariablesInClosedForm) {
  // x^y at (2, 3): d/dx = y x^(y-1), d/dy = x^y ln x, d2/dx2 = y (y-1) x^(y-2),
  // d2/dxdy = x^(y-1) (1 + y ln x), d2/dy2 = x^y ln^2 x.
  const double l2 = std::log(2.0);
  const AnalysisModeEvaluation e(L"=POWER(x,y)",
                                 mixedSettings(kind::mixedHessian, {{L"x", 2, 2}, {L"y", 3, 3}}));
  const MixedHessianValue &m = mixedResult(e);
  // At (2, 3) the value is 2^3 = 8, d/dx is 3 * 2^2 = 12 and d2/dx2 is 3 * 2 * 2 = 12.
  EXPECT_EQ(m.value, 8);
  expectRelative(m.g[1], 12, 1e-15);
  expectRelative(m.g[2], 8 * l2, 1e-15);
  expectRelative(m.mixedAt(1, 1), 12, 1e-14);
  expectRelative(m.mixedAt(1, 2), 4 * (1 + 3 * l2), 1e-14);
  // The block is stored in full, so the entry below the diagonal is checked separately from its
  // mirror image.
  expectRelative(m.mixedAt(2, 1), 4 * (1 + 3 * l2), 1e-14);
  expectRelative(m.mixedAt(2, 2), 8 * l2 * l2, 1e-14);
}

TEST(MixedHessianKernels, GroupsOutsideTheVariablesLeavePlainNumbers) {
  // Each triple is the first start, the second start and the length. Start 5 lies past the two
  // variables, and lengths 0 and -3 describe no group; x*y is then evaluated without derivatives
  // as 2 * 3 = 6.
  for (const auto &groups : {std::vector<std::int32_t>{5, 5, 1}, {1, 1, 0}, {1, 1, -3}}) {
    const AnalysisModeEvaluation e(
        L"=x*y", withGroups(mixedSettings(kind::mixedHessian, {{L"x", 2, 2}, {L"y", 3, 3}}),
                            groups[0], groups[1], groups[2]));
    EXPECT_EQ(e.evaluation().value().kind, kind::number);
    EXPECT_EQ(e.evaluation().value().number, 6);
  }
}

// A context whose kind-9 or kind-13 scratch exists (sized by the kernels).
struct MixedKernelContext {
  MixedKernelContext() {
    context.scratchMixedHessian = &scratch;
    context.scratchIntervalMixedHessian = &intervalScratch;
  }
  ~MixedKernelContext() {
    // Members are destroyed in reverse order, so both scratches are gone before the context is.
    // Clearing the pointers first leaves its destructor nothing stale to follow.
    context.scratchMixedHessian = context.scratchIntervalMixedHessian = nullptr;
  }
  // Variable p of n at the value u, seeded in both groups.
  Value &variable(std::int32_t n, std::int32_t p, double u) {
    Value &v = values.emplace_back(&context);
    EXPECT_TRUE(v.setKindSized(kind::mixedHessian, n));
    // Variable 1 of 2 starts with g[1] = h[1] = 1 and g[2] = 0, the numbers the test of refused
    // arguments reads back.
    static_cast<MixedHessianValue &>(*v.payload).seedVariable(p, 0, u);
    return v;
  }
  Value &intervalVariable(std::int32_t n, std::int32_t p, Interval u) {
    Value &v = values.emplace_back(&context);
    EXPECT_TRUE(v.setKindSized(kind::intervalMixedHessian, n));
    static_cast<IntervalMixedHessianValue &>(*v.payload).seedVariable(p, 0, u);
    return v;
  }
  // An empty value for a kernel's result, bound to the same context as the operands.
  Value &make() { return values.emplace_back(&context); }

  // Declared first, so it outlives the values that refer to it.
  Context context;
  MixedHessianValue scratch;
  IntervalMixedHessianValue intervalScratch;
  // A deque keeps references to its elements valid as more are appended; the tests hold several at
  // once.
  std::deque<Value> values;
};

TEST(MixedHessianKernels, RefusedArgumentsGiveTheArgumentUnchanged) {
  MixedKernelContext c;
  Value &x = c.variable(2, 1, 0);
  Value &r = c.make();
  // Zero is refused although its root exists, because the derivative 1 / (2 * sqrt(0)) does not.
  // The kernel still returns true, and the error shows only in the context.
  ASSERT_TRUE(payloadFunction(ElementaryFunction::sqrt, x, r));
  EXPECT_EQ(c.context.errorCode, kErrorInfeasibleArgument);
  const auto &m = static_cast<const MixedHessianValue &>(*r.payload);
  EXPECT_EQ(m.value, 0);
  EXPECT_EQ(m.g[1], 1);
  EXPECT_EQ(m.h[1], 1);

  // A fresh context, so that the error code left by the square root cannot be mistaken for the
  // quotient's.
  MixedKernelContext d;
  Value &a = d.variable(2, 1, 5);
  Value &b = d.variable(2, 2, 0);
  Value &q = d.make();
  ASSERT_TRUE(payloadArithmetic(KernelOperation::quotient, a, b, q));
  EXPECT_EQ(d.context.errorCode, kErrorDivisionByZero);
  // The left operand comes back whole: the value 5 with its own seed (1, 0), untouched by the
  // divisor.
  const auto &p = static_cast<const MixedHessianValue &>(*q.payload);
  EXPECT_EQ(p.value, 5);
  EXPECT_EQ(p.g[1], 1);
  EXPECT_EQ(p.g[2], 0);
}

TEST(MixedHessianKernels, NoVariablesComputeOnlyTheValue) {
  MixedKernelContext c;
  // With n = 0 there is no derivative slot for variable 1 to seed, so the payload holds 1.5 and
  // nothing else.
  Value &x = c.variable(0, 1, 1.5);
  Value &r = c.make();
  ASSERT_TRUE(payloadFunction(ElementaryFunction::exp, x, r));
  EXPECT_EQ(static_cast<const MixedHessianValue &>(*r.payload).value, std::exp(1.5));
  Value &ix = c.intervalVariable(0, 1, Interval(1, 2));
  Value &ir = c.make();
  ASSERT_TRUE(payloadFunction(ElementaryFunction::exp, ix, ir));
  // The enclosure of EXP over [1, 2] runs from about 2.72 to 7.39 and so holds exp(1.5), about
  // 4.48.
  EXPECT_TRUE(Interval::contains(static_cast<const IntervalMixedHessianValue &>(*ir.payload).value,
                                 std::exp(1.5)));
  EXPECT_EQ(c.context.errorCount, 0);
}

TEST(MixedHessianStorage, ArraysOnlyGrowAndASizeBeyondMemoryIsError2) {
  Context context;
  MixedHessianValue m;
  ASSERT_TRUE(m.resize(5, &context));
  const double *block = m.mixed.data();
  // Shrinking changes the count but not the storage, so the address taken above must still be the
  // same.
  ASSERT_TRUE(m.resize(3, &context));
  EXPECT_EQ(m.count, 3);
  EXPECT_EQ(m.mixed.data(), block);
  ASSERT_TRUE(m.resize(6, &context));
  EXPECT_EQ(m.count, 6);
  EXPECT_EQ(context.errorCount, 0);
  // (n + 1)² entries in 64 bits: far beyond memory, refused without a
  // crash; the payload is then not usable.
  EXPECT_FALSE(m.resize(2147483647, &context));
  EXPECT_EQ(context.errorCode, kErrorNotEnoughMemory);
  // A count of 0 after the failure means that loops running from 1 to count touch no entry.
  EXPECT_EQ(m.count, 0);
  IntervalMixedHessianValue im;
  EXPECT_FALSE(im.resize(2147483647, &context));
  EXPECT_EQ(im.count, 0);
}

// Products, quotients, EXP, LN and SIN over 200 variables, with the given
// number of workers; the last result's payload.
template <class Payload>
std::vector<double> chainOverManyVariables(ValueKind k, std::size_t workers) {
  // The limit holds until this object leaves scope, so it covers every kernel call below. It is an
  // upper bound on the workers, not a promise that all of them run.
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, workers);
  MixedKernelContext c;
  constexpr std::int32_t n = 200;
  std::vector<Value *> vars;
  // Puts the six seeds at positions 31, 62, up to 186 of the 200, with values from 1.1 to 1.6; the
  // interval version makes each one 0.01 wide.
  for (std::int32_t p = 1; p <= 6; ++p) {
    const double u = 1 + 0.1 * p;
    vars.push_back(k == kind::mixedHessian ? &c.variable(n, p * 31, u)
                                           : &c.intervalVariable(n, p * 31, Interval(u, u + 0.01)));
  }
  // Each step replaces acc by (f(acc * v[s]) / v[s-1])^2, with f = EXP for odd s and SIN for even
  // s. The first step gives (exp(1.1 * 1.2) / 1.1)^2, about 11.6.
  Value *acc = vars[0];
  for (std::size_t s = 1; s < vars.size(); ++s) {
    Value &t = c.make();
    Value &u = c.make();
    Value &w = c.make();
    EXPECT_TRUE(payloadArithmetic(KernelOperation::product, *acc, *vars[s], t));
    EXPECT_TRUE(payloadFunction(s % 2 ? ElementaryFunction::exp : ElementaryFunction::sin, t, u));
    EXPECT_TRUE(payloadArithmetic(KernelOperation::quotient, u, *vars[s - 1], w));
    Value &l = c.make();
    EXPECT_TRUE(payloadFunction(ElementaryFunction::square, w, l));
    acc = &l;
  }
  const auto &m = static_cast<const Payload &>(*acc->payload);
  std::vector<double> out;
  // Flattens either payload to doubles: a point entry adds one number, an interval entry its two
  // ends.
  const auto put = [&out](const auto &e) {
    if constexpr (std::is_same_v<std::decay_t<decltype(e)>, double>) {
      out.push_back(e);
    } else {
      out.push_back(e.lo);
      out.push_back(e.hi);
    }
  };
  put(m.value);
  // The fixed order lets two runs be compared position by position. With 200 variables that makes
  // 1 + 200 * 202 = 40401 numbers, and twice as many for intervals.
  for (std::int32_t r = 1; r <= m.count; ++r) {
    put(m.g[static_cast<std::size_t>(r)]);
    put(m.h[static_cast<std::size_t>(r)]);
    for (std::int32_t i = 1; i <= m.count; ++i) put(m.mixedAt(r, i));
  }
  return out;
}

TEST(MixedHessianKernels, OneAndEightWorkersGiveTheSameBits) {
  const auto one = chainOverManyVariables<MixedHessianValue>(kind::mixedHessian, 1);
  const auto eight = chainOverManyVariables<MixedHessianValue>(kind::mixedHessian, 8);
  ASSERT_EQ(one.size(), eight.size());
  // Compares bytes because == would take 0 and -0 as equal and would reject two identical NaNs. No
  // tolerance is given: how the work is divided must not change a single rounding.
  for (std::size_t i = 0; i < one.size(); ++i)
    ASSERT_EQ(std::memcmp(&one[i], &eight[i], sizeof(double)), 0) << i;
  const auto ione =
      chainOverManyVariables<IntervalMixedHessianValue>(kind::intervalMixedHessian, 1);
  const auto ieight =
      chainOverManyVariables<IntervalMixedHessianValue>(kind::intervalMixedHessian, 8);
  ASSERT_EQ(ione.size(), ieight.size());
  for (std::size_t i = 0; i < ione.size(); ++i)
    ASSERT_EQ(std::memcmp(&ione[i], &ieight[i], sizeof(double)), 0) << i;
}

// --- Kind 13
// ------------------------------------------------------------------

const IntervalMixedHessianValue &intervalMixedResult(const AnalysisModeEvaluation &e) {
  const Value &v = e.evaluation().value();
  EXPECT_EQ(v.kind, kind::intervalMixedHessian);
  return static_cast<const IntervalMixedHessianValue &>(*v.payload);
}

TEST(IntervalMixedHessianKernels, EnclosesThePointDerivativesOverTheBox) {
  // The point Hessian at (0.7, 1.3, 0.4) lies in the enclosure over a box
  // around it, and so does the value.
  std::vector<DecisionVariableSetting> box = {
      {L"x", 0.69, 0.71}, {L"y", 1.29, 1.31}, {L"z", 0.39, 0.41}};
  const AnalysisModeEvaluation e(kMixedFormula, mixedSettings(kind::intervalMixedHessian, box));
  const IntervalMixedHessianValue &m = intervalMixedResult(e);
  ASSERT_EQ(m.count, 3);
  // Containment is all that is asked here, so an enclosure that is too wide passes as well; these
  // checks say nothing about tightness.
  EXPECT_TRUE(Interval::contains(m.value, kMixedValue));
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t i = 1; i <= 3; ++i)
      EXPECT_TRUE(Interval::contains(m.mixedAt(r, i), kMixedHessian[r - 1][i - 1]))
          << r << "," << i << ": [" << m.mixedAt(r, i).lo << ", " << m.mixedAt(r, i).hi << "]";
}

TEST(IntervalMixedHessianKernels, DomainFailuresGiveTheNaNConstant) {
  // The whole range lies below zero, so no part of it has a real square root and narrowing cannot
  // help.
  const AnalysisModeEvaluation e(L"=POWER(x,0.5)",
                                 mixedSettings(kind::intervalMixedHessian, {{L"x", -2, -1}}));
  EXPECT_EQ(e.evaluation().error(), kErrorInfeasibleArgument);
  EXPECT_EQ(e.evaluation().errorDetail(), L"IPOW");
}

TEST(IntervalMixedHessianKernels, SqrtNarrowsItsOperand) {
  MixedKernelContext c;
  Value &x = c.intervalVariable(1, 1, Interval(-1, 4));
  Value &r = c.make();
  ASSERT_TRUE(payloadFunction(ElementaryFunction::sqrt, x, r));
  // The kernel writes to its operand: x itself goes from [-1, 4] to [0, 4]. A caller that needs
  // the original range has to copy it first.
  const auto &operand = static_cast<const IntervalMixedHessianValue &>(*x.payload);
  EXPECT_EQ(operand.value.lo, 0);
  EXPECT_EQ(operand.value.hi, 4);
  const auto &m = static_cast<const IntervalMixedHessianValue &>(*r.payload);
  EXPECT_EQ(m.value.lo, 0);
  EXPECT_GE(m.value.hi, 2);
  // The upper bound may be rounded outward from 2. Doubles just above 2 are about 4.4e-16 apart,
  // so this allows two steps.
  EXPECT_LE(m.value.hi, 2 + 1e-15);
  EXPECT_EQ(c.context.errorCount, 0);
}

TEST(IntervalMixedHessianKernels, PowerOfTwoPayloadsRefusesABaseAtOrBelowZero) {
  // POWER(X, Y) with U = [-2, 0] fails its test (U.hi <= 0); POWER(X, I)
  // with the same U does not (U.hi < 0 is false).
  MixedKernelContext c;
  Value &x = c.intervalVariable(1, 1, Interval(-2, 0));
  Value &y = c.intervalVariable(1, 1, Interval(2, 2));
  Value &r = c.make();
  ASSERT_TRUE(payloadPower(x, y, r));
  EXPECT_EQ(c.context.errorCode, kErrorInfeasibleArgument);
  // The refused interval power leaves NaN, unlike the point kernels above, which hand back the
  // argument.
  EXPECT_TRUE(std::isnan(static_cast<const IntervalMixedHessianValue &>(*r.payload).value.lo));

  MixedKernelContext d;
  Value &u = d.intervalVariable(1, 1, Interval(-2, 0));
  Value &i = d.make();
  // The exponent is now a bare interval without derivative parts, which is why the call below is
  // mixedPayloadPower and not payloadPower.
  ASSERT_TRUE(storeInterval(Interval(2, 2), i));
  Value &s = d.make();
  ASSERT_TRUE(mixedPayloadPower(u, i, s));
  EXPECT_EQ(d.context.errorCount, 0);
}

TEST(IntervalMixedHessianKernels, IntervalOperandsCombineWithThePayload) {
  // (I - X) flips the derivative enclosures; X / I divides them.
  MixedKernelContext c;
  Value &x = c.intervalVariable(1, 1, Interval(1, 2));
  Value &i = c.make();
  ASSERT_TRUE(storeInterval(Interval(2, 4), i));
  Value &d = c.make();
  ASSERT_TRUE(mixedPayloadArithmetic(KernelOperation::difference, i, x, d));
  const auto &m = static_cast<const IntervalMixedHessianValue &>(*d.payload);
  // [2, 4] - [1, 2] is [2 - 2, 4 - 1] = [0, 3], and the seed derivative 1 becomes -1.
  EXPECT_EQ(m.value.lo, 0);
  EXPECT_EQ(m.value.hi, 3);
  EXPECT_EQ(m.g[1].lo, -1);
  EXPECT_EQ(m.g[1].hi, -1);
  Value &q = c.make();
  ASSERT_TRUE(mixedPayloadArithmetic(KernelOperation::quotient, x, i, q));
  const auto &p = static_cast<const IntervalMixedHessianValue &>(*q.payload);
  // The derivative is the seed 1 divided by [2, 4], so [1/4, 1/2]. Both ends are exact in binary,
  // which permits plain equality.
  EXPECT_EQ(p.g[1].lo, 0.25);
  EXPECT_EQ(p.g[1].hi, 0.5);
}

}  // namespace
}  // namespace kelvo
