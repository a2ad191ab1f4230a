/*
 * Computes the value and the first partial derivatives of arithmetic, elementary functions, MAX,
 * MIN and powers with gradient operands. The public functions unwrap the Values and choose a
 * kernel; the kernel asks for a result area, fills it and copies it into the result Value. The
 * area is either a node of the thread's recording, which also keeps the operation and its
 * operands, or the thread's scratch, which later kernels use again. In the symbolic-text mode the
 * same path composes texts in place of numbers and skips the argument tests.
 */
#include "kelvomod/derivatives/GradientKernels.h"

#include "kelvomod/derivatives/GradientTexts.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/derivatives/StoredPartials.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <optional>

namespace kelvo {
namespace {

// What a kernel records of itself in a recording node.
struct RecordedGradientStep {
  // The slots keep the order in which the operation is written: for 2 - x the number's slot is on
  // the left and x's operand on the right.
  std::int32_t code = 0;
  OperandSlot left;
  OperandSlot right;
  // Empty where a kernel passes no number; the node's constant field is then not written.
  std::optional<double> constant;
};

// The area a kernel with gradient operands x (and y) builds its result in:
// the next recording node when the thread records, else the thread's
// scratch, holding the operands' variables in their storage (dense when
// every gradient operand is) or, in the symbolic-text mode, texts for
// them. Null when there is none that can (error 2).
GradientValue* gradientResultArea(const GradientValue& x, const GradientValue* y,
                                  const RecordedGradientStep& step) {
  Context* c = x.context;
  if (!c) return nullptr;
  GradientValue* area = nullptr;
  if (threadRecordsOperations(*c)) {
    // The node is filled in only after its result could be sized. Without a node, or when the
    // sizing fails, area stays null and the scratch is used instead.
    if (RecordingNode* node = c->nextRecordingNode(); node && node->result.resize(x.varCount, c)) {
      node->operation = step.code;
      node->left.assign(step.left);
      node->right.assign(step.right);
      if (step.constant) node->constant = *step.constant;
      node->result.operand.init(0);
      // The result's operand points back at the node, so a later kernel that is given this operand
      // links its own step to this one.
      node->result.operand.node = node;
      area = &node->result;
    }
  }
  if (!area) area = static_cast<GradientValue*>(c->derivativeScratch(kind::gradient));
  if (c->symbolicText) {
    // The text list must have more entries than there are variables: 3 variables need at least 4.
    if (!area || area->gradText.size() <= static_cast<std::size_t>(x.varCount)) {
      c->setError(kErrorNotEnoughMemory);
      return nullptr;
    }
    area->varCount = x.varCount;
    area->context = c;
    return area;
  }
  // One operand that is not dense makes the result not dense. The area is not converted, so its
  // storage must already match, and a dense one must have room for a partial per variable.
  const bool dense = x.isDense() && (!y || y->isDense());
  if (!area || area->isDense() != dense || (dense && area->capacity < x.varCount)) {
    c->setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  area->varCount = x.varCount;
  // Setting the context here lets the kernels ask composesTexts of the area itself.
  area->context = c;
  return area;
}

// The result area handed to the result Value; false when there was none.
bool handOffGradient(const GradientValue* area, Value& result) {
  if (!area) return false;
  // The area belongs to the thread or its recording, so the result gets its content by copyInto
  // and success is judged by what arrived there.
  area->copyInto(result);
  return result.kind == kind::gradient && result.payload;
}

// Whether the kernels of x compose texts instead of numbers (and so test
// no argument).
bool composesTexts(const GradientValue& x) { return x.context && x.context->symbolicText; }

// The result area whose texts were composed (composed false: failed).
bool handOffTexts(bool composed, const GradientValue* area, Value& result) {
  // The texts are composed while the caller's argument is evaluated, so they are complete before
  // the hand-off; a failed composition leaves the result untouched.
  return composed && handOffGradient(area, result);
}

// A failed argument test: the error, and a copy of x as the result.
bool refuseGradientArgument(const GradientValue& x, ErrorCode code, Value& result) {
  // The return value tells whether the result holds a gradient, not whether the argument passed. A
  // refused argument can therefore return true, and the refusal shows only in the context's error.
  if (x.context) x.context->setError(code);
  x.copyInto(result);
  return result.kind == kind::gradient && result.payload;
}

// --- The operators ---------------------------------------------------------

bool gradientScalarMul(double c, const GradientValue& x, Value& result) {
  // The number takes the left slot and its value goes into the constant. gradientMulScalar
  // computes the same numbers and differs in the slot order and in the flag that tells the text
  // composer which operand comes first.
  GradientValue* r =
      gradientResultArea(x, nullptr, {recording::product, recordedNumberOperand(), x.operand, c});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeConstantTexts(KernelOperation::product, x, c, true, *r), r, result);
  r->value = c * x.value;
  mapStoredPartials(x, *r, [c](double g) { return g * c; });
  return handOffGradient(r, result);
}

bool gradientMulScalar(const GradientValue& x, double c, Value& result) {
  GradientValue* r =
      gradientResultArea(x, nullptr, {recording::product, x.operand, recordedNumberOperand(), c});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeConstantTexts(KernelOperation::product, x, c, false, *r), r, result);
  r->value = c * x.value;
  mapStoredPartials(x, *r, [c](double g) { return g * c; });
  return handOffGradient(r, result);
}

bool gradientMul(const GradientValue& x, const GradientValue& y, Value& result) {
  GradientValue* r = gradientResultArea(x, &y, {recording::product, x.operand, y.operand, {}});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeArithmeticTexts(KernelOperation::product, x, y, *r), r, result);
  const double a = x.value;
  const double b = y.value;
  r->value = a * b;
  // The four rules give a partial from both operands, from x alone, from y's w merged into an
  // entry e already made from x, and from y alone. The first must equal the second followed by the
  // third, or the outcome would depend on the storage. With a = 2, b = 5, gx = 3 and gy = 4, the
  // first gives 8 + 15 = 23, and the others give 15, then 15 + 8 = 23.
  combineStoredPartials(
      x, y, *r, [a, b](double gx, double gy) { return gy * a + gx * b; },
      [b](double gx) { return gx * b; }, [a](double e, double w) { return e + w * a; },
      [a](double w) { return w * a; });
  return handOffGradient(r, result);
}

