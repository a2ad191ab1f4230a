/*
 * Evaluates operations on intervals that carry their derivatives along: a kernel computes the
 * result's enclosure, its partials by the chain rule, and a class describing its second
 * derivatives. Control runs from the public entry points, which unwrap the payloads and choose a
 * rule, to a shared area that is either a recording node or the thread's scratch, and then to a
 * hand-off into the result. Value and partials have to be in place before the class is computed,
 * since some class rules read them back from the result. Classes are computed only when the
 * context keeps them. A domain failure still gives a result, the NaN interval with zero partials,
 * and leaves its error on the context.
 */
#include "kelvomod/derivatives/IntervalGradientKernels.h"

#include "kelvomod/derivatives/CurvatureClass.h"
#include "kelvomod/derivatives/GradientKernels.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/derivatives/StoredPartials.h"
#include "kelvomod/derivatives/interval/IntervalKernels.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <optional>

namespace kelvo {
namespace {

using Curvature = CurvatureClass;

// What a kernel records of itself in a recording node.
struct RecordedIntervalStep {
  // Zero stands for an operation without a code of its own: the rounding kernel records it, and
  // functions whose code is zero are refused before they get here.
  std::int32_t code = 0;
  OperandSlot left;
  OperandSlot right;
  // Products, quotients and powers with a number supply it; shifts and extremes leave it empty,
  // and the node's constant is then not written.
  std::optional<double> constant;
};

// The area a kernel with interval-gradient operands x (and y) builds its
// result in: the next recording node when the thread records, else the
// thread's scratch, holding the operands' variables in their storage.
// Null (error 2) when there is none that can.
IntervalGradientValue* intervalGradientArea(const IntervalGradientValue& x,
                                            const IntervalGradientValue* y,
                                            const RecordedIntervalStep& step) {
  // Without a context there is nowhere to put an error, so the null result is the only sign.
  Context* c = x.context;
  if (!c) return nullptr;
  IntervalGradientValue* area = nullptr;
  if (threadRecordsOperations(*c)) {
    // A node counts only if its result can be sized for x's variables; otherwise area stays null
    // and the scratch below is tried.
    if (IntervalRecordingNode* node = c->nextIntervalRecordingNode();
        node && node->result.resize(x.varCount, c)) {
      node->operation = step.code;
      node->left.assign(step.left);
      node->right.assign(step.right);
      if (step.constant) node->constant = Interval::fromScalar(*step.constant);
      // The result's own slot points back to its node. Kernels record the slots of their operands,
      // so this is the link by which a later step can refer to this one.
      node->result.operand.init(0);
      node->result.operand.node = node;
      area = &node->result;
    }
  }
  if (!area)
    area = static_cast<IntervalGradientValue*>(c->derivativeScratch(kind::intervalGradient));
  // The storage form has to match: dense only if every operand is dense. Capacity is checked for
  // dense areas alone; an area of the wrong form or too small gives the error, not a partial
  // result.
  const bool dense = x.isDense() && (!y || y->isDense());
  if (!area || area->isDense() != dense || (dense && area->capacity < x.varCount)) {
    c->setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // Taken from x alone; y has a say only in the storage form.
  area->varCount = x.varCount;
  area->context = c;
  return area;
}

// r' = F x' + G y'.
void weighIntervalPartials(const IntervalGradientValue& x, const IntervalGradientValue& y,
                           IntervalGradientValue& r, const Interval& fx, const Interval& fy) {
  // The four callbacks cover a partial present in both operands, one in x alone, y's share added
  // to an entry already in the result, and one in y alone. In the third, e already carries the
  // weight fx, so only w is multiplied.
  combineStoredPartials(
      x, y, r,
      [&](const Interval& gx, const Interval& gy) {
        return Interval::add(Interval::mul(fx, gx), Interval::mul(fy, gy));
      },
      [&](const Interval& gx) { return Interval::mul(fx, gx); },
      [&](const Interval& e, const Interval& w) { return Interval::add(e, Interval::mul(fy, w)); },
      [&](const Interval& w) { return Interval::mul(fy, w); });
}

// Sets r's curvature class to rule() when the context keeps classes.
template <class Rule>
void keepCurvature(IntervalGradientValue& r, Rule rule) {
  // The rule is passed as a callable so that its interval work is skipped when classes are not
  // kept; the curvature field then stays as it was.
  if (r.context && r.context->curvatureClasses) r.curvature = rule();
}

bool handOffIntervalGradient(const IntervalGradientValue* area, Value& result) {
  if (!area) return false;
  area->copyInto(result);
  return result.kind == kind::intervalGradient && result.payload;
}

// An argument outside the function's domain: the error with the name, and
// the NaN interval with zero partials and class Zero.
bool failIntervalDomain(const IntervalGradientValue& x, ErrorCode code, const wchar_t* name,
                        std::int32_t recordedCode, Value& result) {
  // The area is taken in here, so a caller has to test its domain before asking for an area of its
  // own; otherwise a recording thread would take two nodes for one operation.
  if (x.context) x.context->setError(code, name);
  IntervalGradientValue* r =
      intervalGradientArea(x, nullptr, {recordedCode, x.operand, recordedNumberOperand(), {}});
  if (!r) return false;
  r->value = Interval::nanInterval();
  zeroStoredPartials(*r, Interval::fromScalar(0));
  // Set directly and not through keepCurvature, so it holds whether or not the context keeps
  // classes.
  r->curvature = Curvature::zero;
  return handOffIntervalGradient(r, result);
}

// A one-operand rule: value v, partials F x', and the curvature class
// (S(F) x a) + (S(H) x G(X)).
bool chainIntervalRule(const IntervalGradientValue& x, IntervalGradientValue* r, const Interval& v,
                       const Interval& f, const Interval& h, Value& result) {
  // Accepts the null of a failed area, which lets the power kernels pass theirs on without a test.
  if (!r) return false;
  r->value = v;
  mapStoredPartials(x, *r, [&f](const Interval& g) { return Interval::mul(f, g); });
  // Follows the second derivative of f(x): f' times x's own second derivatives plus f'' times the
  // outer product of x's gradient. F is the enclosure of f' and H that of f''.
  keepCurvature(*r, [&] {
    return Curvature::plus(Curvature::timesInterval(x.curvature, f),
                           Curvature::times(Curvature::ofInterval(h), Curvature::gradientOuter(x)));
  });
  return handOffIntervalGradient(r, result);
}

// A one-operand rule whose class is S(F) x a (slopes, weights, rounding).
bool slopeIntervalRule(const IntervalGradientValue& x, IntervalGradientValue* r, const Interval& v,
                       const Interval& f, Value& result) {
  // There is no second term because the slope is treated as constant. A null area is accepted here
  // as well, and the extreme with a number depends on that.
  if (!r) return false;
  r->value = v;
  mapStoredPartials(x, *r, [&f](const Interval& g) { return Interval::mul(f, g); });
  keepCurvature(*r, [&] { return Curvature::timesInterval(x.curvature, f); });
  return handOffIntervalGradient(r, result);
}

// --- The operators ---------------------------------------------------------

bool intervalScaled(double c, const IntervalGradientValue& x, bool constantLeft, Value& result) {
  // The side of the constant affects only the recorded operand order; value, partials and class
  // are the same either way.
  const RecordedIntervalStep step =
      constantLeft
          ? RecordedIntervalStep{recording::product, recordedNumberOperand(), x.operand, c}
          : RecordedIntervalStep{recording::product, x.operand, recordedNumberOperand(), c};
  IntervalGradientValue* r = intervalGradientArea(x, nullptr, step);
  if (!r) return false;
  r->value = Interval::scalarMul(c, x.value);
  mapStoredPartials(x, *r, [c](const Interval& g) { return Interval::scalarMul(c, g); });
  keepCurvature(*r, [&] { return Curvature::timesNumber(x.curvature, c); });
  return handOffIntervalGradient(r, result);
}

bool intervalProduct(const IntervalGradientValue& x, const IntervalGradientValue& y,
                     Value& result) {
  // Product rule: with points x = 3, y = 5 and partials 1 and 2, an entry becomes 1 * 5 + 3 * 2 =
  // 11.
  IntervalGradientValue* r =
      intervalGradientArea(x, &y, {recording::product, x.operand, y.operand, {}});
  if (!r) return false;
  const Interval vx = x.value;
  const Interval vy = y.value;
  r->value = Interval::mul(vx, vy);
  combineStoredPartials(
      x, y, *r,
      [&](const Interval& gx, const Interval& gy) {
        return Interval::add(Interval::mul(gx, vy), Interval::mul(vx, gy));
      },
      [&](const Interval& gx) { return Interval::mul(gx, vy); },
      [&](const Interval& e, const Interval& w) { return Interval::add(e, Interval::mul(vx, w)); },
      [&](const Interval& w) { return Interval::mul(vx, w); });
  keepCurvature(*r, [&] {
    // Differentiating xy twice gives y x'' + x y'' plus the mixed products of the two gradients;
    // the cross term stands for the last part.
    const std::int32_t first =
        Curvature::plus(Curvature::timesInterval(x.curvature, vy), Curvature::crossTerm(x, y));
    return Curvature::plus(first, Curvature::timesInterval(y.curvature, vx));
  });
  return handOffIntervalGradient(r, result);
}

// c - X (negated, constant first), X - c and -X.
bool intervalShifted(const IntervalGradientValue& x, double c, bool negated, bool constantLeft,
                     bool sum, Value& result) {
  // The flags are not independent: with sum set the value ignores negated while the partials and
  // class still follow it, so the two must not be set together. The callers below keep to that.
  const std::int32_t code = sum ? recording::addition : recording::subtraction;
  const RecordedIntervalStep step =
      constantLeft ? RecordedIntervalStep{code, recordedNumberOperand(), x.operand, {}}
                   : RecordedIntervalStep{code, x.operand, recordedNumberOperand(), {}};
  IntervalGradientValue* r = intervalGradientArea(x, nullptr, step);
  if (!r) return false;
  if (sum)
    r->value = Interval::addScalar(x.value, c);
  else if (negated)
    r->value = constantLeft ? Interval::scalarSub(c, x.value) : Interval::negate(x.value);
  else
    r->value = Interval::subScalar(x.value, c);
  // The constant drops out of the derivatives; only the sign of x matters.
  if (negated)
    mapStoredPartials(x, *r, [](const Interval& g) { return Interval::negate(g); });
  else
    mapStoredPartials(x, *r, [](const Interval& g) { return g; });
  keepCurvature(*r, [&] { return negated ? Curvature::negate(x.curvature) : x.curvature; });
  return handOffIntervalGradient(r, result);
}

bool intervalSumOrDifference(const IntervalGradientValue& x, const IntervalGradientValue& y,
                             bool sum, Value& result) {
  IntervalGradientValue* r = intervalGradientArea(
      x, &y, {sum ? recording::addition : recording::subtraction, x.operand, y.operand, {}});
  if (!r) return false;
  if (sum) {
    r->value = Interval::add(x.value, y.value);
    combineStoredPartials(
        x, y, *r, [](const Interval& gx, const Interval& gy) { return Interval::add(gx, gy); },
        [](const Interval& gx) { return gx; },
        [](const Interval& e, const Interval& w) { return Interval::add(e, w); },
        [](const Interval& w) { return w; });
  } else {
    r->value = Interval::sub(x.value, y.value);
    // In a difference, a partial that only y has is stored negated, as 0 - w, while one that only
    // x has passes unchanged.
    combineStoredPartials(
        x, y, *r, [](const Interval& gx, const Interval& gy) { return Interval::sub(gx, gy); },
        [](const Interval& gx) { return gx; },
        [](const Interval& e, const Interval& w) { return Interval::sub(e, w); },
        [](const Interval& w) { return Interval::negate(w); });
  }
  keepCurvature(*r, [&] {
    return sum ? Curvature::plus(x.curvature, y.curvature)
               : Curvature::minus(x.curvature, y.curvature);
  });
  return handOffIntervalGradient(r, result);
}

bool intervalReciprocalScaled(double c, const IntervalGradientValue& x, Value& result) {
  IntervalGradientValue* r = intervalGradientArea(
      x, nullptr, {recording::division, recordedNumberOperand(), x.operand, c});
  if (!r) return false;
  r->value = Interval::scalarDiv(c, x.value);
  // The slope of c/x is -c/x^2: for c = 6 and x = 2 the value is 3 and the slope -1.5.
  const Interval f = Interval::negate(Interval::scalarDiv(c, Interval::square(x.value)));
  mapStoredPartials(x, *r, [&f](const Interval& g) { return Interval::mul(g, f); });
  // Comes from differentiating r x = c twice: r x'' + x r'' + cross(x, r) = 0, solved for r''. The
  // cross term reads r's partials, so they have to be stored first.
  keepCurvature(*r, [&] {
    const std::int32_t inner = Curvature::plus(Curvature::timesInterval(x.curvature, r->value),
                                               Curvature::crossTerm(x, *r));
    return Curvature::overInterval(Curvature::negate(inner), x.value);
  });
  return handOffIntervalGradient(r, result);
}

bool intervalQuotient(const IntervalGradientValue& x, const IntervalGradientValue& y,
                      Value& result) {
  IntervalGradientValue* r =
      intervalGradientArea(x, &y, {recording::division, x.operand, y.operand, {}});
  if (!r) return false;
  const Interval vy = y.value;
  const Interval q = Interval::div(x.value, vy);
  r->value = q;
  // Uses (x' - y' q)/y, which reuses the quotient and needs no y^2: x = 6, y = 2 and partials 1
  // and 1 give q = 3 and (1 - 3)/2 = -1. In the third callback e is already x'/y, so only y's
  // share is subtracted.
  combineStoredPartials(
      x, y, *r,
      [&](const Interval& gx, const Interval& gy) {
        return Interval::div(Interval::sub(gx, Interval::mul(gy, q)), vy);
      },
      [&](const Interval& gx) { return Interval::div(gx, vy); },
      [&](const Interval& e, const Interval& w) {
        return Interval::sub(e, Interval::div(Interval::mul(w, q), vy));
      },
      [&](const Interval& w) { return Interval::div(Interval::mul(Interval::negate(w), q), vy); });
  // The same idea as for the reciprocal, from x = q y: q'' = (x'' - q y'' - cross(y, q))/y. Here
  // too r's partials have to be complete before the class is computed.
  keepCurvature(*r, [&] {
    const std::int32_t inner =
        Curvature::minus(Curvature::minus(x.curvature, Curvature::timesInterval(y.curvature, q)),
                         Curvature::crossTerm(y, *r));
    return Curvature::overInterval(inner, vy);
  });
  return handOffIntervalGradient(r, result);
}

bool intervalDividedByNumber(const IntervalGradientValue& x, double c, Value& result) {
  IntervalGradientValue* r = intervalGradientArea(
      x, nullptr, {recording::division, x.operand, recordedNumberOperand(), c});
  if (!r) return false;
  r->value = Interval::divScalar(x.value, c);
  mapStoredPartials(x, *r, [c](const Interval& g) { return Interval::divScalar(g, c); });
  // The class rule takes a factor, not a divisor, hence 1/c, which has the sign of c.
  keepCurvature(*r, [&] { return Curvature::timesNumber(x.curvature, 1 / c); });
  return handOffIntervalGradient(r, result);
}

// --- Functions -------------------------------------------------------------

bool intervalElementary(ElementaryFunction f, IntervalGradientValue& x, Value& result) {
  const std::int32_t code = recording::functionCode(f);
  // A reference to the operand's own interval, not a copy: where a function narrows its argument
  // to the domain, the operand itself is narrowed, and the slopes below read the new bounds.
  Interval& v = x.value;
  // The domain tests form a pass of their own ahead of the area, because the failure path takes an
  // area itself. A range only partly outside the domain goes on to the second switch.
  switch (f) {
    case ElementaryFunction::acos:
    case ElementaryFunction::asin:
      if (!Interval::intersects(v, Interval::fromBounds(-1, 1)))
        return failIntervalDomain(x, kErrorInfeasibleArgument,
                                  f == ElementaryFunction::acos ? L"IACOS" : L"IASIN", code,
                                  result);
      break;
    case ElementaryFunction::ln:
      // A range that ends at zero is refused, since ln needs something above it: [-1, 0] fails,
      // [-1, 4] passes.
      if (v.hi <= 0) return failIntervalDomain(x, kErrorInfeasibleArgument, L"ILN", code, result);
      break;
    case ElementaryFunction::sqrt:
      // Zero itself is in the domain, so [0, 0] passes here although ln refuses it.
      if (v.hi < 0) return failIntervalDomain(x, kErrorInfeasibleArgument, L"ISQRT", code, result);
      break;
    default:
      break;
  }
  IntervalGradientValue* r =
      intervalGradientArea(x, nullptr, {code, x.operand, recordedNumberOperand(), {}});
  if (!r) return false;
  switch (f) {
    case ElementaryFunction::abs: {
      // The slope is a single sign only when v stays clear of zero: [-3, -1] gives -1 and [2, 5]
      // gives 1, while [-1, 2], and also [0, 2], which merely touches zero, give [-1, 1].
      const double slope = v.hi < 0 ? -1 : 1;
      const Interval factor = v.hi < 0 || v.lo > 0 ? Interval::fromScalar(slope) : Interval(-1, 1);
      return slopeIntervalRule(x, r, Interval::abs(v), factor, result);
    }
    // Piecewise constant, so the partials are zeroed and x's partials are not read.
    case ElementaryFunction::sign:
      r->value = Interval::sign(v);
      zeroStoredPartials(*r, Interval::fromScalar(0));
      keepCurvature(*r, [] { return Curvature::zero; });
      return handOffIntervalGradient(r, result);
    case ElementaryFunction::acos:
    case ElementaryFunction::asin: {
      // Evaluated first, because it narrows v to [-1, 1] and the complement below has to be built
      // from the narrowed range.
      const Interval q = f == ElementaryFunction::acos ? Interval::acos(v) : Interval::asin(v);
      const Interval oneLess = Interval::scalarSub(1, Interval::square(v));
      // The root works on a copy, so the division for h still sees oneLess as it was computed.
      Interval under = oneLess;
      const Interval root = Interval::sqrt(under);
      const Interval factor = Interval::scalarDiv(f == ElementaryFunction::acos ? -1 : 1, root);
      // The second derivative is f' v/(1 - v^2), and the sign for acos comes in through factor.
      // For asin at v = 0.6: oneLess is 0.64, the factor 1/0.8 = 1.25, and h = 0.75/0.64, about
      // 1.17.
      const Interval h = Interval::div(Interval::mul(factor, v), oneLess);
      return chainIntervalRule(x, r, q, factor, h, result);
    }
    case ElementaryFunction::atan: {
      const Interval factor = Interval::scalarDiv(1, Interval::scalarAdd(1, Interval::square(v)));
      // The second derivative -2v/(1 + v^2)^2, using the slope already at hand: v = 1 gives the
      // factor 0.5 and h = -2 * 0.25 = -0.5.
      const Interval h = Interval::mul(Interval::scalarMul(-2, v), Interval::square(factor));
      return chainIntervalRule(x, r, Interval::atan(v), factor, h, result);
    }
    case ElementaryFunction::cos: {
      const Interval q = Interval::cos(v);
      // Slope -sin and second derivative -cos, the latter being the negated value.
      return chainIntervalRule(x, r, q, Interval::negate(Interval::sin(v)), Interval::negate(q),
                               result);
    }
    case ElementaryFunction::cosh: {
      const Interval q = Interval::cosh(v);
      return chainIntervalRule(x, r, q, Interval::sinh(v), q, result);
    }
    case ElementaryFunction::exp: {
      const Interval q = Interval::exp(v);
      // The exponential is its own first and second derivative, so q fills all three roles.
      return chainIntervalRule(x, r, q, q, q, result);
    }
    case ElementaryFunction::ln: {
      // Has to precede the division below: it raises v's lower bound to the domain, and v is then
      // the divisor of the partials.
      const Interval q = Interval::ln(v);
      r->value = q;
      mapStoredPartials(x, *r, [&v](const Interval& g) { return Interval::div(g, v); });
      // The slope 1/v and second derivative -1/v^2 are needed for the class alone, so they are
      // formed inside the rule: v = 2 gives 0.5 and -0.25.
      keepCurvature(*r, [&] {
        const Interval factor = Interval::scalarDiv(1, v);
        const Interval h = Interval::scalarDiv(-1, Interval::square(v));
        return Curvature::plus(
            Curvature::timesInterval(x.curvature, factor),
            Curvature::times(Curvature::ofInterval(h), Curvature::gradientOuter(x)));
      });
      return handOffIntervalGradient(r, result);
    }
    case ElementaryFunction::sin: {
      const Interval q = Interval::sin(v);
      const Interval factor = Interval::cos(v);
      r->value = q;
      mapStoredPartials(x, *r, [&factor](const Interval& g) { return Interval::mul(factor, g); });
      // The second derivative is -sin, so the class of q's term is subtracted and no negated
      // interval is formed.
      keepCurvature(*r, [&] {
        return Curvature::minus(
            Curvature::timesInterval(x.curvature, factor),
            Curvature::times(Curvature::ofInterval(q), Curvature::gradientOuter(x)));
      });
      return handOffIntervalGradient(r, result);
    }
    case ElementaryFunction::sinh: {
      const Interval q = Interval::sinh(v);
      return chainIntervalRule(x, r, q, Interval::cosh(v), q, result);
    }
    case ElementaryFunction::square: {
      // H = 2: the class of the square's second term is G(X).
      return chainIntervalRule(x, r, Interval::square(v), Interval::scalarMul(2, v),
                               Interval::fromScalar(2), result);
    }
    case ElementaryFunction::sqrt: {
      const Interval q = Interval::sqrt(v);
      const Interval factor = halfReciprocalAboveZero(q);
      r->value = q;
      mapStoredPartials(x, *r, [&factor](const Interval& g) { return Interval::mul(factor, g); });
      // The second derivative of the root equals -f'/(2v), so f' is factored out and multiplied in
      // last. At v = 4 the factor is 1/4 and inner 1/8, which gives -1/32.
      keepCurvature(*r, [&] {
        const Interval inner = halfReciprocalAboveZero(v);
        const std::int32_t bend =
            Curvature::times(Curvature::ofInterval(inner), Curvature::gradientOuter(x));
        return Curvature::timesInterval(Curvature::minus(x.curvature, bend), factor);
      });
      return handOffIntervalGradient(r, result);
    }
    case ElementaryFunction::tan:
    case ElementaryFunction::tanh: {
      const bool tan = f == ElementaryFunction::tan;
      const Interval q = tan ? Interval::tan(v) : Interval::tanh(v);
      const Interval squared = Interval::square(q);
      const Interval factor =
          tan ? Interval::scalarAdd(1, squared) : Interval::scalarSub(1, squared);
      r->value = q;
      mapStoredPartials(x, *r, [&factor](const Interval& g) { return Interval::mul(factor, g); });
      // Both functions have a second derivative that contains the slope: 2q f' for tan and -2q f'
      // for tanh. The slope is therefore applied once, outside the sum or difference. For tan at q
      // = 1 the slope is 2 and the second derivative 4.
      keepCurvature(*r, [&] {
        const std::int32_t bend = Curvature::times(Curvature::ofInterval(Interval::scalarMul(2, q)),
                                                   Curvature::gradientOuter(x));
        const std::int32_t sum =
            tan ? Curvature::plus(x.curvature, bend) : Curvature::minus(x.curvature, bend);
        return Curvature::timesInterval(sum, factor);
      });
      return handOffIntervalGradient(r, result);
    }
    default:
      return false;
  }
}

// The weight of a MAX or MIN operand: [1, 1] where it is surely selected,
// [0, 0] where surely not, else [0, 1].
Interval selectionWeight(bool surely, bool surelyNot) {
  // Arguments are (surely, surelyNot); the callers swap the same two tests to turn MAX into MIN.
  if (surely) return Interval::fromScalar(1);
  if (surelyNot) return Interval::fromScalar(0);
  return Interval(0, 1);
}

bool intervalExtremeWithNumber(bool larger, IntervalGradientValue& x, double c, bool constantLeft,
                               Value& result) {
  const std::int32_t code = larger ? recording::maximum : recording::minimum;
  const RecordedIntervalStep step =
      constantLeft ? RecordedIntervalStep{code, recordedNumberOperand(), x.operand, {}}
                   : RecordedIntervalStep{code, x.operand, recordedNumberOperand(), {}};
  // Not tested here: the work below does not touch r, and the slope rule returns false for a null
  // one.
  IntervalGradientValue* r = intervalGradientArea(x, nullptr, step);
  const Interval& v = x.value;
  const Interval value = larger ? Interval::scalarMax(c, v) : Interval::scalarMin(c, v);
  // Strict comparisons, so a number equal to a bound is undecided: for MAX with v = [2, 4], c = 1
  // gives [1], c = 5 gives [0] and c = 2 gives [0, 1].
  const Interval w =
      larger ? selectionWeight(v.lo > c, c > v.hi) : selectionWeight(c > v.hi, v.lo > c);
  return slopeIntervalRule(x, r, value, w, result);
}

bool intervalExtremeOfTwo(bool larger, const IntervalGradientValue& x,
                          const IntervalGradientValue& y, Value& result) {
  IntervalGradientValue* r = intervalGradientArea(
      x, &y, {larger ? recording::maximum : recording::minimum, x.operand, y.operand, {}});
  if (!r) return false;
  const Interval& vx = x.value;
  const Interval& vy = y.value;
  const bool xAbove = Interval::isAbove(vx, vy);
  const bool yAbove = Interval::isAbove(vy, vx);
  // The two weights mirror each other, so a sure choice gives [1] and [0]. For MAX of [1, 3] and
  // [2, 5] both are [0, 1], and the weighted sum of partials then encloses the partial of
  // whichever operand is larger.
  const Interval wx = larger ? selectionWeight(xAbove, yAbove) : selectionWeight(yAbove, xAbove);
  const Interval wy = larger ? selectionWeight(yAbove, xAbove) : selectionWeight(xAbove, yAbove);
  r->value = larger ? Interval::max(vx, vy) : Interval::min(vx, vy);
  weighIntervalPartials(x, y, *r, wx, wy);
  keepCurvature(*r, [&] {
    return Curvature::plus(Curvature::timesInterval(x.curvature, wx),
                           Curvature::timesInterval(y.curvature, wy));
  });
  return handOffIntervalGradient(r, result);
}

// Tests the payload as well as the kind, because unwrapping dereferences it without a check.
bool holdsIntervalGradient(const Value& v) { return v.kind == kind::intervalGradient && v.payload; }

}  // namespace

// Precondition: v holds a non-null payload of this kind. The cast is unchecked, and callers
// establish the kind beforehand.
IntervalGradientValue& intervalGradientOf(const Value& v) {
  auto& g = static_cast<IntervalGradientValue&>(*v.payload);
  // A payload never sized has no context of its own yet.
  if (!g.context) g.context = v.context;
  return g;
}

bool intervalGradientArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  const IntervalGradientValue& a = intervalGradientOf(x);
  const IntervalGradientValue& b = intervalGradientOf(y);
  switch (op) {
    case KernelOperation::product:
      return intervalProduct(a, b, result);
    case KernelOperation::difference:
      return intervalSumOrDifference(a, b, false, result);
    case KernelOperation::sum:
      return intervalSumOrDifference(a, b, true, result);
    case KernelOperation::quotient:
      return intervalQuotient(a, b, result);
  }
  return false;
}

// The value y is on the right, so the flags passed on mark the constant as the left operand, and
// the difference c - y also asks for negation.
bool constantIntervalGradientArithmetic(KernelOperation op, double c, const Value& y,
                                        Value& result) {
  const IntervalGradientValue& b = intervalGradientOf(y);
  switch (op) {
    case KernelOperation::product:
      return intervalScaled(c, b, true, result);
    case KernelOperation::difference:
      return intervalShifted(b, c, true, true, false, result);
    case KernelOperation::sum:
      return intervalShifted(b, c, false, true, true, result);
    case KernelOperation::quotient:
      return intervalReciprocalScaled(c, b, result);
  }
  return false;
}

bool intervalGradientConstantArithmetic(KernelOperation op, const Value& x, double c,
                                        Value& result) {
  const IntervalGradientValue& a = intervalGradientOf(x);
  switch (op) {
    case KernelOperation::product:
      return intervalScaled(c, a, false, result);
    case KernelOperation::difference:
      return intervalShifted(a, c, false, false, false, result);
    case KernelOperation::sum:
      return intervalShifted(a, c, false, false, true, result);
    case KernelOperation::quotient:
      return intervalDividedByNumber(a, c, result);
  }
  return false;
}

bool intervalGradientNegate(const Value& x, Value& result) {
  // The zero is a placeholder: on the negated path with the constant not on the left, the value is
  // a plain negation and c is not read.
  return intervalShifted(intervalGradientOf(x), 0, true, false, false, result);
}

bool intervalGradientFunction(ElementaryFunction f, const Value& x, Value& result) {
  // A code of zero marks a function this value type does not support; it is refused here, with the
  // result unwritten.
  if (recording::functionCode(f) == 0) {
    if (x.context) x.context->setError(kErrorInvalidOperation);
    return false;
  }
  return intervalElementary(f, intervalGradientOf(x), result);
}

// At least one operand has to hold an interval gradient; the final return takes y to be that one
// when x is not.
bool intervalGradientExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  if (holdsIntervalGradient(x) && holdsIntervalGradient(y))
    return intervalExtremeOfTwo(larger, intervalGradientOf(x), intervalGradientOf(y), result);
  if (holdsIntervalGradient(x))
    return intervalExtremeWithNumber(larger, intervalGradientOf(x), y.number, false, result);
  return intervalExtremeWithNumber(larger, intervalGradientOf(y), x.number, true, result);
}

