/*
 * Checks the kernels that build interval adjoint nodes, where a node carries an enclosure of its
 * value and one partial interval per operand. Each test opens a NodeModeContext with the
 * variables' ranges, makes leaves over the same ranges and applies a kernel to them. The product
 * test also runs the backward sweep from the result, which turns the partials into a gradient.
 * Failures are read from the context, since the kernels return true for them as well.
 */
#include "kelvomod/derivatives/IntervalAdjointNodeKernels.h"

#include "kelvomod/derivatives/AdjointSweep.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "tests/support/NodeModeContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

using test::NodeModeContext;
using test::payloadOf;

const IntervalAdjointNodeValue& intervalAdjointOf(const Value& v) {
  return payloadOf<IntervalAdjointNodeValue>(v);
}

// The bounds must match exactly, so callers use it where rounding cannot move an end; the other
// tests allow a margin.
void expectInterval(const Interval& got, double lo, double hi, const char* what) {
  EXPECT_EQ(got.lo, lo) << what;
  EXPECT_EQ(got.hi, hi) << what;
}

// A context without a detail object reads as an empty text.
std::wstring detailOf(Context& c) { return c.errorDetail ? c.errorDetail->detail : L""; }

TEST(IntervalAdjointNodeKernels, ProductOfTwoLeavesAndItsSweep) {
  NodeModeContext m(kind::intervalAdjointNode, {{1, 2}, {3, 4}});
  Value x, y, r(&m.context());
  m.intervalAdjointLeaf(x, 1, 1, 2);
  m.intervalAdjointLeaf(y, 2, 3, 4);
  ASSERT_TRUE(intervalAdjointArithmetic(KernelOperation::product, x, y, r));
  expectInterval(intervalAdjointOf(r).value, 3, 8, "value");
  expectInterval(intervalAdjointOf(r).partials[0], 3, 4, "first");
  expectInterval(intervalAdjointOf(r).partials[1], 1, 2, "second");
  // With a single operation the gradient equals the node's own partials. It is indexed by variable
  // number, so x is at 1 and y at 2.
  const std::vector<Interval> g = intervalAdjointGradient(intervalAdjointOf(r), 2);
  expectInterval(g[1], 3, 4, "d/dx");
  expectInterval(g[2], 1, 2, "d/dy");
}

TEST(IntervalAdjointNodeKernels, SquareRootNearZeroHasALargeButFinitePartial) {
  NodeModeContext m(kind::intervalAdjointNode, {{0, 4}});
  Value x, r(&m.context());
  m.intervalAdjointLeaf(x, 1, 0, 4);
  ASSERT_TRUE(intervalAdjointFunction(ElementaryFunction::sqrt, x, r));
  expectInterval(intervalAdjointOf(r).value, 0, 2, "value");
  // 1 / (2 * 2.2204460492503e-16) = 2.2518e15, rounded outward.
  const Interval& p = intervalAdjointOf(r).partials[0];
  EXPECT_NEAR(p.hi, 2.2517998136852e15, 1e3);
  // The low end comes from x = 4, where 1 / (2 * 2) = 0.25, and may be rounded down a little.
  EXPECT_GT(p.lo, 0.24);
  EXPECT_LE(p.lo, 0.25);
  EXPECT_EQ(m.context().errorCount, 0);
}

// Domain failures: the error with its detail, the NaN value, partials
// [0, 0]; the node is taken and the result.
TEST(IntervalAdjointNodeKernels, DomainFailuresGiveTheNaNNode) {
  const struct {
    ElementaryFunction f;
    double lo, hi;
    const wchar_t* detail;
  } cases[] = {{ElementaryFunction::sqrt, -4, -1, L"ISQRT"},
               {ElementaryFunction::acos, 2, 3, L"IACOS"},
               {ElementaryFunction::asin, -3, -2, L"IASIN"},
               {ElementaryFunction::ln, -1, 0, L"ILN"}};
  for (const auto& c : cases) {
    // A new context for each row, so that the error code and detail can only come from this row's
    // call.
    NodeModeContext m(kind::intervalAdjointNode, {{c.lo, c.hi}});
    Value x, r(&m.context());
    m.intervalAdjointLeaf(x, 1, c.lo, c.hi);
    ASSERT_TRUE(intervalAdjointFunction(c.f, x, r));
    EXPECT_EQ(m.context().errorCode, kErrorInfeasibleArgument);
    EXPECT_EQ(detailOf(m.context()), c.detail);
    EXPECT_TRUE(std::isnan(intervalAdjointOf(r).value.lo));
    expectInterval(intervalAdjointOf(r).partials[0], 0, 0, "partial");
    EXPECT_EQ(intervalAdjointOf(r).own.code, kind::intervalAdjointNode);
  }
  // Ranges that only partly leave the domain pass.
  for (const auto& [f, lo, hi] : {std::tuple{ElementaryFunction::sqrt, -1.0, 4.0},
                                  {ElementaryFunction::acos, 0.5, 3.0},
                                  {ElementaryFunction::ln, -1.0, 2.0}}) {
    // Each range still overlaps the domain: ACOS over [0.5, 3], for instance, keeps [0.5, 1]. Such
    // a call must record nothing.
    NodeModeContext m(kind::intervalAdjointNode, {{lo, hi}});
    Value x, r(&m.context());
    m.intervalAdjointLeaf(x, 1, lo, hi);
    ASSERT_TRUE(intervalAdjointFunction(f, x, r));
    EXPECT_EQ(m.context().errorCount, 0) << lo << " " << hi;
  }
}

