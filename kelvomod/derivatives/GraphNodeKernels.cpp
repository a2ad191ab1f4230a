/*
 * Evaluates an operation on graph-node operands at the current point and records it as a new node
 * of the expression graph. A kernel takes a node through the context of a node operand, computes
 * the value and packs value, constant, code and operand pointers into a GraphStep, which
 * recordGraph writes to the node before copying it into the result. A null operand pointer marks a
 * side that is a number or absent. A kernel returns false when it gets no node or the copy fails,
 * whereas a failed domain test records an error and still hands over a node.
 */
#include "kelvomod/derivatives/GraphNodeKernels.h"

#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/derivatives/NodeOperands.h"
#include "kelvomod/runtime/Context.h"

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

using GraphNode = GraphNodeValue;

const double kGraphNaN = std::log(-1.0);
// Stands in the constant field when an operation has no number operand. NaN compares unequal even
// to itself, so it has to be detected with an isnan test.
constexpr double kNoConstant = std::numeric_limits<double>::quiet_NaN();

// What one operation contributes to its node. first and second keep the operand order, so for a
// subtraction a null first means the number is on the left and a null second that it is on the
// right.
struct GraphStep {
  double value;
  double constant;
  std::int32_t code;
  const GraphNode* first;
  const GraphNode* second;
};

// Success is read off the result after the copy: it must have the graph-node kind and a payload.
bool handOffGraph(const GraphNode& node, Value& result) {
  node.copyInto(result);
  return result.kind == kind::graphNode && result.payload;
}

// Overwrites value, constant, code and both operand indexes, so nothing of these remains from an
// earlier use of the node; the indexes are reset before recordOperands sees the operands.
bool recordGraph(GraphNode& node, const GraphStep& s, Value& result) {
  node.value = s.value;
  node.constant = s.constant;
  node.operation = s.code;
  node.operandIndexes = {-1, -1};
  recordOperands(node, s.first, s.second);
  return handOffGraph(node, result);
}

// The failed operation: its error on the operand's context and the node
// made the constant NaN (no operands, own index 0).
bool graphFailure(GraphNode& node, const Value& x, ErrorCode code, const wchar_t* detail,
                  Value& result) {
  if (Context* c = nodeContext<GraphNode>(x)) c->setError(code, detail);
  node.value = kGraphNaN;
  node.constant = kGraphNaN;
  node.operation = graphop::constant;
  node.operandIndexes = {-1, -1};
  recordOperands(node, nullptr, nullptr);
  // Set after recordOperands, so that the index 0 stands whatever that call did to the node. The
  // return value then tells only whether the copy worked; the domain failure itself shows in the
  // context's error.
  node.own.index = 0;
  return handOffGraph(node, result);
}

// x has to be the operand that is a graph node, since the context comes from it. Callers with a
// number on one side pass the other side.
GraphNode* takeGraphNode(const Value& x) {
  Context* c = nodeContext<GraphNode>(x);
  return c ? nextGraphNode(*c) : nullptr;
}

// Division has no zero test: 1 / 0 gives infinity by floating-point rules and is recorded like any
// other value.
double combineGraph(KernelOperation op, double a, double b) {
  switch (op) {
    case KernelOperation::product:
      return a * b;
    case KernelOperation::difference:
      return a - b;
    case KernelOperation::sum:
      return a + b;
    case KernelOperation::quotient:
      return a / b;
  }
  return kGraphNaN;
}

double signOfGraph(double v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The sign is taken off before pow and multiplied back, so a negative base works with a fractional
// exponent too: x = -3 and p = 2 give -1 * 9 = -9.
double signPowerOf(double x, double p) { return signOfGraph(x) * std::pow(std::fabs(x), p); }

}  // namespace

std::int32_t graphArithmeticCode(KernelOperation op) {
  switch (op) {
    case KernelOperation::product:
      return graphop::multiplication;
    case KernelOperation::difference:
      return graphop::subtraction;
    case KernelOperation::sum:
      return graphop::addition;
    case KernelOperation::quotient:
      return graphop::division;
  }
  return graphop::constant;
}

