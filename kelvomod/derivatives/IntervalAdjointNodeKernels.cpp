/*
 * Evaluates arithmetic, elementary functions, extremes and powers on interval values for
 * reverse-mode differentiation. A kernel takes a node from the operand's context, reads the
 * operand intervals, and records the result's enclosure with the local partial for each of two
 * operand positions and references to the operand nodes. The shared recorder fills the node and
 * hands it to the result; no derivative is propagated here. A failed domain test takes the same
 * exit with a NaN interval, so its error has to be read from the context, not from the returned
 * bool. A kernel that gets no node returns false and leaves the result alone.
 */
#include "kelvomod/derivatives/IntervalAdjointNodeKernels.h"

#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/derivatives/NodeOperands.h"
#include "kelvomod/runtime/Context.h"

#include <cmath>

namespace kelvo {
namespace {

using IntervalAdjointNode = IntervalAdjointNodeValue;

// Everything a kernel computes before its node is written. The kernels fill it by position, so
// reordering the three intervals would still compile but swap values with partials.
struct IntervalAdjointStep {
  Interval value;
  Interval firstPartial;
  Interval secondPartial;
  // Null when that operand is a plain number; its partial is then [0].
  const IntervalAdjointNode* first;
  const IntervalAdjointNode* second;
};

Interval pointOf(double c) { return Interval::fromScalar(c); }

// True only when the copy left a payload of this kind in the result, so a failed copy reaches the
// caller as false.
bool handOffIntervalAdjoint(const IntervalAdjointNode& node, Value& result) {
  node.copyInto(result);
  return result.kind == kind::intervalAdjointNode && result.payload;
}

bool recordIntervalAdjoint(IntervalAdjointNode& node, const IntervalAdjointStep& s, Value& result) {
  node.value.assign(s.value);
  node.partials[0].assign(s.firstPartial);
  node.partials[1].assign(s.secondPartial);
  recordOperands(node, s.first, s.second);
  return handOffIntervalAdjoint(node, result);
}

// The failure node: the error (with its detail) on x's context, the NaN
// interval and zero partials; the references stay as they were.
bool intervalAdjointFailure(IntervalAdjointNode& node, const Value& x, ErrorCode code,
                            const wchar_t* detail, Value& result) {
  // The error and the returned bool are independent: the hand-off below can still return true,
  // with the NaN interval as the result.
  if (Context* c = nodeContext<IntervalAdjointNode>(x)) c->setError(code, detail);
  node.value.assign(Interval::nanInterval());
  node.partials[0].assign(pointOf(0));
  node.partials[1].assign(pointOf(0));
  return handOffIntervalAdjoint(node, result);
}

// Null when x yields no context or the context yields no node; the kernels test for this before
// reading operands.
IntervalAdjointNode* takeIntervalAdjoint(const Value& x) {
  Context* c = nodeContext<IntervalAdjointNode>(x);
  return c ? nextIntervalAdjointNode(*c) : nullptr;
}

bool refuseIntervalAdjointOperation(const Value& x) {
  if (Context* c = nodeContext<IntervalAdjointNode>(x)) c->setError(kErrorInvalidOperation);
  return false;
}

// The weight of an operand that gives the extreme: [1] when it surely
// does, [0] when it surely does not, [0, 1] when the ranges overlap.
Interval extremeWeight(bool surelyNot, bool surely) {
  // The order of the two flags matters: surelyNot comes first, and swapping them would turn a
  // weight of [1] into [0].
  if (surelyNot) return pointOf(0);
  if (surely) return pointOf(1);
  return Interval(0, 1);
}

}  // namespace

bool intervalAdjointArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  IntervalAdjointNode* node = takeIntervalAdjoint(x);
  if (!node) return false;
  const IntervalAdjointNode& a = nodeOf<IntervalAdjointNode>(x);
  const IntervalAdjointNode& b = nodeOf<IntervalAdjointNode>(y);
  // The rules below need the operand intervals both as factors and as partials, as in d(XY) = Y dX
  // + X dY.
  const Interval X = a.value;
  const Interval Y = b.value;
  switch (op) {
    case KernelOperation::product:
      return recordIntervalAdjoint(*node, {Interval::mul(X, Y), Y, X, &a, &b}, result);
    case KernelOperation::difference:
      return recordIntervalAdjoint(*node, {Interval::sub(X, Y), pointOf(1), pointOf(-1), &a, &b},
                                   result);
    case KernelOperation::sum:
      return recordIntervalAdjoint(*node, {Interval::add(X, Y), pointOf(1), pointOf(1), &a, &b},
                                   result);
    case KernelOperation::quotient:
      // Partials 1/Y and -X/Y^2. With the points X = 6 and Y = 2 they are 0.5 and -1.5, beside the
      // value 3.
      return recordIntervalAdjoint(
          *node,
          {Interval::div(X, Y), Interval::scalarDiv(1, Y),
           Interval::div(Interval::negate(X), Interval::square(Y)), &a, &b},
          result);
  }
  return false;
}

