// Value::matchesCriterion, the criterion test of SUMIF, SUMIFS, COUNTIF,
// COUNTIFS, AVERAGEIF, AVERAGEIFS, MAXIFS and MINIFS.
#include "kelvomod/functions/arguments/CriterionText.h"
#include "kelvomod/functions/arguments/WildcardPattern.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/OperatorServices.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace kelvo {

// Two-character operators are tested before their one-character beginnings: were "<" tried first,
// "<=5" would become less with the operand "=5". The operand is a view into text, so the
// characters must outlive the result.
TextCriterion parseCriterion(std::wstring_view text) {
  const auto from = [&](std::size_t n) { return text.substr(n); };
  if (text.starts_with(L"<=")) return {CriterionOperator::atMost, from(2)};
  if (text.starts_with(L"<>")) return {CriterionOperator::notEqual, from(2)};
  if (text.starts_with(L">=")) return {CriterionOperator::atLeast, from(2)};
  if (text.starts_with(L"=")) return {CriterionOperator::equal, from(1)};
  if (text.starts_with(L"<")) return {CriterionOperator::less, from(1)};
  if (text.starts_with(L">")) return {CriterionOperator::greater, from(1)};
  return {CriterionOperator::equal, text};
}

std::optional<double> convertedNumber(std::wstring_view text, Context* context) {
  Value source(context);
  source.setString(std::wstring(text));
  Value out;
  const Symbol* current = context ? context->currentSymbol() : nullptr;
  if (convertTextOperand(source, out, current) == TextConverter::none) return std::nullopt;
  if (!isScalarNumberKind(out.kind)) return std::nullopt;
  return out.number;
}

namespace {

// The operator applied to the sign of a comparison.
bool holds(CriterionOperator op, int sign) {
  switch (op) {
    case CriterionOperator::equal: return sign == 0;
    case CriterionOperator::notEqual: return sign != 0;
    case CriterionOperator::less: return sign < 0;
    case CriterionOperator::atMost: return sign <= 0;
    case CriterionOperator::greater: return sign > 0;
    case CriterionOperator::atLeast: return sign >= 0;
  }
  return false;
}

// a op b for two numbers; false when either is NaN.
bool holdsNumerically(CriterionOperator op, double a, double b) {
  // Without this test a NaN would be neither below nor above the other number, give sign 0 and
  // pass as equal.
  if (std::isnan(a) || std::isnan(b)) return false;
  return holds(op, a < b ? -1 : a > b ? 1 : 0);
}

bool isNumberCandidate(ValueKind k) {
  return k == kind::boolean || k == kind::integer || k == kind::number;
}

// Whether the operand converts to a number decides the comparison. If it does, a text candidate is
// converted too, so the text "7" satisfies ">5". If it does not, texts are compared by wildcard
// and a number can satisfy only "<>".
bool matchesText(const Value& candidate, const TextCriterion& criterion) {
  Context* context = candidate.context;
  const std::optional<double> operand = convertedNumber(criterion.operand, context);
  std::optional<double> value;
  if (isNumberCandidate(candidate.kind)) {
    value = candidate.number;
  } else if (candidate.kind == kind::text) {
    if (!operand) return holds(criterion.op, wildcardCompare(candidate.text, criterion.operand));
    value = convertedNumber(candidate.text, context);
  } else {
    // Other kinds, such as empty cells and errors, match no text criterion, "<>" included.
    return false;
  }
  // This stands before the "<>" case so that a NaN candidate is refused there too, even when the
  // operand is no number.
  if (value && std::isnan(*value)) return false;
  // For "<>" a side without a number counts as different: 7 matches "<>x" because x does not
  // convert, and "abc" matches "<>5" because abc does not.
  if (criterion.op == CriterionOperator::notEqual && (!operand || !value))
    return !operand ? true : !value;
  return operand && value && holdsNumerically(criterion.op, *value, *operand);
}

// Plain equality on the number field serves numbers, booleans and errors alike. A text matches
// only if it converts, so the text "5" matches the criterion 5.
bool matchesNumber(const Value& candidate, double wanted) {
  if (isNumberCandidate(candidate.kind) || candidate.kind == kind::error)
    return candidate.number == wanted;
  if (candidate.kind != kind::text) return false;
  const std::optional<double> value = convertedNumber(candidate.text, candidate.context);
  return value && *value == wanted;
}

}  // namespace

// The kind of the criterion picks the route: a text is split into operator and operand, a scalar
// or an error is tested for equality only, and other kinds match nothing.
bool Value::matchesCriterion(const Value& criterion) const {
  if (criterion.kind == kind::text) return matchesText(*this, parseCriterion(criterion.text));
  if (isScalarNumberKind(criterion.kind) || criterion.kind == kind::error)
    return matchesNumber(*this, criterion.number);
  return false;
}

}  // namespace kelvo