bool gradientScalarSub(double c, const GradientValue& x, Value& result) {
  GradientValue* r = gradientResultArea(
      x, nullptr, {recording::subtraction, recordedNumberOperand(), x.operand, {}});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeConstantTexts(KernelOperation::difference, x, c, true, *r), r,
                        result);
  r->value = c - x.value;
  // The number affects only the value; the partials of c - x are those of x with the sign turned.
  mapStoredPartials(x, *r, [](double g) { return -g; });
  return handOffGradient(r, result);
}

bool gradientSub(const GradientValue& x, const GradientValue& y, Value& result) {
  GradientValue* r = gradientResultArea(x, &y, {recording::subtraction, x.operand, y.operand, {}});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeArithmeticTexts(KernelOperation::difference, x, y, *r), r, result);
  r->value = x.value - y.value;
  // Unlike in a sum, a partial that only y has must come out negated, which is what the last rule
  // does.
  combineStoredPartials(
      x, y, *r, [](double gx, double gy) { return gx - gy; }, [](double gx) { return gx; },
      [](double e, double w) { return e - w; }, [](double w) { return -w; });
  return handOffGradient(r, result);
}

bool gradientSubScalar(const GradientValue& x, double c, Value& result) {
  GradientValue* r = gradientResultArea(
      x, nullptr, {recording::subtraction, x.operand, recordedNumberOperand(), {}});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeConstantTexts(KernelOperation::difference, x, c, false, *r), r,
                        result);
  r->value = x.value - c;
  mapStoredPartials(x, *r, [](double g) { return g; });
  return handOffGradient(r, result);
}