// The number takes the first position with a null reference and partial [0]; the node stays
// second, so the sign of c - X falls on the second partial.
bool constantIntervalAdjointArithmetic(KernelOperation op, double c, const Value& y,
                                       Value& result) {
  IntervalAdjointNode* node = takeIntervalAdjoint(y);
  if (!node) return false;
  const IntervalAdjointNode& b = nodeOf<IntervalAdjointNode>(y);
  const Interval X = b.value;
  switch (op) {
    case KernelOperation::product:
      return recordIntervalAdjoint(
          *node, {Interval::scalarMul(c, X), pointOf(0), pointOf(c), nullptr, &b}, result);
    case KernelOperation::difference:
      return recordIntervalAdjoint(
          *node, {Interval::scalarSub(c, X), pointOf(0), pointOf(-1), nullptr, &b}, result);
    case KernelOperation::sum:
      return recordIntervalAdjoint(
          *node, {Interval::scalarAdd(c, X), pointOf(0), pointOf(1), nullptr, &b}, result);
    case KernelOperation::quotient:
      // d(c/X) = -c/X^2: for c = 6 and X = 2 the value is 3 and the partial -1.5.
      return recordIntervalAdjoint(*node,
                                   {Interval::scalarDiv(c, X), pointOf(0),
                                    Interval::scalarDiv(-c, Interval::square(X)), nullptr, &b},
                                   result);
  }
  return false;
}

// Mirror of the constant-first kernel: the node is the first operand, and the second position is
// the empty one.
bool intervalAdjointConstantArithmetic(KernelOperation op, const Value& x, double c,
                                       Value& result) {
  IntervalAdjointNode* node = takeIntervalAdjoint(x);
  if (!node) return false;
  const IntervalAdjointNode& a = nodeOf<IntervalAdjointNode>(x);
  const Interval X = a.value;
  switch (op) {
    case KernelOperation::product:
      return recordIntervalAdjoint(
          *node, {Interval::mulScalar(X, c), pointOf(c), pointOf(0), &a, nullptr}, result);
    case KernelOperation::difference:
      return recordIntervalAdjoint(
          *node, {Interval::subScalar(X, c), pointOf(1), pointOf(0), &a, nullptr}, result);
    case KernelOperation::sum:
      return recordIntervalAdjoint(
          *node, {Interval::addScalar(X, c), pointOf(1), pointOf(0), &a, nullptr}, result);
    case KernelOperation::quotient: {
      // One reciprocal serves as both the multiplier of X and the partial, so the two agree: c = 4
      // gives X * 0.25 and the partial [0.25].
      const double q = 1 / c;
      return recordIntervalAdjoint(
          *node, {Interval::mulScalar(X, q), pointOf(q), pointOf(0), &a, nullptr}, result);
    }
  }
  return false;
}

bool intervalAdjointNegate(const Value& x, Value& result) {
  IntervalAdjointNode* node = takeIntervalAdjoint(x);
  if (!node) return false;
  const IntervalAdjointNode& a = nodeOf<IntervalAdjointNode>(x);
  return recordIntervalAdjoint(
      *node, {Interval::negate(a.value), pointOf(-1), pointOf(0), &a, nullptr}, result);
}

