/*
 * Evaluates operations on interval graph nodes and records each one as a new node, so that a
 * formula leaves behind a graph of enclosures with operand references. A kernel takes a node
 * through the operand's context, computes the enclosure, and passes value, constant, code and
 * operands on as one step, which is written to the node and copied into the result. Domain tests
 * run after the node is taken, so a failed operation uses up a node as well. Without a node the
 * kernels return false and leave the result alone.
 */
#include "kelvomod/derivatives/IntervalGraphNodeKernels.h"

#include "kelvomod/derivatives/GraphNodeKernels.h"
#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/derivatives/NodeOperands.h"
#include "kelvomod/runtime/Context.h"

namespace kelvo {
namespace {

using IntervalGraphNode = IntervalGraphNodeValue;

// What one operation writes to its node. A null operand pointer marks the side on which a plain
// number stood: c - Y has first null, X - c has second null, and constant then holds [c, c].
struct IntervalGraphStep {
  Interval value;
  Interval constant;
  std::int32_t code;
  const IntervalGraphNode* first;
  const IntervalGraphNode* second;
};

// Stored when the operation has no numeric operand. It equals the point interval of the number 0,
// so the constant alone does not tell the two cases apart; the operand pointers and the code are
// needed too.
const Interval kNoIntervalConstant(0, 0);

// copyInto reports nothing itself, so success is read from the result: it must have the graph-node
// kind and a payload.
bool handOffIntervalGraph(const IntervalGraphNode& node, Value& result) {
  node.copyInto(result);
  return result.kind == kind::intervalGraphNode && result.payload;
}

// The value, constant and code are in place before the node is copied out, and so are the operand
// references, because the copy takes the node as it stands at that moment.
bool recordIntervalGraph(IntervalGraphNode& node, const IntervalGraphStep& s, Value& result) {
  node.value.assign(s.value);
  node.constant.assign(s.constant);
  node.operation = s.code;
  recordOperands(node, s.first, s.second);
  return handOffIntervalGraph(node, result);
}

// The failed operation: its error on x's context; the node holds the NaN
// interval with code 0, and its references are not written.
bool intervalGraphFailure(IntervalGraphNode& node, const Value& x, ErrorCode code,
                          const wchar_t* detail, Value& result) {
  // The context is looked up again from the operand, and the error is skipped if there is none.
  // The NaN node is still handed off, so a failed domain test can return true; the recorded error
  // and the NaN value show the failure.
  if (Context* c = nodeContext<IntervalGraphNode>(x)) c->setError(code, detail);
  node.value.assign(Interval::nanInterval());
  node.constant.assign(kNoIntervalConstant);
  node.operation = graphop::leaf;
  return handOffIntervalGraph(node, result);
}

// Null when the operand has no context or the buffer yields no node. Callers test for this before
// they read the operands' nodes.
IntervalGraphNode* takeIntervalGraphNode(const Value& x) {
  Context* c = nodeContext<IntervalGraphNode>(x);
  return c ? nextIntervalGraphNode(*c) : nullptr;
}

// Operand order matters for difference and quotient: a is the left side. With a = [1, 2] and b =
// [3, 5] the difference is [1 - 5, 2 - 3] = [-4, -1]. An operation outside the four cases gives
// the NaN interval.
Interval intervalGraphCombine(KernelOperation op, const Interval& a, const Interval& b) {
  switch (op) {
    case KernelOperation::product:
      return Interval::mul(a, b);
    case KernelOperation::difference:
      return Interval::sub(a, b);
    case KernelOperation::sum:
      return Interval::add(a, b);
    case KernelOperation::quotient:
      return Interval::div(a, b);
  }
  return Interval::nanInterval();
}

// The number is the left operand here, so 10 - [3, 5] gives [5, 7].
Interval constantIntervalCombine(KernelOperation op, double c, const Interval& b) {
  switch (op) {
    case KernelOperation::product:
      return Interval::scalarMul(c, b);
    case KernelOperation::difference:
      return Interval::scalarSub(c, b);
    case KernelOperation::sum:
      return Interval::scalarAdd(c, b);
    case KernelOperation::quotient:
      return Interval::scalarDiv(c, b);
  }
  return Interval::nanInterval();
}

// The mirror case with the number on the right: [3, 5] - 10 gives [-7, -5]. Swapping the two
// helpers would change difference and quotient.
Interval intervalConstantCombine(KernelOperation op, const Interval& a, double c) {
  switch (op) {
    case KernelOperation::product:
      return Interval::mulScalar(a, c);
    case KernelOperation::difference:
      return Interval::subScalar(a, c);
    case KernelOperation::sum:
      return Interval::addScalar(a, c);
    case KernelOperation::quotient:
      return Interval::divScalar(a, c);
  }
  return Interval::nanInterval();
}

}  // namespace

// The new node comes from the context of x, so x must be a graph node; y is read as one too.
bool intervalGraphArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  IntervalGraphNode* node = takeIntervalGraphNode(x);
  if (!node) return false;
  const IntervalGraphNode& a = nodeOf<IntervalGraphNode>(x);
  const IntervalGraphNode& b = nodeOf<IntervalGraphNode>(y);
  return recordIntervalGraph(*node,
                             {intervalGraphCombine(op, a.value, b.value), kNoIntervalConstant,
                              graphArithmeticCode(op), &a, &b},
                             result);
}