TEST(IntervalAdjointNodeKernels, IntegerPowers) {
  NodeModeContext m(kind::intervalAdjointNode, {{-1, 1}});
  Value x, r(&m.context());
  m.intervalAdjointLeaf(x, 1, -1, 1);
  ASSERT_TRUE(intervalAdjointPowerInteger(x, 2, r));
  const Interval& p = intervalAdjointOf(r).partials[0];
  // The derivative 2x over [-1, 1] is [-2, 2]. Rounding may push the ends outward but not inward,
  // and by no more than 1e-7.
  EXPECT_LE(p.lo, -2);
  EXPECT_NEAR(p.lo, -2, 1e-7);
  EXPECT_GE(p.hi, 2);
  EXPECT_NEAR(p.hi, 2, 1e-7);
  EXPECT_EQ(m.context().errorCount, 0);
  // [-1, 1] contains 0, so the reciprocal fails. This follows the count check above, which needs a
  // context without errors.
  ASSERT_TRUE(intervalAdjointPowerInteger(x, -1, r));
  EXPECT_EQ(m.context().errorCode, kErrorDivisionByZero);
  EXPECT_EQ(detailOf(m.context()), L"IPOW");
}

// MAX and MIN weigh each operand by whether it surely gives the result.
TEST(IntervalAdjointNodeKernels, ExtremesWeighTheOperands) {
  // When the ranges are disjoint, one operand surely wins and gets weight 1, the other 0: MAX over
  // [0, 1] and [2, 3] picks the second. When they overlap, as [0, 2] and [1, 3] do, both get [0,
  // 1].
  const struct {
    bool larger;
    double xlo, xhi, ylo, yhi;
    Interval first, second;
  } cases[] = {
      {true, 0, 1, 2, 3, {0, 0}, {1, 1}},  {true, 2, 3, 0, 1, {1, 1}, {0, 0}},
      {true, 0, 2, 1, 3, {0, 1}, {0, 1}},  {false, 0, 1, 2, 3, {1, 1}, {0, 0}},
      {false, 2, 3, 0, 1, {0, 0}, {1, 1}}, {false, 0, 2, 1, 3, {0, 1}, {0, 1}},
  };
  for (const auto& c : cases) {
    NodeModeContext m(kind::intervalAdjointNode, {{c.xlo, c.xhi}, {c.ylo, c.yhi}});
    Value x, y, r(&m.context());
    m.intervalAdjointLeaf(x, 1, c.xlo, c.xhi);
    m.intervalAdjointLeaf(y, 2, c.ylo, c.yhi);
    ASSERT_TRUE(intervalAdjointExtreme(c.larger, x, y, r));
    expectInterval(intervalAdjointOf(r).partials[0], c.first.lo, c.first.hi, "first");
    expectInterval(intervalAdjointOf(r).partials[1], c.second.lo, c.second.hi, "second");
  }
  NodeModeContext m(kind::intervalAdjointNode, {{1, 4}});
  Value x, five(&m.context()), r(&m.context());
  m.intervalAdjointLeaf(x, 1, 1, 4);
  // A plain number as an operand, not a node. As x stays at or below 4, MAX is 5 and x has no
  // influence.
  five.setNumber(5);
  ASSERT_TRUE(intervalAdjointExtreme(true, x, five, r));
  expectInterval(intervalAdjointOf(r).value, 5, 5, "MAX(x, 5)");
  expectInterval(intervalAdjointOf(r).partials[0], 0, 0, "MAX(x, 5)");
  ASSERT_TRUE(intervalAdjointExtreme(false, five, x, r));
  // Partials go by argument position, so with the number first the partial of x is in slot 1.
  expectInterval(intervalAdjointOf(r).partials[1], 1, 1, "MIN(5, x)");
}

}  // namespace
}  // namespace kelvo