bool intervalAdjointFunction(ElementaryFunction f, const Value& x, Value& result) {
  // Unsupported functions are refused before a node is taken, unlike a domain failure, which fills
  // the node it took.
  switch (f) {
    case ElementaryFunction::log10:
    case ElementaryFunction::log2:
    case ElementaryFunction::logistic:
      return refuseIntervalAdjointOperation(x);  // graph nodes only
    default:
      break;
  }
  IntervalAdjointNode* node = takeIntervalAdjoint(x);
  if (!node) return false;
  const IntervalAdjointNode& a = nodeOf<IntervalAdjointNode>(x);
  // A mutable copy, because some functions narrow their argument; the operand's node keeps its own
  // interval, while the partials below use the narrowed one.
  Interval X = a.value;
  const auto unary = [&](const Interval& value, const Interval& partial) {
    return recordIntervalAdjoint(*node, {value, partial, pointOf(0), &a, nullptr}, result);
  };
  const auto infeasible = [&](const wchar_t* detail) {
    return intervalAdjointFailure(*node, x, kErrorInfeasibleArgument, detail, result);
  };
  const Interval unit(-1, 1);
  switch (f) {
    case ElementaryFunction::abs:
      return unary(Interval::abs(X), Interval::sign(X));
    case ElementaryFunction::sign:
      return unary(Interval::sign(X), pointOf(0));
    case ElementaryFunction::acos:
    case ElementaryFunction::asin: {
      const bool acos = f == ElementaryFunction::acos;
      // An X partly outside the domain is accepted: [0.5, 2] passes and is narrowed, while [2, 3]
      // fails.
      if (!Interval::intersects(X, unit)) return infeasible(acos ? L"IACOS" : L"IASIN");
      // The value narrows X to [-1, 1] first.
      const Interval value = acos ? Interval::acos(X) : Interval::asin(X);
      // Has to follow the value, so that the square is taken of the narrowed X; the slope is
      // 1/sqrt(1 - X^2), negated for acos.
      Interval complement = Interval::scalarSub(1, Interval::square(X));
      return unary(value, Interval::scalarDiv(acos ? -1 : 1, Interval::sqrt(complement)));
    }
    case ElementaryFunction::atan:
      return unary(Interval::atan(X),
                   Interval::scalarDiv(1, Interval::scalarAdd(1, Interval::square(X))));
    case ElementaryFunction::cos:
      return unary(Interval::cos(X), Interval::negate(Interval::sin(X)));
    case ElementaryFunction::sin:
      return unary(Interval::sin(X), Interval::cos(X));
    case ElementaryFunction::tan: {
      // The slope comes from the value itself, 1 + w^2 for tan and 1 - w^2 for tanh: w = 1 gives a
      // slope of 2 for tan.
      const Interval w = Interval::tan(X);
      return unary(w, Interval::scalarAdd(1, Interval::square(w)));
    }
    case ElementaryFunction::cosh:
      return unary(Interval::cosh(X), Interval::sinh(X));
    case ElementaryFunction::sinh:
      return unary(Interval::sinh(X), Interval::cosh(X));
    case ElementaryFunction::tanh: {
      const Interval w = Interval::tanh(X);
      return unary(w, Interval::scalarSub(1, Interval::square(w)));
    }
    case ElementaryFunction::exp: {
      const Interval w = Interval::exp(X);
      return unary(w, w);
    }
    case ElementaryFunction::ln: {
      // The negated comparison also sends a NaN bound to the failure. [-1, 4] passes, [-1, 0] does
      // not.
      if (!(X.hi > 0)) return infeasible(L"ILN");
      // The value raises X's lower bound to the domain first.
      const Interval value = Interval::ln(X);
      return unary(value, Interval::scalarDiv(1, X));
    }
    case ElementaryFunction::sqrt: {
      // Zero is allowed here, unlike for ln, so [0, 0] passes.
      if (!(X.hi >= 0)) return infeasible(L"ISQRT");
      const Interval w = Interval::sqrt(X);
      // The slope 1/(2 sqrt(X)) is built from the root already computed: X = 4 gives w = 2 and the
      // slope 0.25.
      return unary(w, halfReciprocalAboveZero(w));
    }
    case ElementaryFunction::square:
      return unary(Interval::square(X), Interval::scalarMul(2, X));
    default:
      return false;
  }
}

// At least one operand has to be a node: when x is not one, y is taken to be and supplies the
// context.
bool intervalAdjointExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  const bool xNode = x.kind == kind::intervalAdjointNode;
  const bool yNode = y.kind == kind::intervalAdjointNode;
  IntervalAdjointNode* node = takeIntervalAdjoint(xNode ? x : y);
  if (!node) return false;
  const IntervalAdjointNode* a = xNode ? &nodeOf<IntervalAdjointNode>(x) : nullptr;
  const IntervalAdjointNode* b = yNode ? &nodeOf<IntervalAdjointNode>(y) : nullptr;
  const Interval X = a ? a->value : pointOf(x.number);
  const Interval Y = b ? b->value : pointOf(y.number);
  Interval value;
  if (a && b)
    value = larger ? Interval::max(X, Y) : Interval::min(X, Y);
  else if (a)
    value = larger ? Interval::maxScalar(X, y.number) : Interval::minScalar(X, y.number);
  else
    value = larger ? Interval::scalarMax(x.number, Y) : Interval::scalarMin(x.number, Y);
  // For MAX the first operand surely gives the result when X lies above Y
  // and surely not when Y lies above X; MIN the other way round.
  const bool yAbove = Interval::isAbove(Y, X);
  const bool xAbove = Interval::isAbove(X, Y);
  // For MAX of [4, 6] and [1, 2] the weights are [1] and [0]; for [1, 3] and [2, 5] neither range
  // lies above the other and both weights are [0, 1].
  const Interval firstWeight =
      larger ? extremeWeight(yAbove, xAbove) : extremeWeight(xAbove, yAbove);
  const Interval secondWeight =
      larger ? extremeWeight(xAbove, yAbove) : extremeWeight(yAbove, xAbove);
  // A number's weight is replaced by [0], in keeping with its null reference.
  return recordIntervalAdjoint(
      *node, {value, a ? firstWeight : pointOf(0), b ? secondWeight : pointOf(0), a, b}, result);
}

