/*
 * Applies one operation to adjoint nodes and records it for a later reverse sweep, with the local
 * derivatives already worked out as numbers. A kernel takes a fresh node on the context of a node
 * operand, reads the operand values and passes the value, two partials and the operand pointers to
 * recordAdjoint, which fills the node and copies it to the result. Failures part ways: a failed
 * domain or divisor test sets an error yet still hands back a node, while a missing node or an
 * unsupported function returns false with the result untouched.
 */
#include "kelvomod/derivatives/AdjointNodeKernels.h"

#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/derivatives/NodeOperands.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/NumericPredicates.h"

#include <cmath>

namespace kelvo {
namespace {

using AdjointNode = AdjointNodeValue;

// One recorded operation: value, partials and the node operands (null for
// a number).
struct AdjointStep {
  double value;
  // Derivative of value with respect to first, at the current operand values; 0 when first is
  // null. secondPartial pairs with second in the same way.
  double firstPartial;
  double secondPartial;
  const AdjointNode* first;
  const AdjointNode* second;
};

// True when the copy left an adjoint node with a payload in the result. The kernels return this
// check, which says nothing about errors set on the context.
bool handOffAdjoint(const AdjointNode& node, Value& result) {
  node.copyInto(result);
  return result.kind == kind::adjointNode && result.payload;
}

// The failure answer: the error on the operand's context, and the operand
// itself as the result.
bool adjointFailure(const Value& x, ErrorCode code, Value& result) {
  if (Context* c = nodeContext<AdjointNode>(x)) c->setError(code);
  // A good copy of the operand makes this true, so a caller learns of the failure from the
  // context's error, not from the return value.
  return handOffAdjoint(nodeOf<AdjointNode>(x), result);
}

// The node must be complete before handOffAdjoint copies it, and the operands are recorded before
// the result is written, so the order also holds when the result is the same Value as an operand.
bool recordAdjoint(AdjointNode& node, const AdjointStep& s, Value& result) {
  node.value = s.value;
  node.partials = {s.firstPartial, s.secondPartial};
  recordOperands(node, s.first, s.second);
  return handOffAdjoint(node, result);
}

// The node of the operation, taken on the context of its node operand x;
// null (error 2 recorded) when there is none.
AdjointNode* takeAdjoint(const Value& x) {
  Context* c = nodeContext<AdjointNode>(x);
  return c ? nextAdjointNode(*c) : nullptr;
}

// Gives 0 at 0 and for NaN, where both comparisons fail. As the partial of abs it puts 0 at the
// kink.
double signOf(double u) { return u < 0 ? -1 : (u > 0 ? 1 : 0); }

// Unlike adjointFailure, this leaves the result as it was.
bool refuseAdjointOperation(const Value& x) {
  if (Context* c = nodeContext<AdjointNode>(x)) c->setError(kErrorInvalidOperation);
  return false;
}

}  // namespace

// Both Values must hold adjoint nodes, since nodeOf reads them here without a kind test.
bool adjointArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  AdjointNode* node = takeAdjoint(x);
  if (!node) return false;
  const AdjointNode& a = nodeOf<AdjointNode>(x);
  const AdjointNode& b = nodeOf<AdjointNode>(y);
  const double u = a.value;
  const double v = b.value;
  switch (op) {
    case KernelOperation::product:
      return recordAdjoint(*node, {u * v, v, u, &a, &b}, result);
    case KernelOperation::difference:
      return recordAdjoint(*node, {u - v, 1, -1, &a, &b}, result);
    case KernelOperation::sum:
      return recordAdjoint(*node, {u + v, 1, 1, &a, &b}, result);
    case KernelOperation::quotient:
      if (v == 0) return adjointFailure(x, kErrorDivisionByZero, result);
      // With u = 6 and v = 3 the value is 2 and the partials are 1/3 and -6/9 = -2/3.
      return recordAdjoint(*node, {u / v, 1 / v, -u / (v * v), &a, &b}, result);
  }
  return false;
}

