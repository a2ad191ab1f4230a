/*
 * Decides whether a Value satisfies a unary test: anything, an equality, a one-sided bound or a
 * range. matchesUnaryTest picks the case from the two operators, then compares either with a
 * referenced symbol's Value or with the constants held in the test. Comparisons come down to
 * numbers, apart from case-insensitive text equality and the null checks. A text operand is first
 * parsed as a literal and has to agree in type with the other side.
 */
#include "kelvomod/decision/tables/UnaryTest.h"

#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/IsoTemporalText.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>

namespace kelvo {
namespace {

// A text read as any literal: its number, and its type code in type.
double readTestLiteral(const std::wstring& text, FeelTypeCode& type) {
  // Callers take a non-finite number as the sign that the text is not a literal, and check that
  // before they trust the type.
  int code = temporalcode::none;
  const double x = parseTemporalText(text, code, 0);
  type = code;
  return x;
}

bool compareTestNumbers(double a, double b, TestOperator op) {
  switch (op) {
    case testoperator::equal:
      return a == b;
    case testoperator::less:
      return a < b;
    case testoperator::lessEqual:
      return a <= b;
    case testoperator::greater:
      return a > b;
    case testoperator::greaterEqual:
      return a >= b;
    default:
      return false;
  }
}

// The Value a referenced bound stands for, in the calling thread's slot.
const Value& referencedValue(Symbol& reference) {
  // A symbol whose Value has no context has no slot to look up, so its own Value is used.
  Context* context = reference.value.context;
  return context ? slotValue(reference, context->threadIndex(), *context) : reference.value;
}

// The bound of the operator: the reference's Value when it has one that is
// not an array, else the constant.
bool compareWithBound(const Value& v, const UnaryTest& t, TestOperator op, Symbol* reference) {
  if (reference) {
    const Value& w = referencedValue(*reference);
    if (w.kind != kind::array) return compareByOperator(v, w, op);
  }
  return compareWithTestBound(v, t, op);
}

// A reference to an array turns equality into membership: one equal cell is enough, and an array
// without cells matches nothing. The test's constant is not consulted when there is a reference.
bool matchesEquality(const Value& v, const UnaryTest& t) {
  if (t.lowReference) {
    const Value& w = referencedValue(*t.lowReference);
    if (w.kind != kind::array || !w.array) return compareByOperator(v, w, testoperator::equal);
    for (std::int32_t r = 0; r < w.array->rows; ++r)
      for (std::int32_t c = 0; c < w.array->columns; ++c)
        if (compareByOperator(v, w.array->at(r, c), testoperator::equal)) return true;
    return false;
  }
  // A null-like value equals only a constant whose literal type is unknown.
  if (isNullLike(v)) return t.literalType == feeltype::unknown;
  if (v.kind == kind::boolean) return t.literalType == feeltype::boolean && v.number == t.low;
  if (isNumericOrTemporal(v)) return v.number == t.low;
  if (v.kind != kind::text) return false;
  if (t.literalType == feeltype::text) return equalsIgnoringAsciiCase(v.text, t.text);
  // Text against a non-text constant matches by meaning: a text that reads as 5 with the
  // constant's type equals a low of 5, however it is spelled.
  FeelTypeCode type = feeltype::unknown;
  const double x = readTestLiteral(v.text, type);
  return std::isfinite(x) && type == t.literalType && x == t.low;
}

}  // namespace

bool isNullLike(const Value& v) {
  return v.kind == kind::empty || v.kind == kind::missing || v.kind == kind::feelNull;
}

bool isNumericValue(const Value& v) { return v.kind == kind::integer || v.kind == kind::number; }

bool isNumericOrTemporal(const Value& v) { return isNumericValue(v) || isFeelTemporalKind(v.kind); }

bool isScalarOrFeel(const Value& v) {
  // The range comparison relies on the FEEL kinds from feelDate to feelNull being numbered
  // consecutively.
  return isScalarNumberKind(v.kind) || (v.kind >= kind::feelDate && v.kind <= kind::feelNull);
}

bool matchesUnaryTest(const Value& v, const UnaryTest& t) {
  if (t.lowOperator == testoperator::any) return true;
  // A failed equality ends as false: with equal as the low operator, none of the bound cases below
  // can apply.
  if (t.lowOperator == testoperator::equal && matchesEquality(v, t)) return true;
  const bool lowBound =
      t.lowOperator == testoperator::greater || t.lowOperator == testoperator::greaterEqual;
  const bool highBound =
      t.highOperator == testoperator::less || t.highOperator == testoperator::lessEqual;
  // A lone lower bound: for greater than 5, the value 5 fails and 6 passes.
  if (lowBound && t.highOperator == testoperator::none)
    return compareWithBound(v, t, t.lowOperator, t.lowReference);
  if (highBound && t.lowOperator == testoperator::none)
    return compareWithBound(v, t, t.highOperator, t.highReference);
  // Both ends must hold, each with its own operator and reference. For low 1 with greaterEqual and
  // high 10 with less, 1 passes both, while 10 passes the first and fails the second.
  if (lowBound && highBound)
    return compareWithBound(v, t, t.lowOperator, t.lowReference) &&
           compareWithBound(v, t, t.highOperator, t.highReference);
  return false;
}

bool compareWithTestBound(const Value& v, const UnaryTest& t, TestOperator op) {
  double x = 0;
  if (isNumericOrTemporal(v)) {
    x = v.number;
  } else if (v.kind == kind::text) {
    FeelTypeCode type = feeltype::unknown;
    x = readTestLiteral(v.text, type);
    // The types must agree before the numbers are compared, otherwise a date text could be ordered
    // against a plain number.
    if (!std::isfinite(x) || type != t.literalType) return false;
  } else {
    return false;
  }
  // The operator selects the constant: with low 1 and high 10, lessEqual compares 7 with 10, while
  // greaterEqual compares it with 1.
  const bool upper = op == testoperator::less || op == testoperator::lessEqual;
  return compareTestNumbers(x, upper ? t.high : t.low, op);
}

bool compareByOperator(const Value& v, const Value& w, TestOperator op) {
  const bool vText = v.kind == kind::text;
  const bool wText = w.kind == kind::text;
  if (vText && wText) {
    // Texts that are not literals can only be equal; they have no order, so the other operators
    // give false for them.
    if (op == testoperator::equal && equalsIgnoringAsciiCase(v.text, w.text)) return true;
    FeelTypeCode vType = feeltype::unknown;
    FeelTypeCode wType = feeltype::unknown;
    const double x = readTestLiteral(v.text, vType);
    const double y = readTestLiteral(w.text, wType);
    return std::isfinite(x) && std::isfinite(y) && vType == wType && compareTestNumbers(x, y, op);
  }
  if (vText || wText) {
    const Value& textSide = vText ? v : w;
    const Value& other = vText ? w : v;
    FeelTypeCode type = feeltype::unknown;
    const double x = readTestLiteral(textSide.text, type);
    ValueKind parsedKind = kind::feelNull;
    if (!std::isfinite(x) || !feelTypeToKind(type, parsedKind)) return false;
    // A text that reads as a number may meet an integer or a number; every other parsed kind has
    // to match exactly.
    const bool sameKind =
        parsedKind == other.kind || (parsedKind == kind::number && other.kind == kind::integer);
    if (!sameKind) return false;
    // The operands keep their order whichever side was the text: for less, text 3 against 5 tests
    // 3 < 5, and 5 against text 3 tests 5 < 3.
    return vText ? compareTestNumbers(x, other.number, op)
                 : compareTestNumbers(other.number, x, op);
  }
  // Integers and numbers mix freely, while other kinds compare only with their own kind, so a date
  // never compares with a number here.
  const bool comparable =
      (isNumericValue(v) && isNumericValue(w)) || (isScalarOrFeel(v) && v.kind == w.kind);
  return comparable && compareTestNumbers(v.number, w.number, op);
}

}  // namespace kelvo