bool gradientNegateKernel(const GradientValue& x, Value& result) {
  // Negation has no code of its own: it is recorded as the subtraction 0 - x, with 0 as the
  // constant.
  GradientValue* r = gradientResultArea(
      x, nullptr, {recording::subtraction, recordedNumberOperand(), x.operand, 0.0});
  if (!r) return false;
  if (composesTexts(*r)) return handOffTexts(composeNegationTexts(x, *r), r, result);
  r->value = -x.value;
  mapStoredPartials(x, *r, [](double g) { return -g; });
  return handOffGradient(r, result);
}

// c + x and x + c; the slots follow the order.
bool gradientAddConstant(const GradientValue& x, double c, bool constantLeft, Value& result) {
  // The numbers are the same for both orders, but the recorded slots and the composed text must
  // follow the order as written.
  const RecordedGradientStep step =
      constantLeft
          ? RecordedGradientStep{recording::addition, recordedNumberOperand(), x.operand, {}}
          : RecordedGradientStep{recording::addition, x.operand, recordedNumberOperand(), {}};
  GradientValue* r = gradientResultArea(x, nullptr, step);
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeConstantTexts(KernelOperation::sum, x, c, constantLeft, *r), r,
                        result);
  r->value = x.value + c;
  mapStoredPartials(x, *r, [](double g) { return g; });
  return handOffGradient(r, result);
}

bool gradientAdd(const GradientValue& x, const GradientValue& y, Value& result) {
  GradientValue* r = gradientResultArea(x, &y, {recording::addition, x.operand, y.operand, {}});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeArithmeticTexts(KernelOperation::sum, x, y, *r), r, result);
  r->value = x.value + y.value;
  // Where only one operand has a partial, it passes through unchanged, since the other adds
  // nothing.
  combineStoredPartials(
      x, y, *r, [](double gx, double gy) { return gx + gy; }, [](double gx) { return gx; },
      [](double e, double w) { return e + w; }, [](double w) { return w; });
  return handOffGradient(r, result);
}

bool gradientScalarDiv(double c, const GradientValue& x, Value& result) {
  // The divisor is tested before an area is requested, so a refused division takes no recording
  // node.
  if (!composesTexts(x) && x.value == 0)
    return refuseGradientArgument(x, kErrorDivisionByZero, result);
  GradientValue* r =
      gradientResultArea(x, nullptr, {recording::division, recordedNumberOperand(), x.operand, c});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeConstantTexts(KernelOperation::quotient, x, c, true, *r), r, result);
  const double q = c / x.value;
  const double v = x.value;
  r->value = q;
  // The slope of c / x is -c / x^2, written here with the quotient already at hand. For c = 6 and
  // x = 2, q is 3 and a partial of 1 becomes -3 / 2 = -1.5.
  mapStoredPartials(x, *r, [q, v](double g) { return (-g * q) / v; });
  return handOffGradient(r, result);
}

bool gradientDiv(const GradientValue& x, const GradientValue& y, Value& result) {
  // The divisor is y, but on refusal it is the dividend x that is copied into the result.
  if (!composesTexts(x) && y.value == 0)
    return refuseGradientArgument(x, kErrorDivisionByZero, result);
  GradientValue* r = gradientResultArea(x, &y, {recording::division, x.operand, y.operand, {}});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeArithmeticTexts(KernelOperation::quotient, x, y, *r), r, result);
  const double q = x.value / y.value;
  const double d = y.value;
  r->value = q;
  // This is the quotient rule with q in place of x / y. For x = 6, y = 2 and both partials 1, q is
  // 3 and the result is (1 - 3) / 2 = -1, the same as (1 * 2 - 6 * 1) / 4.
  combineStoredPartials(
      x, y, *r, [q, d](double gx, double gy) { return (gx - gy * q) / d; },
      [d](double gx) { return gx / d; }, [q, d](double e, double w) { return e - q * w / d; },
      [q, d](double w) { return (-w * q) / d; });
  return handOffGradient(r, result);
}