bool graphArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  GraphNode* node = takeGraphNode(x);
  if (!node) return false;
  const GraphNode& a = nodeOf<GraphNode>(x);
  const GraphNode& b = nodeOf<GraphNode>(y);
  return recordGraph(
      *node, {combineGraph(op, a.value, b.value), kNoConstant, graphArithmeticCode(op), &a, &b},
      result);
}

// For 5 - y with y = 3 the node gets value 2, constant 5, a null first operand and y as second.
bool constantGraphArithmetic(KernelOperation op, double c, const Value& y, Value& result) {
  GraphNode* node = takeGraphNode(y);
  if (!node) return false;
  const GraphNode& b = nodeOf<GraphNode>(y);
  return recordGraph(*node, {combineGraph(op, c, b.value), c, graphArithmeticCode(op), nullptr, &b},
                     result);
}

// The mirror case: x - 5 with x = 3 gives value -2 and constant 5, with x as first operand and a
// null second.
bool graphConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result) {
  GraphNode* node = takeGraphNode(x);
  if (!node) return false;
  const GraphNode& a = nodeOf<GraphNode>(x);
  return recordGraph(*node, {combineGraph(op, a.value, c), c, graphArithmeticCode(op), &a, nullptr},
                     result);
}

// Recorded as a subtraction without a first operand. The NaN constant is what separates -x from 0
// - x, which carries the constant 0.
bool graphNegate(const Value& x, Value& result) {
  GraphNode* node = takeGraphNode(x);
  if (!node) return false;
  const GraphNode& a = nodeOf<GraphNode>(x);
  return recordGraph(*node, {-a.value, kNoConstant, graphop::subtraction, nullptr, &a}, result);
}

bool graphFunction(ElementaryFunction f, const Value& x, Value& result) {
  // Each case sets the numeric rule and the matching code together. The lambdas capture nothing,
  // so they convert to a plain function pointer, and they pick the double overload of the library
  // function.
  double (*rule)(double) = nullptr;
  std::int32_t code = 0;
  switch (f) {
    case ElementaryFunction::acos:
      rule = [](double u) { return std::acos(u); };
      code = graphop::acos;
      break;
    case ElementaryFunction::asin:
      rule = [](double u) { return std::asin(u); };
      code = graphop::asin;
      break;
    case ElementaryFunction::atan:
      rule = [](double u) { return std::atan(u); };
      code = graphop::atan;
      break;
    case ElementaryFunction::cos:
      rule = [](double u) { return std::cos(u); };
      code = graphop::cos;
      break;
    case ElementaryFunction::exp:
      rule = [](double u) { return std::exp(u); };
      code = graphop::exp;
      break;
    case ElementaryFunction::ln:
      rule = [](double u) { return std::log(u); };
      code = graphop::ln;
      break;
    case ElementaryFunction::sin:
      rule = [](double u) { return std::sin(u); };
      code = graphop::sin;
      break;
    case ElementaryFunction::tan:
      rule = [](double u) { return std::tan(u); };
      code = graphop::tan;
      break;
    case ElementaryFunction::tanh:
      rule = [](double u) { return std::tanh(u); };
      code = graphop::tanh;
      break;
    case ElementaryFunction::log10:
      rule = [](double u) { return std::log(u) / std::log(10.0); };
      code = graphop::log10;
      break;
    case ElementaryFunction::log2:
      rule = [](double u) { return std::log(u) / std::log(2.0); };
      code = graphop::log2;
      break;
    case ElementaryFunction::logistic:
      rule = [](double u) { return 1 / (1 + std::exp(u)); };
      code = graphop::logistic;
      break;
    case ElementaryFunction::square:
      rule = [](double u) { return u * u; };
      code = graphop::square;
      break;
    case ElementaryFunction::sqrt:
      rule = [](double u) { return std::sqrt(u); };
      code = graphop::sqrt;
      break;
    default:
      // ABS, SIGN, COSH and SINH have no graph-node kernel.
      if (Context* c = nodeContext<GraphNode>(x)) c->setError(kErrorInvalidOperation);
      return false;
  }
  // Taken only after the switch, so an unsupported function uses up no node.
  GraphNode* node = takeGraphNode(x);
  if (!node) return false;
  const GraphNode& a = nodeOf<GraphNode>(x);
  // SQRT is the one function tested here; the other rules record what the library returns, so LN
  // of 0 gives minus infinity.
  if (f == ElementaryFunction::sqrt && a.value < 0)
    return graphFailure(*node, x, kErrorInfeasibleArgument, L"SQRT", result);
  return recordGraph(*node, {rule(a.value), kNoConstant, code, &a, nullptr}, result);
}

