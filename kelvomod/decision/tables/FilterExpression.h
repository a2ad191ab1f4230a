#pragma once
// A filter expression: the condition in brackets after a table or array
// reference, evaluated once per row (the row's cells bound to one member per
// component) or per element (bound to the member "item"), in a scope of its
// own. The condition must give a boolean. The Context keeps the filter
// expressions of its run; code names one by its 1-based position there.

#include "kelvomod/decision/tables/LanguageFormula.h"
#include "kelvomod/runtime/FunctionFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Context;
class Symbol;
class TypeDef;
class Value;

class FilterExpression {
 public:
  // Builds the scope: one lower-case member per component of the type, or
  // the member "item" without components; its parent is the given scope
  // (none: the global scope). Component names that differ only in case
  // record error 318 at the owner. index is the expression's 1-based
  // position in the Context's list.
  FilterExpression(Context& context, std::int32_t index, std::wstring name, const TypeDef* type,
                   FunctionFrame* parent, Symbol* owner);
  FilterExpression(const FilterExpression&) = delete;
  FilterExpression& operator=(const FilterExpression&) = delete;

  // "Feel" or "Excel" (any case) with the condition's text; false for
  // another language, nothing changed. The condition's code is dropped: a
  // spreadsheet condition compiles when first evaluated.
  bool setLanguage(const std::wstring& language, const std::wstring& text);
  // The condition's value for the bound members into result; error 318 at
  // the owner when it is not a boolean (the condition's text as detail), or
  // when the Context has nothing to evaluate its language with.
  void evaluate(Value& result);
  // The part of the array value that the condition accepts, into kept,
  // carrying the value's declared type: with a declared type that has
  // components, each row bound to the members and whole rows kept; else
  // each element, row by row, bound to "item" and the kept elements as one
  // column. The members take the values of the calling thread's slot.
  // False, kept untouched, when nothing is accepted.
  bool selectFrom(const Value& table, Value& kept);

  Context& context;
  std::int32_t index;
  std::wstring name;
  std::wstring languageName;
  Symbol* owner;
  LanguageFormula code;  // the condition's text and its compiled code
  FunctionFrame scope;
  Symbol* currentMember = nullptr;  // "item", when the table has no components
  std::vector<Symbol*> members;     // one per component, in order
  bool built = false;               // the scope could be built
};

// A new filter expression at the end of the Context's list.
FilterExpression& addFilterExpression(Context& context, std::wstring name, const TypeDef* type,
                                      FunctionFrame* parent, Symbol* owner);

}  // namespace kelvo