bool gradientDivScalar(const GradientValue& x, double c, Value& result) {
  if (!composesTexts(x) && c == 0) return refuseGradientArgument(x, kErrorDivisionByZero, result);
  GradientValue* r =
      gradientResultArea(x, nullptr, {recording::division, x.operand, recordedNumberOperand(), c});
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeConstantTexts(KernelOperation::quotient, x, c, false, *r), r,
                        result);
  r->value = x.value / c;
  mapStoredPartials(x, *r, [c](double g) { return g / c; });
  return handOffGradient(r, result);
}

// --- Functions -------------------------------------------------------------

double gradientSignOf(double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); }

// Whether v lies outside the domain where f has a finite derivative.
bool outsideDomain(ElementaryFunction f, double v) {
  switch (f) {
    case ElementaryFunction::acos:
    case ElementaryFunction::asin:
      // The end points are refused as well, because 1 - v * v is 0 there and the partials are
      // divided by its root.
      return v <= -1 || v >= 1;
    case ElementaryFunction::ln:
    case ElementaryFunction::sqrt:
      // Zero is refused along with the negative numbers: the partials of ln are divided by v and
      // those of sqrt by twice the root, and both are 0 there.
      return v <= 0;
    default:
      return false;
  }
}

// f(x) with the chain rule: value q, each partial factor(q) times x's
// (dense) or mapped by rule (for the rules whose form is not a product).
bool gradientChainRule(const GradientValue& x, ElementaryFunction f, Value& result) {
  // The symbolic-text mode tests no argument.
  if (!composesTexts(x) && outsideDomain(f, x.value))
    return refuseGradientArgument(x, kErrorInfeasibleArgument, result);
  // Kept in a local because the rules below need the argument itself while the result area is
  // being written.
  const double v = x.value;
  GradientValue* r = gradientResultArea(
      x, nullptr, {recording::functionCode(f), x.operand, recordedNumberOperand(), {}});
  if (!r) return false;
  if (composesTexts(*r)) return handOffTexts(composeFunctionTexts(f, x, *r), r, result);
  // Writes the value first, then sends x's partials through the rule, so that a case supplies only
  // the function value and its slope.
  const auto apply = [&](double q, auto rule) {
    r->value = q;
    mapStoredPartials(x, *r, rule);
    return handOffGradient(r, result);
  };
  switch (f) {
    case ElementaryFunction::abs: {
      // At v = 0 the sign is 0, so the partials of the absolute value are taken as 0 there.
      const double s = gradientSignOf(v);
      return apply(std::fabs(v), [s](double g) { return s * g; });
    }
    case ElementaryFunction::sign:
      r->value = gradientSignOf(v);
      // The slope is taken as 0 everywhere, the jump at 0 included, so x's partials are not read
      // at all.
      zeroStoredPartials(*r, 0.0);
      return handOffGradient(r, result);
    case ElementaryFunction::acos: {
      // For v = 0.6 the root is 0.8, and a partial of 1 becomes -1.25. The arcsine below has the
      // same slope with the opposite sign.
      const double root = std::sqrt(1 - v * v);
      return apply(std::acos(v), [root](double g) { return -g / root; });
    }
    case ElementaryFunction::asin: {
      const double root = std::sqrt(1 - v * v);
      return apply(std::asin(v), [root](double g) { return g / root; });
    }
    case ElementaryFunction::atan:
      return apply(std::atan(v), [v](double g) { return g / (v * v + 1); });
    case ElementaryFunction::cos: {
      const double s = std::sin(v);
      return apply(std::cos(v), [s](double g) { return -s * g; });
    }
    case ElementaryFunction::cosh: {
      const double s = std::sinh(v);
      return apply(std::cosh(v), [s](double g) { return s * g; });
    }
    case ElementaryFunction::exp: {
      // The exponential is its own slope, so the one computed value serves for both.
      const double q = std::exp(v);
      return apply(q, [q](double g) { return g * q; });
    }
    case ElementaryFunction::ln:
      return apply(std::log(v), [v](double g) { return g / v; });
    case ElementaryFunction::sin: {
      const double c = std::cos(v);
      return apply(std::sin(v), [c](double g) { return c * g; });
    }
    case ElementaryFunction::sinh: {
      const double c = std::cosh(v);
      return apply(std::sinh(v), [c](double g) { return c * g; });
    }
    case ElementaryFunction::square:
      return apply(v * v, [v](double g) { return v * 2 * g; });
    case ElementaryFunction::sqrt: {
      // For v = 4 the root is 2, and a partial of 1 becomes 1 / (2 * 2) = 0.25.
      const double q = std::sqrt(v);
      return apply(q, [q](double g) { return g / (q * 2); });
    }
    case ElementaryFunction::tan: {
      // The slope 1 + tan^2 comes from the value just computed, without a further trigonometric
      // call; tanh below uses 1 - tanh^2 in the same way.
      const double q = std::tan(v);
      return apply(q, [q](double g) { return (q * q + 1) * g; });
    }
    case ElementaryFunction::tanh: {
      const double q = std::tanh(v);
      return apply(q, [q](double g) { return (1 - q * q) * g; });
    }
    // gradientFunction turns away functions whose recording code is 0 before they get here. The
    // coded functions and the cases of this switch are the same set, so a new function has to be
    // added to both.
    default:
      return false;
  }
}

