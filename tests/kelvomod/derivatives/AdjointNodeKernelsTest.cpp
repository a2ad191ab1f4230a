/*
 * Checks the kernels that record a calculation for reverse-mode differentiation and the sweep that
 * turns the record into a gradient. A kernel computes a value and stores, for each of its two
 * operands, the partial derivative and a reference to a variable or an earlier node.
 * adjointGradient then starts at the final node and carries the adjoints back to the variables.
 * Node numbers, the node limit and errors belong to a context, so most cases build their own. The
 * last test compares the swept gradients with those of the forward gradient mode.
 */
#include "kelvomod/derivatives/AdjointNodeKernels.h"

#include "kelvomod/derivatives/AdjointSweep.h"
#include "kelvomod/derivatives/GradientKernels.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "tests/support/NodeModeContext.h"
#include "tests/support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace kelvo {
namespace {

using test::NodeModeContext;
using test::payloadOf;

// The value must hold an adjoint node. Where a formula decides the kind of result, the tests check
// the kind before calling this.
const AdjointNodeValue& adjointOf(const Value& v) { return payloadOf<AdjointNodeValue>(v); }

TEST(AdjointNodeKernels, ProductRecordsBothPartialsAndTheLeavesReferences) {
  NodeModeContext m(kind::adjointNode, {{3, 3}, {4, 4}});
  Value x, y, r(&m.context());
  m.adjointLeaf(x, 1, 3);
  m.adjointLeaf(y, 2, 4);
  ASSERT_TRUE(adjointArithmetic(KernelOperation::product, x, y, r));
  const AdjointNodeValue& n = adjointOf(r);
  EXPECT_EQ(n.value, 12);
  // For x * y the partial by x is y = 4 and the partial by y is x = 3.
  EXPECT_EQ(n.partials[0], 4);
  EXPECT_EQ(n.partials[1], 3);
  // A leaf refers to its variable by code unknownType and the variable's number. An index
  // therefore means something only together with its code: 1 is the variable x here, but the first
  // buffer node further down.
  EXPECT_EQ(n.operands[0].code, kind::unknownType);
  EXPECT_EQ(n.operands[0].index, 1);
  EXPECT_EQ(n.operands[1].index, 2);
  EXPECT_EQ(n.operands[0].node, nullptr);
  // The result is the first buffer node, and a later use refers to it.
  EXPECT_EQ(n.own.code, kind::adjointNode);
  EXPECT_EQ(n.own.index, 1);
  Value twice(&m.context());
  // Using r twice takes no copy of it: both operands refer to node 1, and the sweep has to add up
  // both contributions.
  ASSERT_TRUE(adjointArithmetic(KernelOperation::sum, r, r, twice));
  EXPECT_EQ(adjointOf(twice).operands[0].index, 1);
  EXPECT_EQ(adjointOf(twice).operands[1].index, 1);
  EXPECT_EQ(adjointOf(twice).operands[0].code, kind::adjointNode);
  EXPECT_EQ(m.context().errorCount, 0);
}

TEST(AdjointNodeKernels, ConstantMinusNodeHasAnEmptyFirstOperand) {
  NodeModeContext m(kind::adjointNode, {{3, 3}});
  Value x, r(&m.context());
  m.adjointLeaf(x, 1, 3);
  // 2 - 3 = -1. The constant keeps the first slot, with index 0 and partial 0, so x stays in the
  // second slot with partial -1.
  ASSERT_TRUE(constantAdjointArithmetic(KernelOperation::difference, 2, x, r));
  EXPECT_EQ(adjointOf(r).value, -1);
  EXPECT_EQ(adjointOf(r).partials[0], 0);
  EXPECT_EQ(adjointOf(r).partials[1], -1);
  EXPECT_EQ(adjointOf(r).operands[0].index, 0);
  EXPECT_EQ(adjointOf(r).operands[1].index, 1);
}

// Ties of MAX and MIN: two nodes share the partial (1/2 each), a node
// tied with a number takes 1; approxEqual decides a tie.
TEST(AdjointNodeKernels, TiesOfTwoNodesShareThePartial) {
  // larger selects MAX when true and MIN when false. The values 1 and 1 + 1e-9 count as tied, so
  // each side gets 0.5, while MAX of 2 and 1 gives the first side the whole partial.
  const struct {
    bool larger;
    double u, v;
    double first, second;
  } cases[] = {
      {true, 1, 1, 0.5, 0.5},  {true, 1, 1 + 1e-9, 0.5, 0.5}, {true, 2, 1, 1, 0},
      {true, 1, 2, 0, 1},      {false, 1, 2, 1, 0},           {false, 2, 1, 0, 1},
      {false, 3, 3, 0.5, 0.5},
  };
  for (const auto& c : cases) {
    NodeModeContext m(kind::adjointNode, {{c.u, c.u}, {c.v, c.v}});
    Value x, y, r(&m.context());
    m.adjointLeaf(x, 1, c.u);
    m.adjointLeaf(y, 2, c.v);
    ASSERT_TRUE(adjointExtreme(c.larger, x, y, r));
    EXPECT_EQ(adjointOf(r).partials[0], c.first) << c.larger << " " << c.u << " " << c.v;
    EXPECT_EQ(adjointOf(r).partials[1], c.second) << c.larger << " " << c.u << " " << c.v;
  }
  NodeModeContext m(kind::adjointNode, {{2, 2}});
  Value x, number(&m.context()), r(&m.context());
  m.adjointLeaf(x, 1, 2);
  number.setNumber(2);
  // The number 2 ties with x = 2, and x takes the whole partial. It sits in slot 1 because x is
  // the second argument.
  ASSERT_TRUE(adjointExtreme(true, number, x, r));
  EXPECT_EQ(adjointOf(r).partials[1], 1);
  number.setNumber(3);
  ASSERT_TRUE(adjointExtreme(false, x, number, r));
  EXPECT_EQ(adjointOf(r).partials[0], 1);
  // MAX of x = 2 and 3 picks the number, yet the result is still a node, with partial 0 for x.
  ASSERT_TRUE(adjointExtreme(true, x, number, r));
  EXPECT_EQ(adjointOf(r).value, 3);
  EXPECT_EQ(adjointOf(r).partials[0], 0);
}

// Outside the domain: error 31 (no detail) and the operand itself; a node
// was taken.
TEST(AdjointNodeKernels, ArgumentsOutsideTheDomainRecordError31AndGiveX) {
  // These are the edges where the derivative has no finite value. sqrt, acos and asin are still
  // defined there, for example sqrt(0) = 0 with slope 1/(2 * 0), but they are treated like ln(0).
  const struct {
    ElementaryFunction f;
    double u;
  } cases[] = {{ElementaryFunction::sqrt, 0},
               {ElementaryFunction::ln, 0},
               {ElementaryFunction::acos, 1},
               {ElementaryFunction::asin, -1}};
  for (const auto& c : cases) {
    NodeModeContext m(kind::adjointNode, {{c.u, c.u}});
    Value x, r(&m.context());
    m.adjointLeaf(x, 1, c.u);
    // The kernel returns true although an error is recorded, so callers must look at the context
    // to notice it.
    ASSERT_TRUE(adjointFunction(c.f, x, r));
    EXPECT_EQ(m.context().errorCode, kErrorInfeasibleArgument);
    EXPECT_EQ(adjointOf(r).own.code, kind::unknownType);
    EXPECT_EQ(adjointOf(r).own.index, 1);
    EXPECT_EQ(adjointOf(r).value, c.u);
    // The node stays counted even though the result refers to x and not to it.
    EXPECT_EQ(m.taken(), 1);
  }
}

TEST(AdjointNodeKernels, ZeroDivisorsRecordError30AndOnlyTheScalarOneTakesNoNode) {
  NodeModeContext m(kind::adjointNode, {{0, 0}});
  Value x, r(&m.context());
  m.adjointLeaf(x, 1, 0);
  // A plain number 0 as divisor is caught before a node is requested, so the count stays 0.
  ASSERT_TRUE(adjointConstantArithmetic(KernelOperation::quotient, x, 0, r));
  EXPECT_EQ(m.context().errorCode, kErrorDivisionByZero);
  EXPECT_EQ(m.taken(), 0);
  // Here the divisor is a node whose value is 0, and this is found only after a node was taken.
  ASSERT_TRUE(constantAdjointArithmetic(KernelOperation::quotient, 5, x, r));
  EXPECT_EQ(m.taken(), 1);
  EXPECT_EQ(adjointOf(r).own.index, 1);  // x itself
  EXPECT_EQ(adjointOf(r).own.code, kind::unknownType);
  // Through the runtime operator: #DIV/0! and error 30.
  NodeModeContext n(kind::adjointNode, {{3, 3}});
  Value y;
  n.adjointLeaf(y, 1, 3);
  // The operator returns an error value, unlike the kernels above, which hand back an operand.
  const Value& q = divide(y, 0.0);
  EXPECT_EQ(q.kind, kind::error);
  EXPECT_EQ(n.context().errorCode, kErrorDivisionByZero);
}

TEST(AdjointNodeKernels, NodesPastTheLimitRecordError2AndReuseTheLastNode) {
  // The last argument limits the buffer to two nodes, which the loop below uses up.
  NodeModeContext m(kind::adjointNode, {{1, 1}}, 2);
  Value x, r(&m.context());
  m.adjointLeaf(x, 1, 1);
  for (std::int32_t i = 1; i <= 2; ++i) {
    ASSERT_TRUE(adjointConstantArithmetic(KernelOperation::sum, x, i, r));
    EXPECT_EQ(adjointOf(r).own.index, i);
  }
  EXPECT_EQ(m.context().errorCount, 0);
  // The third request still succeeds with the right value, 1 + 10 = 11, but carries index 2 again.
  // After this error, index 2 no longer identifies a single result.
  ASSERT_TRUE(adjointConstantArithmetic(KernelOperation::sum, x, 10, r));
  EXPECT_EQ(m.context().errorCode, kErrorNotEnoughMemory);
  EXPECT_EQ(adjointOf(r).own.index, 2);
  EXPECT_EQ(adjointOf(r).value, 11);
}

TEST(AdjointNodeKernels, WithoutABufferARequestRecordsError2AndWritesNothing) {
  for (std::int32_t limit : {-1, 0}) {
    NodeModeContext m(kind::adjointNode, {{1, 1}}, limit);
    // The error is cleared after construction, so the code checked below comes from the calls that
    // follow.
    m.context().clearError(-1);
    Value x, r(&m.context());
    m.adjointLeaf(x, 1, 1);
    // With no last node to fall back on, the kernel returns false and leaves r empty, unlike the
    // case of a full buffer.
    EXPECT_FALSE(adjointNegate(x, r));
    EXPECT_EQ(m.context().errorCode, kErrorNotEnoughMemory);
    EXPECT_EQ(r.kind, kind::empty);
  }
  // More nodes than the memory holds.
  NodeModeContext huge(kind::adjointNode, {{1, 1}}, 2147483647);
  EXPECT_EQ(huge.context().errorCode, kErrorNotEnoughMemory);
  // The buffer pointer stays null when the allocation fails.
  EXPECT_FALSE(huge.context().analysisNodes);
}

// The sweep runs as a loop: a chain of 200,000 nodes does not need a deep
// stack. d/dx of x + x + ... (n terms) is n.
TEST(AdjointSweep, ALongChainSumsTheAdjointsWithoutRecursion) {
  constexpr std::int32_t n = 200000;
  NodeModeContext m(kind::adjointNode, {{0.5, 0.5}, {1, 1}}, n);
  Value x, sum(&m.context());
  m.adjointLeaf(x, 1, 0.5);
  sum.assign(x);
  // sum already holds one x, so starting at 1 gives n terms from n - 1 additions, which fits the
  // limit of n nodes.
  for (std::int32_t i = 1; i < n; ++i) {
    Value next(&m.context());
    ASSERT_TRUE(adjointArithmetic(KernelOperation::sum, sum, x, next));
    sum.assign(next);
  }
  const std::vector<double> g = adjointGradient(adjointOf(sum), 2);
  // Variables are numbered from 1 and keep that number as their index, so two variables need three
  // entries.
  ASSERT_EQ(g.size(), 3u);
  // An exact comparison works because whole numbers of this size are represented exactly in a
  // double.
  EXPECT_EQ(g[1], n);
  EXPECT_EQ(g[2], 0);
}

// MAX(x, x) differentiates to 1, and a leaf to its unit vector.
TEST(AdjointSweep, TiesAndLeaves) {
  for (const auto& [formula, expected] :
       {std::pair{L"=MAX(x,x)", 1.0}, {L"=MIN(x,x)*2", 2.0}, {L"=x", 1.0}, {L"=x*x*x", 27.0}}) {
    AnalysisModeSettings s = test::nodeModeSettings(kind::adjointNode, {}, 100);
    // x is 3, so x*x*x gives 3 * 3 * 3 = 27. MIN(x,x)*2 gives (0.5 + 0.5) * 2 = 2, because both
    // halves of the tie reach the same variable.
    s.variables.push_back({L"x", 3, 3});
    AnalysisModeEvaluation e(formula, s);
    ASSERT_EQ(e.evaluation().value().kind, kind::adjointNode) << formula;
    const std::vector<double> g = adjointGradient(adjointOf(e.evaluation().value()), 1);
    EXPECT_EQ(g[1], expected) << formula;
  }
}

// Mode 8 recorded and swept agrees with the gradient mode (kind 7) on the
// gradient formulas shipped with kelvo, to 1e-12 relative.
TEST(AdjointSweep, AgreesWithTheGradientModeOnTheShippedFormulas) {
  std::ifstream in(test::sourceDir() + "/examples/formulas/gradient.txt");
  ASSERT_TRUE(in) << "examples/formulas/gradient.txt";
  const auto near = [](double a, double b) {
    // The test for equality comes first because two equal infinities have a difference of NaN,
    // which would fail the tolerance.
    return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
  };
  std::int32_t compared = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // Each byte becomes one wide character, which suits only ASCII formulas.
    const std::wstring formula(line.begin(), line.end());
    AnalysisModeSettings s;
    s.variables = {{L"x", 2, 2}, {L"y", 3, 3}};
    // Both evaluations share the point x = 2, y = 3 and differ only in the mode.
    s.mode = kind::gradient;
    AnalysisModeEvaluation forward(formula, s);
    s.mode = kind::adjointNode;
    AnalysisModeEvaluation recorded(formula, s);
    const Value& f = forward.evaluation().value();
    const Value& a = recorded.evaluation().value();
    // A zero divisor gives #DIV/0! in both modes (the adjoint mode also
    // records error 30).
    ASSERT_EQ(f.kind == kind::gradient, a.kind == kind::adjointNode) << line;
    // The assertion above makes both modes agree on whether there is a derivative; lines without
    // one are skipped and not counted.
    if (f.kind != kind::gradient) continue;
    const GradientValue& g = gradientOf(f);
    EXPECT_TRUE(near(g.value, adjointOf(a).value)) << line;
    const std::vector<double> swept = adjointGradient(adjointOf(a), 2);
    for (std::int32_t i = 1; i <= 2; ++i)
      EXPECT_TRUE(near(g.partial(i), swept[i]))
          << line << " d" << i << ": " << g.partial(i) << " vs " << swept[i];
    ++compared;
  }
  // Without this minimum the test would pass on an empty file or if each line had been skipped.
  EXPECT_GE(compared, 10);
}

}  // namespace
}  // namespace kelvo
