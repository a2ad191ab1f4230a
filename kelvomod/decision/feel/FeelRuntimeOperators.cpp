/*
 * Evaluates the FEEL operators on operands popped from the evaluation stack. binaryOp takes the
 * pair and, for lists, works out a common shape and passes the element pairs to applyOperator.
 * That method settles errors and nulls, converts a text facing a temporal value, and dispatches to
 * one apply routine per operator family. Those routines catch the FEEL-specific pairs of kinds
 * first and leave the remainder to the general runtime operators. An error or non-finite temporal
 * outcome becomes null with a warning only once control is back in applyOperator.
 */
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/functions/date/FeelTemporal.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/IsoTemporalText.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <cwchar>

namespace kelvo {

namespace {

bool isFeelDurationKind(ValueKind k) {
  return k == kind::feelYearsMonths || k == kind::feelDaysTime;
}
bool isFeelDateLike(ValueKind k) { return k == kind::feelDate || k == kind::feelDateTime; }
bool isNumberLike(ValueKind k) { return k <= kind::number; }
bool isAbsent(ValueKind k) { return k == kind::feelNull || k == kind::empty; }

// The whole text as a decimal number by the standard C conversion.
bool wholeTextNumber(const std::wstring& text, double& x) {
  // For an empty text wcstod leaves end at the start, which is also the end of the text, so the
  // comparison below would accept it as a number.
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  x = std::wcstod(text.c_str(), &end);
  // Requiring the conversion to reach the end refuses trailing characters, a blank included: "12 "
  // fails, while " 12" passes because wcstod skips leading white space.
  return end == text.c_str() + text.size();
}

// The number comes in by value, so it is already computed when release() drops what v held.
void setKindNumber(Value& v, ValueKind k, double x) {
  v.release();
  v.setKind(k);
  v.number = x;
}

void setBool(Value& v, bool b) {
  v.release();
  v.setBoolean(b ? 1 : 0);
}

void assignGeneral(Value& result, const Value& general) {
  // The general routines are given result to write into and may return that same Value; assigning
  // it to itself is skipped.
  if (&general != &result) result.assign(general);
}

// Both texts numeric: their combination as a number, else null.
template <class Combine>
void combineNumericTexts(const Value& a, const Value& b, Value& result, Combine combine) {
  // Used by '*', '/' and '-', where "6" and "4" give 24, 1.5 and 2. '+' does not come here,
  // because two texts are joined instead.
  double x = 0;
  double y = 0;
  if (wholeTextNumber(a.text, x) && wholeTextNumber(b.text, y))
    setKindNumber(result, kind::number, combine(x, y));
  else
    setFeelNull(result);
}

// The parse request and expected result code for a text facing kind k;
// false for kinds whose texts are never converted (dateTime among them).
bool temporalRequestFor(ValueKind k, int& requested, int& expected) {
  switch (k) {
    case kind::feelDate:
      requested = temporaltype::date;
      expected = temporalcode::date;
      return true;
    case kind::feelTime:
      requested = temporaltype::time;
      expected = temporalcode::time;
      return true;
    case kind::feelYearsMonths:
      requested = temporaltype::duration;
      expected = temporalcode::yearsMonths;
      return true;
    case kind::feelDaysTime:
      requested = temporaltype::duration;
      expected = temporalcode::daysTime;
      return true;
    default:
      return false;
  }
}

// A copy of the text operand converted to the other operand's temporal
// kind; false when the text does not hold that kind.
bool convertTextToTemporal(const Value& textOperand, ValueKind target, Value& converted) {
  int requested = 0;
  int expected = 0;
  // With a dateTime, a null or a plain number opposite, the text stays a text and the operator's
  // own rules for texts apply.
  if (!temporalRequestFor(target, requested, expected)) return false;
  int code = temporalcode::none;
  const double x = parseTemporalText(textOperand.text, code, requested);
  // Both duration kinds send the same request, so the returned code is what tells them apart: a
  // days-and-time text facing a years-and-months value is refused here.
  if (!std::isfinite(x) || code != expected) return false;
  // The caller's operand is left alone; only this copy takes the new kind.
  setKindNumber(converted, target, x);
  return true;
}

// Exponents 0.5 and 2 go to the square root and squaring routines, other scalar pairs to the
// general power routine. A left operand at or above the error kind matches no branch's inner test
// and falls through to null.
void applyPower(const Value& a, const Value& b, Value& result) {
  auto& left = const_cast<Value&>(a);  // the power routines only read their operands
  auto& right = const_cast<Value&>(b);
  const bool leftScalar = a.kind < kind::error;
  // The kind is tested before the number, so that the number field of a text or temporal exponent
  // is not mistaken for 0.5 or 2.
  if (isNumberLike(b.kind) && b.number == 0.5) {
    if (leftScalar) return assignGeneral(result, *fnSQRT(&result, &left));
  } else if (isNumberLike(b.kind) && b.number == 2) {
    if (leftScalar) return assignGeneral(result, *squareValue(&result, &left));
  } else if (leftScalar && b.kind < kind::error) {
    return assignGeneral(result, *fnPOWER(&result, &left, &right));
  }
  setFeelNull(result);
}

void applyMultiply(const Value& a, const Value& b, Value& result) {
  const bool da = isFeelDurationKind(a.kind);
  const bool db = isFeelDurationKind(b.kind);
  // Null and text are settled before the duration tests, so a duration is never multiplied by
  // either: "3" * "4" gives 12, but "3" * 4 gives null.
  if (a.kind == kind::feelNull || b.kind == kind::feelNull) return setFeelNull(result);
  if (a.kind == kind::text && b.kind == kind::text)
    return combineNumericTexts(a, b, result, [](double x, double y) { return x * y; });
  if (a.kind == kind::text || b.kind == kind::text) return setFeelNull(result);
  // Two durations multiply as bare counts and the product is a plain number, not a duration.
  if (da && db) return setKindNumber(result, kind::number, a.number * b.number);
  // A single duration enters the general multiplication as its bare count, with the operand order
  // kept.
  if (da) return assignGeneral(result, multiply(a.number, b));
  if (db) return assignGeneral(result, multiply(a, b.number));
  assignGeneral(result, multiply(a, b));
}

void applyDivide(const Value& a, const Value& b, Value& result) {
  const bool da = isFeelDurationKind(a.kind);
  const bool db = isFeelDurationKind(b.kind);
  if (a.kind == kind::feelNull) return setFeelNull(result);
  if (a.kind == kind::text && b.kind == kind::text)
    return combineNumericTexts(a, b, result, [](double x, double y) { return x / y; });
  if (a.kind == kind::text) return setFeelNull(result);
  // The ratio of two durations is a plain number: counts 12 and 4 give 3.
  if (da && db) return setKindNumber(result, kind::number, a.number / b.number);
  if (da) return assignGeneral(result, divide(a.number, b));
  if (db) return assignGeneral(result, divide(a, b.number));
  assignGeneral(result, divide(a, b));
}

// A date or dateTime moved by a duration count (negated for '-').
void shiftDateLike(const Value& date, const Value& duration, double sign, Value& result) {
  // The kind of the duration decides the unit of the count: months for years-and-months, otherwise
  // the unit of the other duration kind. The result keeps the date's own kind, so a date stays a
  // date. An overflow to a non-finite number is left for applyOperator to turn into null.
  const bool months = duration.kind == kind::feelYearsMonths;
  const double count = sign * duration.number;
  const double moved = date.kind == kind::feelDate
                           ? feelAddDuration(date.number, count, months)
                           : feelAddDurationToDateTime(date.number, count, months);
  setKindNumber(result, date.kind, moved);
}

// The tests run from the pairs that give null, through the temporal sums, to the general addition.
// Their order matters: once the text and number tests have passed, the temporal branches need to
// look only at which temporal kinds meet.
void applyAdd(const Value& a, const Value& b, Value& result) {
  const ValueKind ka = a.kind;
  const ValueKind kb = b.kind;
  // An empty value counts as absent here as well as null, so the sum is null and the empty value
  // is not taken for zero.
  if (isAbsent(ka) || isAbsent(kb)) return setFeelNull(result);
  // By now a text facing a date, time or duration may have been converted by applyOperator, so two
  // texts here really are two texts: "1" + "2" gives "12".
  if (ka == kind::text && kb == kind::text) return assignGeneral(result, concatValues(a, b));
  const auto numberOrTemporal = [](ValueKind k) {
    return isNumberLike(k) || isFeelTemporalKind(k);
  };
  if ((ka == kind::text && numberOrTemporal(kb)) || (kb == kind::text && numberOrTemporal(ka)))
    return setFeelNull(result);
  // A temporal value and a bare number have no common unit, so date + 1 is null; a duration is
  // needed to move a date.
  if ((isFeelTemporalKind(ka) && isNumberLike(kb)) || (isFeelTemporalKind(kb) && isNumberLike(ka)))
    return setFeelNull(result);
  if (isFeelDateLike(ka) && isFeelDurationKind(kb)) return shiftDateLike(a, b, 1, result);
  // Addition works in either order, so the date is passed first whichever side it stood on.
  if (isFeelDateLike(kb) && isFeelDurationKind(ka)) return shiftDateLike(b, a, 1, result);
  if (ka == kind::feelTime && kb == kind::feelDaysTime)
    return setKindNumber(result, kind::feelTime, timeAddSeconds(a.number, b.number));
  if (kb == kind::feelTime && ka == kind::feelDaysTime)
    return setKindNumber(result, kind::feelTime, timeAddSeconds(b.number, a.number));
  // Durations add up only within one kind, since one counts months and the other does not; 14 and
  // 3 of the same kind give 17 of that kind.
  if (ka == kb && isFeelDurationKind(ka)) return setKindNumber(result, ka, a.number + b.number);
  assignGeneral(result, add(a, b));
}

void applySubtract(const Value& a, const Value& b, Value& result) {
  const ValueKind ka = a.kind;
  const ValueKind kb = b.kind;
  if (kb == kind::feelNull || (ka == kind::feelNull && isNumberLike(kb)))
    return setFeelNull(result);
  // Unlike '+', '-' reads two texts as numbers: "5" - "3" gives 2, and "5" - "x" gives null.
  if (ka == kind::text && kb == kind::text)
    return combineNumericTexts(a, b, result, [](double x, double y) { return x - y; });
  if (ka == kind::text || kb == kind::text) return setFeelNull(result);
  // A date and a dateTime may be mixed here; the difference is a days-and-time duration in either
  // case.
  if (isFeelDateLike(ka) && isFeelDateLike(kb))
    return setKindNumber(result, kind::feelDaysTime, feelSecondsBetween(a.number, b.number));
  // A date minus a duration is the addition of the negated count: minus 3 months moves by -3.
  if (isFeelDateLike(ka) && isFeelDurationKind(kb)) return shiftDateLike(a, b, -1, result);
  if (ka == kind::feelTime && kb == kind::feelTime)
    return setKindNumber(result, kind::feelDaysTime, timeDiffSeconds(a.number, b.number));
  if (ka == kind::feelTime && kb == kind::feelDaysTime)
    return setKindNumber(result, kind::feelTime, timeAddSeconds(a.number, -b.number));
  if (ka == kb && isFeelDurationKind(ka)) {
    const double difference = a.number - b.number;
    // Only a positive difference keeps the duration kind: 14 - 3 is a duration of 11, while 3 - 14
    // gives the plain number -11 and equal counts give the number 0. Unary minus on a duration
    // likewise gives a plain number.
    return setKindNumber(result, difference > 0 ? ka : kind::number, difference);
  }
  assignGeneral(result, subtract(a, b));
}

// The casts rely on the caller having checked that both kinds are feelRange. A range without a
// payload equals nothing, not even another one without a payload.
bool rangesEqual(const Value& a, const Value& b) {
  const auto* ra = static_cast<const FeelRange*>(a.payload.get());
  const auto* rb = static_cast<const FeelRange*>(b.payload.get());
  return ra && rb && ra->equals(*rb);
}

// '=' (negate false) and '!='.
void applyEquality(const Value& a, const Value& b, bool sameTemporal, bool negate, Value& result) {
  const bool na = a.kind == kind::feelNull;
  const bool nb = b.kind == kind::feelNull;
  bool equal = false;
  if (na || nb) {
    equal = na && nb;
  } else if (a.kind == kind::text || b.kind == kind::text) {
    // A text that could be converted to the other side's temporal kind no longer arrives as a
    // text; one that still does can equal only another text.
    equal = a.kind == b.kind && a.text == b.text;
  } else if (a.kind == kind::feelRange && b.kind == kind::feelRange) {
    equal = rangesEqual(a, b);
  } else if (sameTemporal) {
    equal = a.number == b.number;
  } else {
    // The general comparison is asked in its own not-equal form, and its outcome is passed on as
    // it is, not forced into a boolean.
    return assignGeneral(result, negate ? compareNotEqual(a, b) : compareEqual(a, b));
  }
  // With equal true, '=' gives true and '!=' gives false; with equal false the two swap.
  setBool(result, equal != negate);
}

// Two texts compare as texts, same-kind temporal values by their numbers, and other pairs by the
// general comparison. A null, or a text facing something else, makes the order unknown, so the
// result is null rather than false.
void applyOrdering(FeelOperator op, const Value& a, const Value& b, bool sameTemporal,
                   Value& result) {
  if (a.kind == kind::text && b.kind == kind::text) {
    // The comparison goes by character code and not by numeric value, so "10" < "9" is true.
    const int c = a.text.compare(b.text);
    const bool holds = op == feelop::less        ? c < 0
                       : op == feelop::greater   ? c > 0
                       : op == feelop::lessEqual ? c <= 0
                                                 : c >= 0;
    return setBool(result, holds);
  }
  if (a.kind == kind::feelNull || b.kind == kind::feelNull || a.kind == kind::text ||
      b.kind == kind::text)
    return setFeelNull(result);
  if (sameTemporal) {
    const double x = a.number;
    const double y = b.number;
    const bool holds = op == feelop::less        ? x < y
                       : op == feelop::greater   ? x > y
                       : op == feelop::lessEqual ? x <= y
                                                 : x >= y;
    return setBool(result, holds);
  }
  switch (op) {
    case feelop::less:
      return assignGeneral(result, compareLess(a, b));
    case feelop::greater:
      return assignGeneral(result, compareGreater(a, b));
    case feelop::lessEqual:
      return assignGeneral(result, compareLessEqual(a, b));
    // applyOperator sends here whatever its own cases do not name, so '>=' is the operator that
    // remains.
    default:
      return assignGeneral(result, compareGreaterEqual(a, b));
  }
}

// 'and' (isAnd) and 'or' over evaluated operands.
void applyConnective(const Value& a, const Value& b, bool isAnd, Value& result) {
  const bool ba = a.kind == kind::boolean;
  const bool bb = b.kind == kind::boolean;
  // The truth flags are false for operands that are not booleans as well, which is why the test
  // below checks ba and bb again before trusting a false.
  const bool ta = ba && a.number != 0;
  const bool tb = bb && b.number != 0;
  if (ba && bb) return setBool(result, isAnd ? (ta && tb) : (ta || tb));
  // The deciding value: false for 'and', true for 'or'.
  const bool decisive = !isAnd;
  if ((ba && ta == decisive) || (bb && tb == decisive)) return setBool(result, decisive);
  setFeelNull(result);
}

// Membership: the shared matcher, except that a scalar in a list that
// matches no element gives the outcome of the last comparison (null when
// the last element compared gives null; false for an empty list).
void applyMembership(const Value& a, const Value& b, Value& result) {
  const bool listThere = b.kind == kind::array && b.array;
  // A list on the left is matched as a whole, and a right side that is not a list has no elements
  // to walk, so both go to the shared matcher.
  if (a.kind == kind::array || !listThere) {
    a.matchesSomeRow(b, result);
    return;
  }
  // Set before the loop because an empty list never enters it.
  setBool(result, false);
  const ValueArray& list = *b.array;
  for (std::int32_t r = 0; r < list.rows; ++r)
    for (std::int32_t c = 0; c < list.columns; ++c)
      if (a.matchesValue(list.at(r, c), result)) return;
}

// Only temporal kinds are tested for being finite; an infinite or NaN plain number passes through
// as a number.
bool isInvalidFeelResult(const Value& v) {
  return v.kind == kind::error || (isFeelTemporalKind(v.kind) && !std::isfinite(v.number));
}

}  // namespace

void setFeelNull(Value& v) {
  v.release();
  v.setKind(kind::feelNull);
}

// Expects result to be separate from both operands, which the apply routines still read while
// producing it.
void FeelRuntime::applyOperator(FeelOperator op, const Value& leftIn, const Value& rightIn,
                                const FeelExpression* expression, const FunctionFrame* scope,
                                Value& result) {
  // Errors pass through before anything else, the left one first, so they are neither converted to
  // null nor reported again as a failed operation.
  if (leftIn.kind == kind::error) return void(result.assign(leftIn));
  if (rightIn.kind == kind::error) return void(result.assign(rightIn));
  if (!isFeelBinaryOperator(op)) {
    const std::wstring detail = feelDetail(
        {L"expression '", feelSourceText(expression), L"' in '", feelScopeName(scope), L"' scope"});
    context_->setError(kErrorInvalidOperation, detail.c_str());
    result.release();
    return;
  }
  // Two nulls give null without a warning, except for the operators to which null is a comparable
  // value: null = null is true, and null in a list can be found.
  if (leftIn.kind == kind::feelNull && rightIn.kind == kind::feelNull && op != feelop::equal &&
      op != feelop::notEqual && op != feelop::in)
    return setFeelNull(result);

  // A text facing a date, time or duration is read as one, in a copy.
  const Value* left = &leftIn;
  const Value* right = &rightIn;
  // Declared at this level because left or right may point to it until the dispatch below has
  // finished.
  Value converted(context_);
  bool sameTemporal = isSameTemporalKind(left->kind, right->kind);
  // The kinds from feelDate upward include null, but convertTextToTemporal refuses a null target,
  // so a text facing null stays a text. Two texts do not get past this test.
  if (!sameTemporal && (left->kind >= kind::feelDate || right->kind >= kind::feelDate)) {
    if (left->kind == kind::text && convertTextToTemporal(*left, right->kind, converted)) {
      // After the conversion both sides have the same kind by construction, so the flag is set by
      // hand instead of being computed again. It lets equality and ordering compare the numbers
      // directly.
      left = &converted;
      sameTemporal = true;
    } else if (right->kind == kind::text && convertTextToTemporal(*right, left->kind, converted)) {
      right = &converted;
      sameTemporal = true;
    }
  }

  const Value& a = *left;
  const Value& b = *right;
  switch (op) {
    case feelop::power:
      applyPower(a, b, result);
      break;
    case feelop::multiply:
      applyMultiply(a, b, result);
      break;
    case feelop::divide:
      applyDivide(a, b, result);
      break;
    case feelop::add:
      applyAdd(a, b, result);
      break;
    case feelop::subtract:
      applySubtract(a, b, result);
      break;
    case feelop::equal:
      applyEquality(a, b, sameTemporal, false, result);
      break;
    case feelop::notEqual:
      applyEquality(a, b, sameTemporal, true, result);
      break;
    case feelop::logicalAnd:
      applyConnective(a, b, true, result);
      break;
    case feelop::logicalOr:
      applyConnective(a, b, false, result);
      break;
    case feelop::in:
      applyMembership(a, b, result);
      break;
    case feelop::instanceOf:
      instanceOf(a, b, result);
      break;
    default:
      applyOrdering(op, a, b, sameTemporal, result);
      break;
  }

  // A null that an apply routine chose itself passes without a warning; only a failed calculation
  // is both replaced and reported.
  if (isInvalidFeelResult(result)) {
    setFeelNull(result);
    context_->addDiagnostic(kFeelInvalidOperationDiagnostic,
                            feelInvalidOperationDetail(op, expression, scope).c_str(), nullptr);
  }
}

// Operands that are not lists do not affect the shape, and the first list sets it. After that, a
// dimension both sides have shrinks to the shorter one, while a row or column stretches along the
// dimension it lacks. So 3x4 with 2x5 gives 2x4, and a column of 3 with a row of 4 gives 3x4.
void FeelRuntime::broadcastShape(std::int32_t count, const Value* const* values, std::int32_t& rows,
                                 std::int32_t& columns, const std::uint8_t* mask) {
  rows = 1;
  columns = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    if (mask && mask[i] == 0) continue;
    const Value& v = *values[i];
    if (v.kind != kind::array || !v.array) continue;
    const std::int32_t R = v.array->rows;
    const std::int32_t C = v.array->columns;
    const bool single = rows == 1 && columns == 1;
    const bool isRow = rows == 1 && columns >= 2;
    const bool isColumn = rows >= 2 && columns == 1;
    const bool operand2D = R >= 2 && C >= 2;
    if (single) {
      rows = R;
      columns = C;
    } else if (operand2D) {
      // A row so far takes the operand's row count and a column its column count, while the shared
      // dimension is cut: 1x4 with 3x2 gives 3x2. When both are two-dimensional, both dimensions
      // are cut.
      if (!isRow) rows = std::min(rows, R);
      if (!isColumn) columns = std::min(columns, C);
      if (isRow) rows = R;
      if (isColumn) columns = C;
    } else if (!isRow && !isColumn) {  // 2-D so far, operand a row or a column
      // Only the dimension along which the operand runs is cut: 3x4 with a column of 2 gives 2x4.
      if (C == 1) rows = std::min(rows, R);
      if (R == 1) columns = std::min(columns, C);
    } else if (isColumn) {
      if (C == 1)
        rows = std::min(rows, R);
      else
        columns = C;  // a row operand
    } else {          // a row so far
      if (R == 1)
        columns = std::min(columns, C);
      else
        rows = R;  // a column operand
    }
  }
}