// MAX or MIN of the gradient x and the number c, c first when constantLeft.
bool gradientExtremeWithNumber(bool larger, const GradientValue& x, double c, bool constantLeft,
                               Value& result) {
  // a and b stand in the order as written, which decides the value when neither is beyond the
  // other: b is then taken.
  const double a = constantLeft ? c : x.value;
  const double b = constantLeft ? x.value : c;
  const RecordedGradientStep step{larger ? recording::maximum : recording::minimum,
                                  constantLeft ? recordedNumberOperand() : x.operand,
                                  constantLeft ? x.operand : recordedNumberOperand(),
                                  {}};
  GradientValue* r = gradientResultArea(x, nullptr, step);
  if (!r) return false;
  if (composesTexts(*r))
    return handOffTexts(composeExtremeWithNumberTexts(larger, x, c, constantLeft, *r), r, result);
  r->value = (larger ? a > b : a < b) ? a : b;
  // The value follows the exact comparison, but the partials follow approxEqual first: close to a
  // tie x's partials are kept even if the number supplied the value. Away from a tie, the maximum
  // of x and 5 is 5 with zero partials at x = 2, and 7 with x's partials at x = 7.
  bool takesX = approxEqual(a, b);
  if (!takesX) {
    const double v = x.value;
    if (larger)
      takesX = constantLeft ? v >= c : v > c;
    else
      takesX = constantLeft ? v <= c : v < c;
  }
  if (takesX)
    mapStoredPartials(x, *r, [](double g) { return g; });
  else
    zeroStoredPartials(*r, 0.0);
  return handOffGradient(r, result);
}

