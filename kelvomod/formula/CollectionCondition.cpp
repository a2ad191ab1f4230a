/*
 * Filters a collection's rows by a condition table in two passes. The first pass resolves every
 * comparison value, through the scope and then the symbol table, and checks the connectors, so an
 * error returns before any row is kept. The second pass tests each row against the resolved
 * operands and folds the outcomes into one.
 */
#include "kelvomod/formula/CollectionCondition.h"

#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <optional>
#include <string>

namespace kelvo {
namespace {

// Comparison texts keep at most this many characters.
constexpr std::size_t kConditionTextLimit = 255;

// The comparison value of one condition: a number, a text, or neither (a
// variable of another kind, which no element satisfies).
struct ConditionOperand {
  std::optional<double> number;
  std::optional<std::wstring> text;
};

bool isConditionQuote(wchar_t c) { return c == L'"' || c == L'\''; }

// False for an unquoted text that names no variable.
bool readConditionOperand(const Value& v, SymbolTable& symbols, const FunctionFrame* scope,
                          ConditionOperand& operand) {
  if (v.kind <= kind::number) {
    operand.number = v.number;
    return true;
  }
  // Any other kind leaves the operand empty yet succeeds; conditionHolds is then false for every
  // operator, even "<>".
  if (v.kind != kind::text) return true;
  std::wstring text = v.text.substr(0, kConditionTextLimit);
  // One quote at either end is enough: a 300-character literal cut to 255 has lost its closing
  // quote, but the opening one still marks it as a literal.
  if (!text.empty() && (isConditionQuote(text.front()) || isConditionQuote(text.back()))) {
    if (isConditionQuote(text.front())) text.erase(0, 1);
    if (!text.empty() && isConditionQuote(text.back())) text.pop_back();
    operand.text = std::move(text);
    return true;
  }
  const std::wstring name = lowerAscii(text);
  Symbol* variable = scope ? scope->findMember(name) : nullptr;
  if (!variable) variable = symbols.find(name);
  if (!variable) return false;
  if (variable->value.kind <= kind::number)
    operand.number = variable->value.number;
  else if (variable->value.kind == kind::text)
    operand.text = variable->value.text;
  return true;
}

// The outcome of comparing a difference's sign by the operator.
bool holdsBySign(const std::wstring& op, int sign) {
  if (op == L"=") return sign == 0;
  if (op == L"<") return sign < 0;
  if (op == L"<=") return sign <= 0;
  if (op == L">") return sign > 0;
  if (op == L">=") return sign >= 0;
  if (op == L"<>") return sign != 0;
  return false;
}

// A text and a number never match, whatever the operator, so "<>" is false between them too.
bool conditionHolds(const Value& element, const std::wstring& op, const ConditionOperand& operand) {
  if (operand.text && element.kind == kind::text) {
    const int order = lowerAscii(element.text).compare(lowerAscii(*operand.text));
    return holdsBySign(op, order);
  }
  if (!operand.number || !std::isfinite(*operand.number) || element.kind > kind::number)
    return false;
  // Without this case a NaN, neither below nor above y, would get sign 0 and count as equal.
  if (std::isnan(element.number)) return op == L"<>";
  const double x = element.number;
  const double y = *operand.number;
  return holdsBySign(op, x < y ? -1 : (x > y ? 1 : 0));
}

// The fallback is static because the function returns a reference, which must stay valid after the
// call.
const std::wstring& conditionText(const Value& v) {
  static const std::wstring kNoConditionText;
  return v.kind == kind::text ? v.text : kNoConditionText;
}

}  // namespace

ErrorCode rowsMatchingConditions(const ValueArray& items, const ValueArray& conditions,
                                 SymbolTable& symbols, const FunctionFrame* scope,
                                 std::vector<std::int32_t>& kept) {
  kept.clear();
  if (items.rows == 0) return kNoError;  // no condition is read
  // With fewer than four rows no condition is read and no row is kept.
  const std::int32_t count = conditions.rows >= 4 ? conditions.columns : 0;
  std::vector<ConditionOperand> operands(static_cast<std::size_t>(count));
  for (std::int32_t k = 0; k < count; ++k) {
    if (!readConditionOperand(conditions.at(2, k), symbols, scope, operands[k]))
      return kErrorSelectionClause;
    if (k > 0 && !equalsIgnoringAsciiCase(conditionText(conditions.at(3, k)), L"and") &&
        !equalsIgnoringAsciiCase(conditionText(conditions.at(3, k)), L"or"))
      return kErrorCollectionIndexMisused;
  }
  for (std::int32_t r = 0; r < items.rows; ++r) {
    bool outcome = false;
    for (std::int32_t k = 0; k < count; ++k) {
      // With 3 columns, 2.9 reads column 2 and 3 lies outside. A NaN fails both range tests, so it
      // never reaches the cast.
      const double position = std::trunc(conditions.at(0, k).number);
      const std::wstring op = lowerAscii(conditionText(conditions.at(1, k)));
      const bool inside = position >= 0 && position < items.columns;
      const bool holds = inside && conditionHolds(items.at(r, static_cast<std::int32_t>(position)),
                                                  op, operands[k]);
      // Conditions combine strictly from left to right, without precedence for "and": true or true
      // and false gives (true or true) and false, which is false.
      if (k == 0)
        outcome = holds;
      else if (equalsIgnoringAsciiCase(conditionText(conditions.at(3, k)), L"and"))
        outcome = outcome && holds;
      else
        outcome = outcome || holds;
    }
    if (count > 0 && outcome) kept.push_back(r);
  }
  return kNoError;
}

}  // namespace kelvo