bool intervalGradientPower(const Value& x, const Value& y, Value& result) {
  IntervalGradientValue& a = intervalGradientOf(x);
  const IntervalGradientValue& b = intervalGradientOf(y);
  // Tested ahead of the area for the same reason as in the elementary functions; the logarithm
  // below needs part of the base to be positive.
  if (a.value.hi <= 0)
    return failIntervalDomain(a, kErrorInfeasibleArgument, L"IPOW", recording::power, result);
  IntervalGradientValue* r =
      intervalGradientArea(a, &b, {recording::power, a.operand, b.operand, {}});
  if (!r) return false;
  const Interval q = Interval::pow(a.value, b.value);
  // Partials y x^(y-1) for the base and x^y ln(x) for the exponent: x = 2 and y = 3 give 12 and
  // about 5.55.
  const Interval fx =
      Interval::mul(b.value, Interval::pow(a.value, Interval::subScalar(b.value, 1)));
  const Interval fy = Interval::mul(q, Interval::ln(a.value));
  r->value = q;
  weighIntervalPartials(a, b, *r, fx, fy);
  // No class is derived when both base and exponent vary, so the result claims nothing about its
  // second derivatives.
  keepCurvature(*r, [] { return Curvature::unknown; });
  return handOffIntervalGradient(r, result);
}