bool constantIntervalGraphArithmetic(KernelOperation op, double c, const Value& y, Value& result) {
  IntervalGraphNode* node = takeIntervalGraphNode(y);
  if (!node) return false;
  // The number fills no operand slot. It goes into the constant, and Y stays the second operand
  // even though it is the sole node, which keeps c - Y distinct from Y - c.
  const IntervalGraphNode& b = nodeOf<IntervalGraphNode>(y);
  return recordIntervalGraph(*node,
                             {constantIntervalCombine(op, c, b.value), Interval::fromScalar(c),
                              graphArithmeticCode(op), nullptr, &b},
                             result);
}

bool intervalGraphConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result) {
  IntervalGraphNode* node = takeIntervalGraphNode(x);
  if (!node) return false;
  const IntervalGraphNode& a = nodeOf<IntervalGraphNode>(x);
  return recordIntervalGraph(*node,
                             {intervalConstantCombine(op, a.value, c), Interval::fromScalar(c),
                              graphArithmeticCode(op), &a, nullptr},
                             result);
}

// Recorded in the form 0 - X: subtraction code, no first operand, constant [0, 0] and X as the
// second operand. For X = [1, 3] the value is [-3, -1].
bool intervalGraphNegate(const Value& x, Value& result) {
  IntervalGraphNode* node = takeIntervalGraphNode(x);
  if (!node) return false;
  const IntervalGraphNode& a = nodeOf<IntervalGraphNode>(x);
  return recordIntervalGraph(
      *node, {Interval::negate(a.value), kNoIntervalConstant, graphop::subtraction, nullptr, &a},
      result);
}

bool intervalGraphFunction(ElementaryFunction f, const Value& x, Value& result) {
  // These functions are refused before a node is taken, so the buffer does not advance and the
  // result is not written.
  switch (f) {
    case ElementaryFunction::log10:
    case ElementaryFunction::log2:
    case ElementaryFunction::logistic:
      // Graph nodes of kind 23 only.
      if (Context* c = nodeContext<IntervalGraphNode>(x)) c->setError(kErrorInvalidOperation);
      return false;
    default:
      break;
  }
  IntervalGraphNode* node = takeIntervalGraphNode(x);
  if (!node) return false;
  const IntervalGraphNode& a = nodeOf<IntervalGraphNode>(x);
  // A working copy, because acos, asin, ln and sqrt may narrow their argument in place. Narrowing
  // a.value itself would alter the enclosure already recorded in the operand's node.
  Interval X = a.value;
  const auto unary = [&](const Interval& value, std::int32_t code) {
    return recordIntervalGraph(*node, {value, kNoIntervalConstant, code, &a, nullptr}, result);
  };
  const auto infeasible = [&](const wchar_t* detail) {
    return intervalGraphFailure(*node, x, kErrorInfeasibleArgument, detail, result);
  };
  const Interval unit(-1, 1);
  switch (f) {
    case ElementaryFunction::abs:
      return unary(Interval::abs(X), graphop::abs);
    case ElementaryFunction::sign:
      return unary(Interval::sign(X), graphop::sign);
    case ElementaryFunction::acos:
      // A partial overlap with [-1, 1] is enough. X = [0.5, 3] passes and is evaluated over [0.5,
      // 1], while X = [2, 3] is refused.
      if (!Interval::intersects(X, unit)) return infeasible(L"IACOS");
      return unary(Interval::acos(X), graphop::acos);
    case ElementaryFunction::asin:
      if (!Interval::intersects(X, unit)) return infeasible(L"IASIN");
      return unary(Interval::asin(X), graphop::asin);
    case ElementaryFunction::atan:
      return unary(Interval::atan(X), graphop::atan);
    case ElementaryFunction::cos:
      return unary(Interval::cos(X), graphop::cos);
    case ElementaryFunction::sin:
      return unary(Interval::sin(X), graphop::sin);
    case ElementaryFunction::tan:
      return unary(Interval::tan(X), graphop::tan);
    case ElementaryFunction::cosh:
      return unary(Interval::cosh(X), graphop::cosh);
    case ElementaryFunction::sinh:
      return unary(Interval::sinh(X), graphop::sinh);
    case ElementaryFunction::tanh:
      return unary(Interval::tanh(X), graphop::tanh);
    case ElementaryFunction::exp:
      return unary(Interval::exp(X), graphop::exp);
    case ElementaryFunction::ln:
      // Written as a negated comparison so that a NaN upper bound also counts as infeasible. X =
      // [-1, 2] passes, since part of it is positive.
      if (!(X.hi > 0)) return infeasible(L"ILN");
      return unary(Interval::ln(X), graphop::ln);
    case ElementaryFunction::sqrt:
      // Zero is admitted here, unlike for ln: X = [-4, 0] passes.
      if (!(X.hi >= 0)) return infeasible(L"ISQRT");
      return unary(Interval::sqrt(X), graphop::sqrt);
    case ElementaryFunction::square:
      return unary(Interval::square(X), graphop::square);
    default:
      return false;
  }
}