void FeelRuntime::binaryOp(EvalStack& s, FeelOperator op, const FeelExpression* expression,
                           const FunctionFrame* scope, Value& result) {
  // The right operand was pushed last, so it comes off first. Both references point into stack
  // slots, so nothing may be pushed onto s while they are in use.
  const Value& right = *s.pop();
  const Value& left = *s.pop();
  const bool listOperand = left.kind == kind::array || right.kind == kind::array;
  // Membership and the type test need the list itself and not its elements.
  if (op == feelop::in || op == feelop::instanceOf || !listOperand)
    return applyOperator(op, left, right, expression, scope, result);

  std::int32_t rows = 1;
  std::int32_t columns = 1;
  const Value* operands[] = {&left, &right};
  broadcastShape(2, operands, rows, columns);
  // The operands may live in result's own elements only by reference from
  // the stack, never as result itself: result is the caller's fresh Value.
  result.release();
  // If the array cannot be made, result stays as release() left it.
  if (!result.makeArray(rows, columns)) return;
  // A dimension of size one is read at index 0 throughout, which repeats it along the result;
  // longer dimensions are read in step. With [10, 20, 30] + [1, 2] both lists run the same way, so
  // the shape is cut to two and gives [11, 22].
  const auto element = [](const Value& v, std::int32_t r, std::int32_t c) -> const Value& {
    if (v.kind != kind::array || !v.array) return v;
    return v.array->at(v.array->rows < 2 ? 0 : r, v.array->columns < 2 ? 0 : c);
  };
  // Each pair gets its own conversion and null handling, so one failing element becomes null with
  // its own warning while the others keep their values.
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c)
      applyOperator(op, element(left, r, c), element(right, r, c), expression, scope,
                    result.array->at(r, c));
}