// The number stays the left operand, so 10 - y records the partial -1 and 6 / y at y = 3 records
// -6/9, both in the second place.
bool constantAdjointArithmetic(KernelOperation op, double c, const Value& y, Value& result) {
  AdjointNode* node = takeAdjoint(y);
  if (!node) return false;
  const AdjointNode& b = nodeOf<AdjointNode>(y);
  const double u = b.value;
  switch (op) {
    case KernelOperation::product:
      return recordAdjoint(*node, {c * u, 0, c, nullptr, &b}, result);
    case KernelOperation::difference:
      return recordAdjoint(*node, {c - u, 0, -1, nullptr, &b}, result);
    case KernelOperation::sum:
      return recordAdjoint(*node, {c + u, 0, 1, nullptr, &b}, result);
    case KernelOperation::quotient:
      if (u == 0) return adjointFailure(y, kErrorDivisionByZero, result);
      return recordAdjoint(*node, {c / u, 0, -c / (u * u), nullptr, &b}, result);
  }
  return false;
}

bool adjointConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result) {
  // The quotient tests its divisor before it takes a node.
  if (op == KernelOperation::quotient && c == 0)
    return adjointFailure(x, kErrorDivisionByZero, result);
  AdjointNode* node = takeAdjoint(x);
  if (!node) return false;
  const AdjointNode& a = nodeOf<AdjointNode>(x);
  const double u = a.value;
  switch (op) {
    case KernelOperation::product:
      return recordAdjoint(*node, {u * c, c, 0, &a, nullptr}, result);
    case KernelOperation::difference:
      return recordAdjoint(*node, {u - c, 1, 0, &a, nullptr}, result);
    case KernelOperation::sum:
      return recordAdjoint(*node, {u + c, 1, 0, &a, nullptr}, result);
    case KernelOperation::quotient: {
      // One reciprocal is both the factor and the partial: u = 6, c = 4 gives q = 0.25 and the
      // value 1.5. The product q * u may differ from u / c in the last bit.
      const double q = 1 / c;
      return recordAdjoint(*node, {q * u, q, 0, &a, nullptr}, result);
    }
  }
  return false;
}

bool adjointNegate(const Value& x, Value& result) {
  AdjointNode* node = takeAdjoint(x);
  if (!node) return false;
  const AdjointNode& a = nodeOf<AdjointNode>(x);
  return recordAdjoint(*node, {-a.value, -1, 0, &a, nullptr}, result);
}

bool adjointFunction(ElementaryFunction f, const Value& x, Value& result) {
  // Runs before takeAdjoint, so a refused function uses up no node.
  switch (f) {
    case ElementaryFunction::log10:
    case ElementaryFunction::log2:
    case ElementaryFunction::logistic:
      return refuseAdjointOperation(x);  // graph nodes only
    default:
      break;
  }
  AdjointNode* node = takeAdjoint(x);
  if (!node) return false;
  const AdjointNode& a = nodeOf<AdjointNode>(x);
  const double u = a.value;
  const auto unary = [&](double value, double partial) {
    return recordAdjoint(*node, {value, partial, 0, &a, nullptr}, result);
  };
  // A NaN argument passes every test: each asks for the failing condition.
  const auto infeasible = [&] { return adjointFailure(x, kErrorInfeasibleArgument, result); };
  switch (f) {
    case ElementaryFunction::abs:
      return unary(std::fabs(u), signOf(u));
    case ElementaryFunction::sign:
      return unary(signOf(u), 0);
    case ElementaryFunction::acos:
      // The ends are refused as well, because the partial divides by sqrt(1 - u * u), which is 0
      // at -1 and 1.
      if (u <= -1 || u >= 1) return infeasible();
      return unary(std::acos(u), -1 / std::sqrt(1 - u * u));
    case ElementaryFunction::asin:
      if (u <= -1 || u >= 1) return infeasible();
      return unary(std::asin(u), 1 / std::sqrt(1 - u * u));
    case ElementaryFunction::atan:
      return unary(std::atan(u), 1 / (u * u + 1));
    case ElementaryFunction::cos:
      return unary(std::cos(u), -std::sin(u));
    case ElementaryFunction::sin:
      return unary(std::sin(u), std::cos(u));
    case ElementaryFunction::tan: {
      // The derivative is written through the value, 1 + tan^2, which saves a cosine; tanh and exp
      // below reuse their value likewise.
      const double w = std::tan(u);
      return unary(w, w * w + 1);
    }
    case ElementaryFunction::cosh:
      return unary(std::cosh(u), std::sinh(u));
    case ElementaryFunction::sinh:
      return unary(std::sinh(u), std::cosh(u));
    case ElementaryFunction::tanh: {
      const double w = std::tanh(u);
      return unary(w, 1 - w * w);
    }
    case ElementaryFunction::exp: {
      const double w = std::exp(u);
      return unary(w, w);
    }
    case ElementaryFunction::ln:
      if (u <= 0) return infeasible();
      return unary(std::log(u), 1 / u);
    case ElementaryFunction::sqrt: {
      // Zero is refused although its root exists, because the partial 1 / (2 w) would divide by 0.
      if (u <= 0) return infeasible();
      const double w = std::sqrt(u);
      return unary(w, 1 / (w + w));
    }
    case ElementaryFunction::square:
      return unary(u * u, 2 * u);
    default:
      return false;
  }
}