bool intervalGraphExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  // At least one operand must be a graph node. If x is not, y is taken to be the node and x.number
  // is read as the constant.
  const bool xNode = x.kind == kind::intervalGraphNode;
  const bool yNode = y.kind == kind::intervalGraphNode;
  IntervalGraphNode* node = takeIntervalGraphNode(xNode ? x : y);
  if (!node) return false;
  const IntervalGraphNode* a = xNode ? &nodeOf<IntervalGraphNode>(x) : nullptr;
  const IntervalGraphNode* b = yNode ? &nodeOf<IntervalGraphNode>(y) : nullptr;
  const std::int32_t code = larger ? graphop::max : graphop::min;
  if (a && b)
    return recordIntervalGraph(
        *node,
        {larger ? Interval::max(a->value, b->value) : Interval::min(a->value, b->value),
         kNoIntervalConstant, code, a, b},
        result);
  // The operand order is kept in the record: a number on the right leaves the second slot empty,
  // one on the left leaves the first empty.
  if (a)
    return recordIntervalGraph(
        *node,
        {larger ? Interval::maxScalar(a->value, y.number) : Interval::minScalar(a->value, y.number),
         Interval::fromScalar(y.number), code, a, nullptr},
        result);
  return recordIntervalGraph(
      *node,
      {larger ? Interval::scalarMax(x.number, b->value) : Interval::scalarMin(x.number, b->value),
       Interval::fromScalar(x.number), code, nullptr, b},
      result);
}

bool intervalGraphPower(const Value& x, const Value& y, Value& result) {
  IntervalGraphNode* node = takeIntervalGraphNode(x);
  if (!node) return false;
  const IntervalGraphNode& a = nodeOf<IntervalGraphNode>(x);
  const IntervalGraphNode& b = nodeOf<IntervalGraphNode>(y);
  // With a variable exponent the base needs a positive part, so an upper bound of 0, or a NaN one,
  // is refused.
  if (!(a.value.hi > 0))
    return intervalGraphFailure(*node, x, kErrorInfeasibleArgument, L"IPOW", result);
  return recordIntervalGraph(
      *node, {Interval::pow(a.value, b.value), kNoIntervalConstant, graphop::power, &a, &b},
      result);
}

bool constantIntervalGraphPower(double c, const Value& y, Value& result) {
  IntervalGraphNode* node = takeIntervalGraphNode(y);
  if (!node) return false;
  const IntervalGraphNode& b = nodeOf<IntervalGraphNode>(y);
  // The negated test refuses 0, negative numbers and NaN. The error goes to the context of y, the
  // sole operand that has one.
  if (!(c > 0)) return intervalGraphFailure(*node, y, kErrorInfeasibleArgument, L"IPOW", result);
  return recordIntervalGraph(
      *node,
      {Interval::scalarPow(c, b.value), Interval::fromScalar(c), graphop::power, nullptr, &b},
      result);
}

bool intervalGraphPowerConstant(const Value& x, double c, Value& result) {
  IntervalGraphNode* node = takeIntervalGraphNode(x);
  if (!node) return false;
  const IntervalGraphNode& a = nodeOf<IntervalGraphNode>(x);
  // A base that reaches up to 0 is admitted here, in contrast to the variable exponent. [-1, 0]
  // passes this test and [-2, -1] does not.
  if (!(a.value.hi >= 0))
    return intervalGraphFailure(*node, x, kErrorInfeasibleArgument, L"IPOW", result);
  return recordIntervalGraph(
      *node,
      {Interval::powScalar(a.value, c), Interval::fromScalar(c), graphop::power, &a, nullptr},
      result);
}

bool intervalGraphPowerInteger(const Value& x, std::int32_t n, Value& result) {
  IntervalGraphNode* node = takeIntervalGraphNode(x);
  if (!node) return false;
  const IntervalGraphNode& a = nodeOf<IntervalGraphNode>(x);
  // A negative power divides by the base, so any base holding 0 gives the division error: [-1, 2]
  // with n = -1 is refused, with n = 2 it is not.
  if (n < 0 && Interval::contains(a.value, 0))
    return intervalGraphFailure(*node, x, kErrorDivisionByZero, L"IPOW", result);
  return recordIntervalGraph(
      *node, {Interval::powInt(a.value, n), Interval::fromScalar(n), graphop::power, &a, nullptr},
      result);
}

}  // namespace kelvo