void FeelRuntime::negate(EvalStack& s, Value& result) {
  const Value& v = *s.pop();
  if (v.kind == kind::feelNull) return setFeelNull(result);
  if (isFeelDurationKind(v.kind)) return setKindNumber(result, kind::number, -v.number);
  if (v.kind != kind::array || !v.array) return void(result.assign(v.negate()));
  const std::int32_t rows = v.array->rows;
  const std::int32_t columns = v.array->columns;
  result.release();
  if (!result.makeArray(rows, columns)) return;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c)
      result.array->at(r, c).assign(v.array->at(r, c).negate());
}

void FeelRuntime::logicalNot(EvalStack& s, Value& result) {
  const Value& v = *s.pop();
  // Only a real boolean is inverted; a number, a text, a null or a list gives null.
  if (v.kind == kind::boolean) return setBool(result, v.number == 0);
  setFeelNull(result);
}

void FeelRuntime::makeRange(EvalStack& s, std::int32_t intervalType, Value& result) {
  // The upper bound was pushed last and so is popped first.
  const Value& high = *s.pop();
  const Value& low = *s.pop();
  // Null is set in advance so that each early return leaves it in place. As this happens before
  // the bounds are read, result must not be one of the popped slots.
  setFeelNull(result);
  if (low.kind == kind::feelNull || high.kind == kind::feelNull) return;
  if (!isOrderedKind(low.kind) || !isOrderedKind(high.kind)) {
    context_->setError(kErrorRangeBounds);
    return;
  }
  // An infinite number on its outer side stands for an end without a bound, so it may be paired
  // with any ordered kind, such as a date at the other end.
  const bool openLowEnd = low.kind == kind::number && low.number == -INFINITY;
  const bool openHighEnd = high.kind == kind::number && high.number == INFINITY;
  // Number-like kinds may differ from each other, as they compare by the same number field; other
  // bounds must agree in kind.
  const bool kindsMix = low.kind <= kind::number && high.kind <= kind::number;
  if (!openLowEnd && !openHighEnd && !kindsMix && low.kind != high.kind) {
    context_->setError(kErrorRangeBounds);
    return;
  }
  FeelRange range;
  const auto setBound = [](const Value& v, double& bound, std::wstring& text) {
    if (v.kind == kind::text) {
      // A text bound has no numeric value, so the number is set to NaN and the text is what
      // counts.
      bound = NAN;
      text = v.text;
    } else {
      bound = v.number;
    }
  };
  setBound(low, range.start, range.startText);
  setBound(high, range.end, range.endText);
  range.startIncluded = (intervalType == 1 || intervalType == 3) ? 1 : 0;
  range.endIncluded = (intervalType == 2 || intervalType == 3) ? 1 : 0;
  // The larger kind is the telling one: with negative infinity as the start and a date as the end,
  // the number kind gives way to the date kind.
  range.endpointKind = std::max(low.kind, high.kind);
  result.assign(range);
}

