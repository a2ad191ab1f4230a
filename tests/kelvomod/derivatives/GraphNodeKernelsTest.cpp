/*
 * Checks what the graph-node kernels leave in a node: value, operation code, constant operand,
 * operand nodes and recorded error. A table of formulas goes the whole way through
 * AnalysisModeEvaluation with x as the one variable, while the second test calls the kernels
 * directly on leaves of a NodeModeContext. Both read the result from its GraphNodeValue payload
 * and the error from the evaluation or the context, because a failed operation still yields a
 * node.
 */
#include "kelvomod/derivatives/GraphNodeKernels.h"

#include "kelvomod/runtime/ErrorDetail.h"
#include "tests/support/NodeModeContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

using test::payloadOf;

// Stands in a row both for a constant that the node does not have and for the value of a failed
// operation.
const double kNoValue = std::numeric_limits<double>::quiet_NaN();

// NaN counts as equal to NaN, since a plain == would fail the rows that expect kNoValue.
bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Formulas over x in mode 23: value, constant, code and which operands are
// nodes (the leaf x, 1, or nothing, 0), with the error they record.
TEST(GraphNodeKernels, FormulasRecordTheirOperationAndConstant) {
  // The operand slots follow the written order, with 0 for a constant: =2*x gives constant 2 and
  // slots 0, 1, while =x-2 gives slots 1, 0. A failed row expects a constant node with no operands
  // and no constant.
  const struct {
    double x;
    const wchar_t* formula;
    double value, constant;
    std::int32_t code;
    std::int32_t first, second;
    ErrorCode error;
    const wchar_t* detail;
  } cases[] = {
      {3, L"=2*x", 6, 2, graphop::multiplication, 0, 1, kNoError, L""},
      {3, L"=x-2", 1, 2, graphop::subtraction, 1, 0, kNoError, L""},
      {3, L"=-x", -3, kNoValue, graphop::subtraction, 0, 1, kNoError, L""},
      {3, L"=x/4", 0.75, 4, graphop::division, 1, 0, kNoError, L""},
      {3, L"=EXP(x)", std::exp(3.0), kNoValue, graphop::exp, 1, 0, kNoError, L""},
      {8, L"=LOG(x,2)", 3, kNoValue, graphop::log2, 1, 0, kNoError, L""},
      {100, L"=LOG(x)", 2, kNoValue, graphop::log10, 1, 0, kNoError, L""},
      {100, L"=LOG(x,10)", 2, kNoValue, graphop::log10, 1, 0, kNoError, L""},
      {0, L"=LOGISTIC(x)", 0.5, kNoValue, graphop::logistic, 1, 0, kNoError, L""},
      {3, L"=POWER(2,x)", 8, 2, graphop::power, 0, 1, kNoError, L""},
      {3, L"=SIGNPOWER(-2,x)", -8, -2, graphop::signPower, 0, 1, kNoError, L""},
      {-1, L"=SQRT(x)", kNoValue, kNoValue, graphop::constant, 0, 0, kErrorInfeasibleArgument,
       L"SQRT"},
      {-2, L"=POWER(x,-1.5)", kNoValue, kNoValue, graphop::constant, 0, 0, kErrorInfeasibleArgument,
       L"POW"},
      // Every whole exponent, however written, takes the integer power:
      // a negative one at 0 divides by zero, a negative base is no fault.
      {0, L"=x^-1", kNoValue, kNoValue, graphop::constant, 0, 0, kErrorDivisionByZero, L"POW"},
      {0, L"=x^(-1)", kNoValue, kNoValue, graphop::constant, 0, 0, kErrorDivisionByZero, L"POW"},
      {0, L"=POWER(x,-1)", kNoValue, kNoValue, graphop::constant, 0, 0, kErrorDivisionByZero,
       L"POW"},
      {0, L"=x^(-3)", kNoValue, kNoValue, graphop::constant, 0, 0, kErrorDivisionByZero, L"POW"},
      {-2, L"=x^-1", -0.5, -1, graphop::power, 1, 0, kNoError, L""},
      {-2, L"=POWER(x,3)", -8, 3, graphop::power, 1, 0, kNoError, L""},
      {2, L"=SIGNPOWER(x,0.5)", kNoValue, kNoValue, graphop::constant, 0, 0,
       kErrorInfeasibleArgument, L"SPOW"},
      {3, L"=POWER(0,x)", kNoValue, kNoValue, graphop::constant, 0, 0, kErrorInfeasibleArgument,
       L"POW"},
  };
  for (const auto& c : cases) {
    AnalysisModeSettings s = test::nodeModeSettings(kind::graphNode, {}, 100);
    s.variables.push_back({L"x", c.x, c.x});
    AnalysisModeEvaluation e(c.formula, s);
    const Value& v = e.evaluation().value();
    EXPECT_EQ(e.evaluation().error(), c.error) << c.formula;
    EXPECT_EQ(e.evaluation().errorDetail(), c.detail) << c.formula;
    // Stops before the payload is read as a GraphNodeValue if the result is of another kind.
    ASSERT_EQ(v.kind, kind::graphNode) << c.formula;
    const auto& n = payloadOf<GraphNodeValue>(v);
    EXPECT_TRUE(sameNumber(n.value, c.value)) << c.formula << " " << n.value;
    EXPECT_TRUE(sameNumber(n.constant, c.constant)) << c.formula << " " << n.constant;
    EXPECT_EQ(n.operation, c.code) << c.formula;
    EXPECT_EQ(n.operands[0].index, c.first) << c.formula;
    EXPECT_EQ(n.operands[1].index, c.second) << c.formula;
    EXPECT_EQ(n.operandIndexes[0], -1) << c.formula;
    EXPECT_EQ(n.operandIndexes[1], -1) << c.formula;
  }
}

TEST(GraphNodeKernels, IntegerPowersAndQuotientsByZero) {
  test::NodeModeContext m(kind::graphNode, {{0, 0}, {2, 2}});
  Value x, y, r(&m.context());
  m.graphLeaf(x, 1, 0);
  m.graphLeaf(y, 2, 2);
  // 2^3 = 8, with the exponent kept as the node's constant.
  ASSERT_TRUE(graphPowerInteger(y, 3, r));
  EXPECT_EQ(payloadOf<GraphNodeValue>(r).value, 8);
  EXPECT_EQ(payloadOf<GraphNodeValue>(r).constant, 3);
  // y / x at x = 0 follows floating point without an error.
  ASSERT_TRUE(graphArithmetic(KernelOperation::quotient, y, x, r));
  EXPECT_TRUE(std::isinf(payloadOf<GraphNodeValue>(r).value));
  EXPECT_EQ(m.context().errorCount, 0);
  // The call returns true although the power fails; the failure shows in the error code and in a
  // constant node with index 0. It comes last because the check above wants an error count of 0.
  ASSERT_TRUE(graphPowerInteger(x, -1, r));
  EXPECT_EQ(m.context().errorCode, kErrorDivisionByZero);
  EXPECT_EQ(payloadOf<GraphNodeValue>(r).operation, graphop::constant);
  EXPECT_EQ(payloadOf<GraphNodeValue>(r).own.index, 0);
}

}  // namespace
}  // namespace kelvo
