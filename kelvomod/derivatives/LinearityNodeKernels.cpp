/*
 * Reduces each operation on linearity nodes to one new node that holds a class per operand and the
 * operands' references; no numeric result is computed. The entry points choose the two classes and
 * an optional diagnostic name, then hand them to recordLinearity, which takes the node, fills it,
 * copies it into the result and logs the diagnostic. A constant operand is passed as class none
 * with a null reference, and its value matters only where a 0 may cancel the other operand or an
 * exponent equals 2.
 */
#include "kelvomod/derivatives/LinearityNodeKernels.h"

#include "kelvomod/derivatives/LinearityStructure.h"
#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/derivatives/NodeOperands.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/OperatorServices.h"

namespace kelvo {
namespace {

using LinearityNode = LinearityNodeValue;

constexpr const wchar_t* kLinearityQuotientName = L"Operator /";
constexpr const wchar_t* kLinearityPowerName = L"POWER";

// A null operand pointer stands for a constant and goes with class none. The reverse does not
// hold: an operand cancelled by a zero constant has class none but keeps its pointer.
struct LinearityStep {
  std::int32_t firstClass;
  std::int32_t secondClass;
  const LinearityNode* first;
  const LinearityNode* second;
  const wchar_t* nonLinearName;  // the diagnostic 13 of the operation, or null
};

// Takes a node on the context of the node operand x, records the step,
// copies the node into result and records the step's diagnostic.
bool recordLinearity(const Value& x, const LinearityStep& s, Value& result) {
  // x must be the operand that is a node, because the context is looked up through it; the forms
  // with a constant on the left therefore pass their y here.
  Context* c = nodeContext<LinearityNode>(x);
  LinearityNode* node = c ? nextLinearityNode(*c) : nullptr;
  if (!node) return false;
  node->operandClasses = {s.firstClass, s.secondClass};
  // The references are recorded before copyInto writes result, which matters when result is the
  // same Value as an operand.
  recordOperands(*node, s.first, s.second);
  node->copyInto(result);
  if (s.nonLinearName)
    c->addDiagnostic(structurediagnostic::nonLinear, s.nonLinearName, c->currentSymbol());
  return result.kind == kind::linearityNode && result.payload;
}

// The class of a node multiplied by the constant c (or c divided by it):
// usual unless c is 0 and the zero rule holds.
std::int32_t classUnlessCancelled(const Value& x, double c, std::int32_t usual) {
  // The zero test is exact: -0.0 also counts as 0, while 1e-300 or NaN keeps the usual class.
  Context* context = nodeContext<LinearityNode>(x);
  return c == 0 && context && cancellationGateOpen(*context) ? degree::none : usual;
}

// Null also tells linearityFunction that the function has no kernel here, so adding a name to this
// switch makes that function a smooth one.
const wchar_t* elementaryName(ElementaryFunction f) {
  switch (f) {
    case ElementaryFunction::acos:
      return L"ACOS";
    case ElementaryFunction::asin:
      return L"ASIN";
    case ElementaryFunction::atan:
      return L"ATAN";
    case ElementaryFunction::cos:
      return L"COS";
    case ElementaryFunction::cosh:
      return L"COSH";
    case ElementaryFunction::exp:
      return L"EXP";
    case ElementaryFunction::ln:
      return L"LN";
    case ElementaryFunction::sin:
      return L"SIN";
    case ElementaryFunction::sinh:
      return L"SINH";
    case ElementaryFunction::sqrt:
      return L"SQRT";
    case ElementaryFunction::tan:
      return L"TAN";
    case ElementaryFunction::tanh:
      return L"TANH";
    default:
      return nullptr;
  }
}

}  // namespace

bool linearityArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  const LinearityNode& a = nodeOf<LinearityNode>(x);
  const LinearityNode& b = nodeOf<LinearityNode>(y);
  switch (op) {
    // A product is quadratic in each operand and logs nothing, while a quotient is smooth in the
    // numerator as well as in the divisor.
    case KernelOperation::product:
      return recordLinearity(x, {degree::quadratic, degree::quadratic, &a, &b, nullptr}, result);
    case KernelOperation::difference:
    case KernelOperation::sum:
      return recordLinearity(x, {degree::linear, degree::linear, &a, &b, nullptr}, result);
    case KernelOperation::quotient:
      return recordLinearity(x, {degree::smooth, degree::smooth, &a, &b, kLinearityQuotientName},
                             result);
  }
  return false;
}