bool gradientExtremeOfTwo(bool larger, const GradientValue& x, const GradientValue& y,
                          Value& result) {
  const RecordedGradientStep step{
      larger ? recording::maximum : recording::minimum, x.operand, y.operand, {}};
  GradientValue* r = gradientResultArea(x, &y, step);
  if (!r) return false;
  if (composesTexts(*r)) return handOffTexts(composeExtremeTexts(larger, x, y, *r), r, result);
  const double a = x.value;
  const double b = y.value;
  r->value = (larger ? a > b : a < b) ? a : b;
  // At a near tie, partials of -3 and 2 give -3 for MAX and MIN alike, and equal magnitudes take
  // y's.
  if (approxEqual(a, b)) {
    // Each partial the one of larger magnitude.
    combineStoredPartials(
        x, y, *r, [](double gx, double gy) { return std::fabs(gx) > std::fabs(gy) ? gx : gy; },
        [](double gx) { return gx; },
        [](double e, double w) { return std::fabs(e) > std::fabs(w) ? e : w; },
        [](double w) { return w; });
  } else {
    // The same comparison chose the value above, so the value and the partials come from the same
    // operand.
    const bool takesX = larger ? a > b : a < b;
    mapStoredPartials(takesX ? x : y, *r, [](double g) { return g; });
  }
  return handOffGradient(r, result);
}

// The payload is tested besides the kind because gradientOf dereferences it.
bool holdsGradient(const Value& v) { return v.kind == kind::gradient && v.payload; }

}  // namespace

GradientValue& gradientOf(const Value& v) {
  // The Value must hold a gradient payload, as neither the pointer nor the kind is checked here.
  // The payload can be changed through a const Value, which the next step relies on.
  auto& g = static_cast<GradientValue&>(*v.payload);
  // A payload never sized has no context of its own yet.
  if (!g.context) g.context = v.context;
  return g;
}

std::int32_t recording::functionCode(ElementaryFunction f) {
  // These numbers are stored in the recording nodes as the operation, so whatever reads a
  // recording must use the same ones. 0 marks a function without a gradient kernel.
  switch (f) {
    case ElementaryFunction::abs:
      return 5;
    case ElementaryFunction::acos:
      return 6;
    case ElementaryFunction::asin:
      return 7;
    case ElementaryFunction::atan:
      return 8;
    case ElementaryFunction::cos:
      return 9;
    case ElementaryFunction::cosh:
      return 10;
    case ElementaryFunction::exp:
      return 11;
    case ElementaryFunction::ln:
      return 12;
    case ElementaryFunction::sign:
      return 18;
    case ElementaryFunction::sin:
      return 19;
    case ElementaryFunction::sinh:
      return 20;
    case ElementaryFunction::square:
      return 21;
    case ElementaryFunction::sqrt:
      return 22;
    case ElementaryFunction::tan:
      return 23;
    case ElementaryFunction::tanh:
      return 24;
    default:
      return 0;
  }
}

bool gradientArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  const GradientValue& a = gradientOf(x);
  const GradientValue& b = gradientOf(y);
  switch (op) {
    case KernelOperation::product:
      return gradientMul(a, b, result);
    case KernelOperation::difference:
      return gradientSub(a, b, result);
    case KernelOperation::sum:
      return gradientAdd(a, b, result);
    case KernelOperation::quotient:
      return gradientDiv(a, b, result);
  }
  return false;
}

bool constantGradientArithmetic(KernelOperation op, double c, const Value& y, Value& result) {
  const GradientValue& b = gradientOf(y);
  switch (op) {
    case KernelOperation::product:
      return gradientScalarMul(c, b, result);
    case KernelOperation::difference:
      return gradientScalarSub(c, b, result);
    case KernelOperation::sum:
      // The kernel takes the gradient first, and the flag true tells it that the number was
      // written on the left.
      return gradientAddConstant(b, c, true, result);
    case KernelOperation::quotient:
      return gradientScalarDiv(c, b, result);
  }
  return false;
}

bool gradientConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result) {
  const GradientValue& a = gradientOf(x);
  switch (op) {
    case KernelOperation::product:
      return gradientMulScalar(a, c, result);
    case KernelOperation::difference:
      return gradientSubScalar(a, c, result);
    case KernelOperation::sum:
      return gradientAddConstant(a, c, false, result);
    case KernelOperation::quotient:
      return gradientDivScalar(a, c, result);
  }
  return false;
}

bool gradientNegate(const Value& x, Value& result) {
  return gradientNegateKernel(gradientOf(x), result);
}