// At least one operand must be a node: when x is not one, y is taken to be. The other may be a
// plain number, read from its number field.
bool adjointExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  const bool xNode = x.kind == kind::adjointNode;
  const bool yNode = y.kind == kind::adjointNode;
  AdjointNode* node = takeAdjoint(xNode ? x : y);
  if (!node) return false;
  const AdjointNode* a = xNode ? &nodeOf<AdjointNode>(x) : nullptr;
  const AdjointNode* b = yNode ? &nodeOf<AdjointNode>(y) : nullptr;
  const double u = a ? a->value : x.number;
  const double v = b ? b->value : y.number;
  // Which operand gives the result: u beyond v, or (with first) a tie.
  const bool firstWins = larger ? u > v : u < v;
  const double value = firstWins ? u : v;
  if (a && b) {
    // approxEqual also catches nearly equal values, so the halves can apply while the value is
    // still the strictly larger or smaller one.
    if (approxEqual(u, v)) return recordAdjoint(*node, {value, 0.5, 0.5, a, b}, result);
    // MAX of nodes 3 and 5: firstWins is false, so the value is 5 with partials 0 and 1.
    return recordAdjoint(*node, {value, firstWins ? 1.0 : 0.0, firstWins ? 0.0 : 1.0, a, b},
                         result);
  }
  // A node and a number: the node's partial is 1 at a tie.
  const bool nodeWins = approxEqual(u, v) || (a ? firstWins : (larger ? v > u : v < u));
  // MAX(2, y) with y = 5: the node wins, and the partial 1 goes to the second place because a is
  // null. With y = 1 the value is 2 and the partial 0.
  const double partial = nodeWins ? 1 : 0;
  return recordAdjoint(*node, {value, a ? partial : 0, a ? 0 : partial, a, b}, result);
}

// Both partials reuse w = u^v: v / u * w for the base and ln(u) * w for the exponent. At u = 2, v
// = 3 they are 12 and 8 ln 2, about 5.545. The test on u comes first because of the division and
// the logarithm.
bool adjointPower(const Value& x, const Value& y, Value& result) {
  AdjointNode* node = takeAdjoint(x);
  if (!node) return false;
  const AdjointNode& a = nodeOf<AdjointNode>(x);
  const AdjointNode& b = nodeOf<AdjointNode>(y);
  const double u = a.value;
  const double v = b.value;
  if (u <= 0) return adjointFailure(x, kErrorInfeasibleArgument, result);
  const double w = std::pow(u, v);
  return recordAdjoint(*node, {w, v / u * w, std::log(u) * w, &a, &b}, result);
}

// Only the exponent varies, so the single partial is ln(c) * c^y: for c = 2 and y = 3, about
// 5.545.
bool constantAdjointPower(double c, const Value& y, Value& result) {
  AdjointNode* node = takeAdjoint(y);
  if (!node) return false;
  const AdjointNode& b = nodeOf<AdjointNode>(y);
  const double w = std::pow(c, b.value);
  return recordAdjoint(*node, {w, 0, std::log(c) * w, nullptr, &b}, result);
}

// The power rule with a fixed exponent: u = 3, c = 2 gives the value 9 and the partial 6. No
// logarithm is taken, so a negative base with a whole exponent works.
bool adjointPowerConstant(const Value& x, double c, Value& result) {
  AdjointNode* node = takeAdjoint(x);
  if (!node) return false;
  const AdjointNode& a = nodeOf<AdjointNode>(x);
  const double u = a.value;
  return recordAdjoint(*node, {std::pow(u, c), c * std::pow(u, c - 1), 0, &a, nullptr}, result);
}

}  // namespace kelvo
