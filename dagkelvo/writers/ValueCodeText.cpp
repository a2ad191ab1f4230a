/*
 * Splits an expression text into its class character and its body, and reads a value's variable
 * number or expression body into out parameters, which are written only when the function returns
 * true.
 */
#include "dagkelvo/writers/ValueCodeText.h"

#include "kelvomod/derivatives/SymbolicText.h"
#include "kelvomod/model/variables/ModelElement.h"

std::wstring_view expressionBody(std::wstring_view expression) {
  // An empty view goes back as it is, because substr(1) would throw on it. "00" has the body "0"
  // and so counts as zero, while a lone "0" has an empty body and does not.
  return expression.empty() ? expression : expression.substr(1);
}

bool isZeroExpression(std::wstring_view expression) { return expressionBody(expression) == L"0"; }

std::int32_t expressionClass(std::wstring_view expression) {
  if (!expression.empty() && expression[0] == L'0') return 0;
  if (!expression.empty() && expression[0] == L'1') return 1;
  return 2;
}

bool isBoundToVariable(const kelvo::Value& value, std::int32_t& number) {
  if (!value.bindingRoleIs(1)) return false;
  number = value.binding->id;
  return true;
}

bool expressionValue(const kelvo::Value& value, std::wstring& body, bool& usesLoop) {
  if (value.kind != kelvo::kind::symbolicText || !value.payload) return false;
  const auto& text = static_cast<const kelvo::SymbolicText&>(*value.payload);
  body = expressionBody(text.text);
  usesLoop = text.leadFlag != 0;
  return true;
}