bool gradientFunction(ElementaryFunction f, const Value& x, Value& result) {
  // log10, log2 and logistic have no code and stop here with an error, before the operand's
  // payload is touched.
  if (recording::functionCode(f) == 0) {
    if (x.context) x.context->setError(kErrorInvalidOperation);
    return false;
  }
  return gradientChainRule(gradientOf(x), f, result);
}

bool gradientExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  // At least one operand must hold a gradient. When x does not, y is taken to be one without a
  // further test, and x contributes only its number.
  if (holdsGradient(x) && holdsGradient(y))
    return gradientExtremeOfTwo(larger, gradientOf(x), gradientOf(y), result);
  if (holdsGradient(x))
    return gradientExtremeWithNumber(larger, gradientOf(x), y.number, false, result);
  return gradientExtremeWithNumber(larger, gradientOf(y), x.number, true, result);
}

bool gradientPower(const Value& x, const Value& y, Value& result) {
  const GradientValue& a = gradientOf(x);
  const GradientValue& b = gradientOf(y);
  // The partials use the logarithm of the base and divide by the base, so it must be positive even
  // when the exponent is a whole number. On refusal the result is a copy of the base.
  if (!composesTexts(a) && a.value <= 0)
    return refuseGradientArgument(a, kErrorInfeasibleArgument, result);
  GradientValue* r = gradientResultArea(a, &b, {recording::power, a.operand, b.operand, {}});
  if (!r) return false;
  if (composesTexts(*r)) return handOffTexts(composePowerTexts(a, b, *r), r, result);
  const double base = a.value;
  const double e = b.value;
  const double q = std::pow(base, e);
  const double lnBase = std::log(base);
  r->value = q;
  // For base 2 and exponent 3, q is 8. A partial of 1 in the base alone gives 8 * 3 / 2 = 12,
  // which is 3 * 2^2; a partial of 1 in the exponent alone gives ln 2 * 8, about 5.545.
  combineStoredPartials(
      a, b, *r, [=](double gx, double gy) { return (lnBase * gy + (e / base) * gx) * q; },
      [=](double gx) { return q * e / base * gx; },
      [=](double sum, double w) { return sum + lnBase * q * w; },
      [=](double w) { return lnBase * q * w; });
  return handOffGradient(r, result);
}

bool constantGradientPower(double c, const Value& y, Value& result) {
  const GradientValue& b = gradientOf(y);
  GradientValue* r =
      gradientResultArea(b, nullptr, {recording::power, recordedNumberOperand(), b.operand, c});
  if (!r) return false;
  if (composesTexts(*r)) return handOffTexts(composeConstantPowerTexts(c, b, *r), r, result);
  const double q = std::pow(c, b.value);
  const double lnC = std::log(c);
  r->value = q;
  // The slope of c^y is ln(c) * c^y, so the logarithm and the power are computed once and shared
  // by all partials.
  mapStoredPartials(b, *r, [=](double g) { return lnC * q * g; });
  return handOffGradient(r, result);
}

bool gradientPowerConstant(const Value& x, double p, Value& result) {
  const GradientValue& a = gradientOf(x);
  GradientValue* r =
      gradientResultArea(a, nullptr, {recording::power, a.operand, recordedNumberOperand(), p});
  if (!r) return false;
  if (composesTexts(*r)) return handOffTexts(composePowerConstantTexts(a, p, *r), r, result);
  // For x = 3 and p = 2 this is 3, and a partial of 1 becomes 3 * 2 = 6. Computing the lower power
  // directly, and not as the value divided by x, gives a partial of 0 at x = 0 where the division
  // would be 0 / 0.
  const double below = std::pow(a.value, p - 1);
  r->value = std::pow(a.value, p);
  mapStoredPartials(a, *r, [=](double g) { return below * p * g; });
  return handOffGradient(r, result);
}

}  // namespace kelvo
