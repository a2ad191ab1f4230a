#pragma once
// A filter expression: the condition in brackets after a table or array
// reference, evaluated once per row (the row's cells bound to one member per
// component) or per element (bound to the member "item"), in a scope of its
// own. The condition must give a boolean.

#include "kelvomod/decision/feel/FeelExpression.h"
#include "kelvomod/runtime/FunctionFrame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class Context;
class FeelRuntime;
class Symbol;
class TypeDef;
class Value;

class FilterExpression {
 public:
  // Builds the scope: one lower-case member per component of the type, or
  // the member "item" without components. Component names that differ only
  // in case record error 318 at the owner. index is the expression's
  // 1-based position in its list.
  FilterExpression(FeelRuntime& runtime, std::int32_t index, std::wstring name, const TypeDef* type,
                   FunctionFrame* parent, Symbol* owner);
  FilterExpression(const FilterExpression&) = delete;
  FilterExpression& operator=(const FilterExpression&) = delete;

  // "Feel" or "Excel" (any case) with the condition's text; false for
  // another language, nothing changed.
  bool setLanguage(const std::wstring& language, const std::wstring& text);
  // The condition's value for the bound members into result; error 318 at
  // the owner when it is not a boolean, or when its language has no
  // evaluator here.
  void evaluate(Value& result);

  FeelRuntime& runtime;
  std::int32_t index;
  std::wstring name;
  std::wstring languageName;
  Symbol* owner;
  FeelExpression code;  // the condition's text and, for FEEL, its compiled code
  FunctionFrame scope;
  Symbol* currentMember = nullptr;  // "item", when the table has no components
  std::vector<Symbol*> members;     // one per component, in order
  bool built = false;               // the scope could be built
};

}  // namespace kelvo