bool constantIntervalGradientPower(double c, const Value& y, Value& result) {
  const IntervalGradientValue& b = intervalGradientOf(y);
  if (c <= 0)
    return failIntervalDomain(b, kErrorInfeasibleArgument, L"IPOW", recording::power, result);
  IntervalGradientValue* r =
      intervalGradientArea(b, nullptr, {recording::power, recordedNumberOperand(), b.operand, c});
  if (!r) return false;
  const Interval q = Interval::scalarPow(c, b.value);
  const double lnC = std::log(c);
  // The slope of c^y is c^y ln(c). It holds for c > 0, which the test above ensures.
  const Interval factor = Interval::mulScalar(q, lnC);
  r->value = q;
  mapStoredPartials(b, *r, [&factor](const Interval& g) { return Interval::mul(factor, g); });
  // The second derivative is the slope times ln(c) once more, so the slope is factored out: for c
  // = 2 and y = 3 it is 5.55 * 0.693, about 3.84.
  keepCurvature(*r, [&] {
    const std::int32_t bend =
        Curvature::times(Curvature::ofNumber(lnC), Curvature::gradientOuter(b));
    return Curvature::timesInterval(Curvature::plus(bend, b.curvature), factor);
  });
  return handOffIntervalGradient(r, result);
}

bool intervalGradientPowerConstant(const Value& x, double p, Value& result) {
  const IntervalGradientValue& a = intervalGradientOf(x);
  // A base range reaching zero is accepted, unlike for a varying exponent, because no logarithm is
  // taken.
  if (a.value.hi < 0)
    return failIntervalDomain(a, kErrorInfeasibleArgument, L"IPOW", recording::power, result);
  IntervalGradientValue* r =
      intervalGradientArea(a, nullptr, {recording::power, a.operand, recordedNumberOperand(), p});
  // The usual power rules p x^(p-1) and p (p-1) x^(p-2): p = 3 and x = 2 give the value 8, slope
  // 12 and second derivative 12.
  const Interval factor = Interval::scalarMul(p, Interval::powScalar(a.value, p - 1));
  const Interval h = Interval::scalarMul((p - 1) * p, Interval::powScalar(a.value, p - 2));
  return chainIntervalRule(a, r, Interval::powScalar(a.value, p), factor, h, result);
}