void FeelRuntime::temporalLiteral(EvalStack& s, Value& result) {
  const Value& v = *s.pop();
  if (v.kind != kind::text) return setFeelNull(result);
  int code = temporalcode::none;
  // No particular type is requested, so the returned code decides which of the five kinds the text
  // holds.
  const double x = parseTemporalText(v.text, code, 0);
  ValueKind k = kind::feelNull;
  switch (code) {
    case temporalcode::date:
      k = kind::feelDate;
      break;
    case temporalcode::time:
      k = kind::feelTime;
      break;
    case temporalcode::dateTime:
      k = kind::feelDateTime;
      break;
    case temporalcode::yearsMonths:
      k = kind::feelYearsMonths;
      break;
    case temporalcode::daysTime:
      k = kind::feelDaysTime;
      break;
    default:
      break;
  }
  // An unrecognized text and a non-finite value both end as null, with no diagnostic added here.
  if (k == kind::feelNull || !std::isfinite(x)) return setFeelNull(result);
  setKindNumber(result, k, x);
}

// Unlike '=', this converts no text: a text facing a date is simply false, even if it spells that
// date. Two different FEEL kinds are not settled here but go to the general comparison.
void feelEquals(const Value& a, const Value& b, Value& result) {
  const bool fa = a.kind >= kind::feelDate && a.kind <= kind::feelNull;
  const bool fb = b.kind >= kind::feelDate && b.kind <= kind::feelNull;
  if (fa && fb && a.kind == b.kind) return setBool(result, a.number == b.number);
  if (fa != fb) return setBool(result, false);
  assignGeneral(result, compareEqual(a, b));
}

}  // namespace kelvo