bool intervalAdjointPower(const Value& x, const Value& y, Value& result) {
  IntervalAdjointNode* node = takeIntervalAdjoint(x);
  if (!node) return false;
  const IntervalAdjointNode& a = nodeOf<IntervalAdjointNode>(x);
  const IntervalAdjointNode& b = nodeOf<IntervalAdjointNode>(y);
  Interval X = a.value;
  const Interval Y = b.value;
  // The base needs some part above zero, since the second partial takes its logarithm.
  if (!(X.hi > 0))
    return intervalAdjointFailure(*node, x, kErrorInfeasibleArgument, L"IPOW", result);
  const Interval w = Interval::pow(X, Y);
  // The logarithm raises X's lower bound to its domain before X divides Y.
  const Interval second = Interval::mul(Interval::ln(X), w);
  // Y X^(Y-1) written as (Y/X) w, which reuses the power: X = 2 and Y = 3 give 1.5 * 8 = 12.
  const Interval first = Interval::mul(Interval::div(Y, X), w);
  return recordIntervalAdjoint(*node, {w, first, second, &a, &b}, result);
}

bool constantIntervalAdjointPower(double c, const Value& y, Value& result) {
  IntervalAdjointNode* node = takeIntervalAdjoint(y);
  if (!node) return false;
  const IntervalAdjointNode& b = nodeOf<IntervalAdjointNode>(y);
  // Tested after the node is taken, because the failure result needs one to fill. A NaN base fails
  // too.
  if (!(c > 0)) return intervalAdjointFailure(*node, y, kErrorInfeasibleArgument, L"IPOW", result);
  const Interval w = Interval::scalarPow(c, b.value);
  // The partial is c^Y ln(c): for c = 2 and Y = 3 it is 8 * 0.693, about 5.55.
  return recordIntervalAdjoint(
      *node, {w, pointOf(0), Interval::mulScalar(w, std::log(c)), nullptr, &b}, result);
}

bool intervalAdjointPowerConstant(const Value& x, double c, Value& result) {
  IntervalAdjointNode* node = takeIntervalAdjoint(x);
  if (!node) return false;
  const IntervalAdjointNode& a = nodeOf<IntervalAdjointNode>(x);
  const Interval X = a.value;
  // Zero is a permitted base here because no logarithm is needed; only a range wholly below zero,
  // or a NaN bound, fails.
  if (!(X.hi >= 0))
    return intervalAdjointFailure(*node, x, kErrorInfeasibleArgument, L"IPOW", result);
  return recordIntervalAdjoint(
      *node,
      {Interval::powScalar(X, c), Interval::scalarMul(c, Interval::powScalar(X, c - 1)), pointOf(0),
       &a, nullptr},
      result);
}

bool intervalAdjointPowerInteger(const Value& x, std::int32_t n, Value& result) {
  IntervalAdjointNode* node = takeIntervalAdjoint(x);
  if (!node) return false;
  const IntervalAdjointNode& a = nodeOf<IntervalAdjointNode>(x);
  const Interval X = a.value;
  // A negative power divides by X, so a range containing zero is refused whole: [-1, 2] fails for
  // n = -1 but not for n = 2.
  if (n < 0 && Interval::contains(X, 0))
    return intervalAdjointFailure(*node, x, kErrorDivisionByZero, L"IPOW", result);
  // For n = 0 the derivative is set to [0] directly; the general rule would evaluate X^-1, which a
  // range containing zero does not allow. For n = 3 and X = 2 it gives 3 * 4 = 12.
  const Interval derivative =
      n == 0 ? pointOf(0) : Interval::scalarMul(n, Interval::powInt(X, n - 1));
  return recordIntervalAdjoint(*node, {Interval::powInt(X, n), derivative, pointOf(0), &a, nullptr},
                               result);
}

}  // namespace kelvo