// pow's result is recorded without a domain test: -2 to the power 3 gives -8.
bool graphPower(const Value& x, const Value& y, Value& result) {
  GraphNode* node = takeGraphNode(x);
  if (!node) return false;
  const GraphNode& a = nodeOf<GraphNode>(x);
  const GraphNode& b = nodeOf<GraphNode>(y);
  return recordGraph(*node, {std::pow(a.value, b.value), kNoConstant, graphop::power, &a, &b},
                     result);
}

bool constantGraphPower(double c, const Value& y, Value& result) {
  GraphNode* node = takeGraphNode(y);
  if (!node) return false;
  const GraphNode& b = nodeOf<GraphNode>(y);
  // Written as a negation so that a NaN base fails as well as zero and negative ones.
  if (!(c > 0)) return graphFailure(*node, y, kErrorInfeasibleArgument, L"POW", result);
  return recordGraph(*node, {std::pow(c, b.value), c, graphop::power, nullptr, &b}, result);
}

bool graphPowerConstant(const Value& x, double c, Value& result) {
  GraphNode* node = takeGraphNode(x);
  if (!node) return false;
  const GraphNode& a = nodeOf<GraphNode>(x);
  // A negative base fails even for a whole exponent: -2 with c = 2 is refused here, while
  // graphPowerInteger gives 4. A zero base passes.
  if (a.value < 0) return graphFailure(*node, x, kErrorInfeasibleArgument, L"POW", result);
  return recordGraph(*node, {std::pow(a.value, c), c, graphop::power, &a, nullptr}, result);
}

bool graphPowerInteger(const Value& x, std::int32_t n, Value& result) {
  GraphNode* node = takeGraphNode(x);
  if (!node) return false;
  const GraphNode& a = nodeOf<GraphNode>(x);
  const double u = a.value;
  // Only a zero base with a negative exponent fails; 0 to the power 0 gives 1.
  if (n < 0 && u == 0) return graphFailure(*node, x, kErrorDivisionByZero, L"POW", result);
  const double value = n == 2 ? u * u : std::pow(u, n);
  // The exponent is stored as a double, giving the node the same form as one from
  // graphPowerConstant.
  return recordGraph(*node, {value, static_cast<double>(n), graphop::power, &a, nullptr}, result);
}

// At least one of x and p must be a node, because the new node and its context come from x if it
// is one, else from p. The side that is not a node is read as a plain number.
bool graphSignPower(const Value& x, const Value& p, Value& result) {
  const bool xNode = x.kind == kind::graphNode;
  const bool pNode = p.kind == kind::graphNode;
  GraphNode* node = takeGraphNode(xNode ? x : p);
  if (!node) return false;
  const GraphNode* a = xNode ? &nodeOf<GraphNode>(x) : nullptr;
  const GraphNode* b = pNode ? &nodeOf<GraphNode>(p) : nullptr;
  const double base = a ? a->value : x.number;
  const double exponent = b ? b->value : p.number;
  // An exponent of exactly 1 passes and returns the base itself. The test uses the exponent's
  // value at the current point, also when p is a node.
  if (exponent < 1)
    return graphFailure(*node, xNode ? x : p, kErrorInfeasibleArgument, L"SPOW", result);
  // The constant operand: the number on either side, none for two nodes.
  const double constant = !a ? x.number : (!b ? p.number : kNoConstant);
  return recordGraph(*node, {signPowerOf(base, exponent), constant, graphop::signPower, a, b},
                     result);
}

}  // namespace kelvo