bool constantLinearityArithmetic(KernelOperation op, double c, const Value& y, Value& result) {
  const LinearityNode& b = nodeOf<LinearityNode>(y);
  switch (op) {
    // 3 * y records the classes none and linear; 0 * y under the zero rule records none twice,
    // though the node still refers to y.
    case KernelOperation::product:
      return recordLinearity(
          y, {degree::none, classUnlessCancelled(y, c, degree::linear), nullptr, &b, nullptr},
          result);
    case KernelOperation::difference:
    case KernelOperation::sum:
      return recordLinearity(y, {degree::none, degree::linear, nullptr, &b, nullptr}, result);
    case KernelOperation::quotient: {
      // k decides the diagnostic as well: 5 / y is smooth and logged, while 0 / y under the zero
      // rule has class none and is not logged.
      const std::int32_t k = classUnlessCancelled(y, c, degree::smooth);
      return recordLinearity(
          y, {degree::none, k, nullptr, &b, k == degree::smooth ? kLinearityQuotientName : nullptr},
          result);
    }
  }
  return false;
}

bool linearityConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result) {
  const LinearityNode& a = nodeOf<LinearityNode>(x);
  switch (op) {
    case KernelOperation::product:
      return recordLinearity(
          x, {classUnlessCancelled(x, c, degree::linear), degree::none, &a, nullptr, nullptr},
          result);
    case KernelOperation::difference:
    case KernelOperation::sum:
      return recordLinearity(x, {degree::linear, degree::none, &a, nullptr, nullptr}, result);
    // x / 4 becomes x * 0.25 and stays linear without a diagnostic. The zero rule sees the
    // reciprocal and not c, so it applies only where 1 / c is 0, as for an infinite c.
    case KernelOperation::quotient:
      // x / c is x * (1 / c).
      return linearityConstantArithmetic(KernelOperation::product, x, 1 / c, result);
  }
  return false;
}

bool linearityNegate(const Value& x, Value& result) {
  const LinearityNode& a = nodeOf<LinearityNode>(x);
  return recordLinearity(x, {degree::linear, degree::none, &a, nullptr, nullptr}, result);
}

bool linearityFunction(ElementaryFunction f, const Value& x, Value& result) {
  const LinearityNode& a = nodeOf<LinearityNode>(x);
  // SQUARE has to be handled before the name lookup, which gives null for it and would lead to the
  // error branch.
  if (f == ElementaryFunction::square)
    return recordLinearity(x, {degree::quadratic, degree::none, &a, nullptr, nullptr}, result);
  const wchar_t* name = elementaryName(f);
  if (!name) {
    // ABS and SIGN are structure operations; the others have no kind-19
    // kernel.
    if (Context* c = nodeContext<LinearityNode>(x)) c->setError(kErrorInvalidOperation);
    return false;
  }
  return recordLinearity(x, {degree::smooth, degree::none, &a, nullptr, name}, result);
}

bool linearityPower(const Value& x, const Value& y, Value& result) {
  return recordLinearity(x,
                         {degree::smooth, degree::smooth, &nodeOf<LinearityNode>(x),
                          &nodeOf<LinearityNode>(y), kLinearityPowerName},
                         result);
}

// The base has no influence: even 0 or 1 raised to y is recorded as smooth, without the zero rule.
bool constantLinearityPower(double /*c*/, const Value& y, Value& result) {
  return recordLinearity(
      y, {degree::none, degree::smooth, nullptr, &nodeOf<LinearityNode>(y), kLinearityPowerName},
      result);
}

// x ^ 2 gets the same record as SQUARE, so both spellings agree. The comparison is exact;
// exponents such as 3, 0.5 or 1 are smooth and logged.
bool linearityPowerConstant(const Value& x, double c, Value& result) {
  const bool square = c == 2;
  return recordLinearity(
      x,
      {square ? degree::quadratic : degree::smooth, degree::none, &nodeOf<LinearityNode>(x),
       nullptr, square ? nullptr : kLinearityPowerName},
      result);
}

}  // namespace kelvo