bool intervalGradientPowerInteger(const Value& x, std::int32_t n, Value& result) {
  const IntervalGradientValue& a = intervalGradientOf(x);
  // Only negative exponents divide by the base: [-1, 2] is refused for n = -1 and accepted for n =
  // 2.
  if (n < 0 && Interval::contains(a.value, 0))
    return failIntervalDomain(a, kErrorDivisionByZero, L"IPOW", recording::power, result);
  IntervalGradientValue* r = intervalGradientArea(
      a, nullptr, {recording::power, a.operand, recordedNumberOperand(), static_cast<double>(n)});
  const Interval factor = Interval::scalarMul(n, Interval::powInt(a.value, n - 1));
  // The coefficient is formed in double, since n (n - 1) outgrows 32 bits quickly: n = 100000
  // already gives about 10^10. For n = -1 and x = 2 the slope is -0.25 and h is 2 * 0.125 = 0.25.
  const Interval h =
      Interval::scalarMul(static_cast<double>(n) * (n - 1.0), Interval::powInt(a.value, n - 2));
  return chainIntervalRule(a, r, Interval::powInt(a.value, n), factor, h, result);
}

bool intervalGradientRounding(RoundingFunction f, const Value& x, double argument, double mode,
                              Value& result) {
  IntervalGradientValue& a = intervalGradientOf(x);
  // Recorded with operation code 0 and x as the left operand; neither argument nor mode goes into
  // the step.
  IntervalGradientValue* r =
      intervalGradientArea(a, nullptr, {0, a.operand, recordedNumberOperand(), {}});
  if (!r) return false;
  const Interval value = roundedInterval(f, a.value, argument, mode);
  // The rounding is given slope 1, so x's partials and class carry over as if the value had not
  // been rounded.
  return slopeIntervalRule(a, r, value, Interval::fromScalar(1), result);
}

}  // namespace kelvo
