/*
 * Checks interval graph nodes by two routes. A table of formulas goes through
 * AnalysisModeEvaluation, which binds x to a range and leaves a node whose operation code,
 * constant and enclosure are read back. The second test builds leaves by hand in a NodeModeContext
 * and calls the kernels directly on one result value, so the operand indices a node stores can be
 * compared with the numbers of its leaves.
 */
#include "kelvomod/derivatives/IntervalGraphNodeKernels.h"

#include "kelvomod/derivatives/GraphNodeKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "tests/support/NodeModeContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

using test::payloadOf;

// Formulas over x in mode 16: the code, the constant and the error.
TEST(IntervalGraphNodeKernels, FormulasRecordTheirOperationAndDomainFailures) {
  // The range decides whether an argument is refused: [2, 3] misses the ACOS domain [-1, 1]
  // entirely, while [0.5, 3] overlaps it and gives an ordinary node. LN does the same with [-1, 0]
  // and [-1, 2].
  const struct {
    double lo, hi;
    const wchar_t* formula;
    std::int32_t code;
    double constant;
    ErrorCode error;
    const wchar_t* detail;
  } cases[] = {
      {2, 3, L"=ACOS(x)", graphop::leaf, 0, kErrorInfeasibleArgument, L"IACOS"},
      {0.5, 3, L"=ACOS(x)", graphop::acos, 0, kNoError, L""},
      {-1, 0, L"=LN(x)", graphop::leaf, 0, kErrorInfeasibleArgument, L"ILN"},
      {-1, 2, L"=LN(x)", graphop::ln, 0, kNoError, L""},
      {-4, -1, L"=SQRT(x)", graphop::leaf, 0, kErrorInfeasibleArgument, L"ISQRT"},
      {-4, -1, L"=POWER(x,0.5)", graphop::leaf, 0, kErrorInfeasibleArgument, L"IPOW"},
      {1, 2, L"=POWER(x,-2)", graphop::power, -2, kNoError, L""},
      {1, 2, L"=MAX(3,x)", graphop::max, 3, kNoError, L""},
      {1, 2, L"=-x", graphop::subtraction, 0, kNoError, L""},
      {1, 2, L"=ABS(x)", graphop::abs, 0, kNoError, L""},
  };
  for (const auto& c : cases) {
    AnalysisModeSettings s = test::nodeModeSettings(kind::intervalGraphNode, {}, 100);
    s.variables.push_back({L"x", c.lo, c.hi});
    AnalysisModeEvaluation e(c.formula, s);
    EXPECT_EQ(e.evaluation().error(), c.error) << c.formula;
    EXPECT_EQ(e.evaluation().errorDetail(), c.detail) << c.formula;
    const Value& v = e.evaluation().value();
    ASSERT_EQ(v.kind, kind::intervalGraphNode) << c.formula;
    const auto& n = payloadOf<IntervalGraphNodeValue>(v);
    EXPECT_EQ(n.operation, c.code) << c.formula;
    // The constant is an interval of its own, so a literal must fill both ends: POWER(x,-2) stores
    // [-2, -2].
    EXPECT_EQ(n.constant.lo, c.constant) << c.formula;
    EXPECT_EQ(n.constant.hi, c.constant) << c.formula;
    // A refused argument still yields a node of this kind, a leaf whose lower bound is NaN; the
    // rows without an error must hold a number.
    EXPECT_EQ(std::isnan(n.value.lo), c.error != kNoError) << c.formula;
  }
}

TEST(IntervalGraphNodeKernels, NodeFormsKeepTheirOperandsAndConstantsKeepTheTemplate) {
  test::NodeModeContext m(kind::intervalGraphNode, {{-1, 1}, {1, 2}});
  Value x, y, r(&m.context());
  m.intervalGraphLeaf(x, 1, -1, 1);
  m.intervalGraphLeaf(y, 2, 1, 2);
  ASSERT_TRUE(intervalGraphNegate(y, r));
  // Negation is recorded as a subtraction without a left operand: index 0 comes first, then y as
  // 2.
  EXPECT_EQ(payloadOf<IntervalGraphNodeValue>(r).operands[0].index, 0);
  EXPECT_EQ(payloadOf<IntervalGraphNodeValue>(r).operands[1].index, 2);
  ASSERT_TRUE(intervalGraphExtreme(true, x, y, r));
  EXPECT_EQ(payloadOf<IntervalGraphNodeValue>(r).operands[0].index, 1);
  EXPECT_EQ(payloadOf<IntervalGraphNodeValue>(r).operands[1].index, 2);
  // The maximum is taken end by end: [-1, 1] and [1, 2] give [1, 2], where a minimum would have
  // the lower bound -1.
  EXPECT_EQ(payloadOf<IntervalGraphNodeValue>(r).value.lo, 1);
  // POWER(x, -2) over an interval containing 0: error 30, code 0.
  ASSERT_TRUE(intervalGraphPowerInteger(x, -2, r));
  EXPECT_EQ(m.context().errorCode, kErrorDivisionByZero);
  EXPECT_EQ(payloadOf<IntervalGraphNodeValue>(r).operation, graphop::leaf);
  // A constant made from a template keeps its references, with code 0.
  ASSERT_TRUE(intervalGraphArithmetic(KernelOperation::sum, x, y, r));
  ASSERT_TRUE(setPayloadConstant(r, 7));
  const auto& c = payloadOf<IntervalGraphNodeValue>(r);
  EXPECT_EQ(c.operation, 0);
  EXPECT_EQ(c.value.lo, 7);
  EXPECT_EQ(c.operands[0].index, 1);
  EXPECT_EQ(c.operands[1].index, 2);
}

}  // namespace
}  // namespace kelvo
