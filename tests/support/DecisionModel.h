#pragma once
// Decision tables, boxed functions and box iterators built from small
// in-code descriptions, in a context set up to evaluate them (symbol
// table, function table, evaluator, formula compiler and FEEL runtime).
// Each object is registered with the context, under its lower-cased name
// with the function table's user-defined names, and as an entry of the
// model's definition list (for the data-model functions).
//
// Output entries of tables are written as texts: "" empty, a number,
// true or false, a quoted text, or else a FEEL expression over the
// table's input variables. FEEL formulas of boxes are compiled by the test
// FEEL compiler in the box's scope; spreadsheet formulas are kept as text
// and compiled by the formula compiler when first evaluated.

#include "kelvomod/decision/tables/BoxDefinition.h"
#include "kelvomod/decision/tables/BoxIterator.h"
#include "kelvomod/decision/tables/DecisionTable.h"
#include "kelvomod/runtime/Context.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::test {

struct TableRuleText {
  std::vector<std::wstring> inputs;   // one unary-test text per input
  std::vector<std::wstring> outputs;  // one output entry per output
};

struct TableDescription {
  std::wstring name;
  HitPolicy hitPolicy = hitpolicy::unique;
  std::vector<std::wstring> inputs;  // also the variable names
  std::vector<std::wstring> outputs;
  std::vector<TableRuleText> rules;
  std::vector<std::wstring> defaults;  // output entries; none, one, or one per output
  // Per output, the declared values as unary-test texts; empty: none.
  std::vector<std::vector<std::wstring>> outputValues;
  std::wstring resultType;
};

struct BoxInputText {
  std::wstring name;
  std::wstring type;  // "array", "" for any, or a type definition's name
};

struct BoxEntryText {
  std::wstring name;
  std::wstring formula;
};

struct BoxDescription {
  std::wstring name;
  BoxLanguage language = boxlanguage::feel;
  std::vector<BoxInputText> inputs;
  std::vector<BoxEntryText> entries;
  std::wstring result;
  std::wstring resultType;
};

struct IteratorIndexText {
  std::wstring name;
  std::wstring range;              // the list, or the from value
  std::optional<std::wstring> to;  // the to value of a from..to range
};

struct IteratorDescription {
  std::wstring name;
  BoxLanguage language = boxlanguage::feel;
  std::int32_t iteratorType = iteratortype::forEach;
  std::vector<IteratorIndexText> indexes;
  std::vector<BoxEntryText> entries;
  std::wstring result;
  std::wstring resultType;
};

class DecisionModel {
 public:
  DecisionModel();
  ~DecisionModel();
  DecisionModel(const DecisionModel&) = delete;
  DecisionModel& operator=(const DecisionModel&) = delete;

  // Each builder fails the running test (and returns what it has) when a
  // text cannot be read or compiled. definitionIndex receives the object's
  // index in the model's definition list.
  DecisionTable& table(const TableDescription& description,
                       std::int32_t* definitionIndex = nullptr);
  BoxDefinition& box(const BoxDescription& description, std::int32_t* definitionIndex = nullptr);
  BoxIterator& iterator(const IteratorDescription& description,
                        std::int32_t* definitionIndex = nullptr);

  // A symbol-table symbol holding a copy of the value (for names in tests).
  Symbol& name(const std::wstring& symbolName);
  // The call of a registered name with the arguments, through the function
  // table; the result is copied into the model's result Value.
  const Value& call(const std::wstring& objectName, std::vector<Value*> arguments);
  // Values bound to the context.
  Value& number(double x);
  Value& text(const std::wstring& s);
  Value& missing();
  Value& feelNull();
  Value& error(ErrorValueCode code);
  Value& list(const std::vector<double>& numbers, bool asColumn);
  Value& textList(const std::vector<std::wstring>& texts);

  // The first recorded error (kNoError when none) and its detail.
  ErrorCode firstError() const;
  std::wstring errorDetail() const;
  // The times warning 345 was counted.
  std::int32_t noHitWarnings() const;

  Context context;
  Value result{&context};

 private:
  FeelExpression formula(BoxLanguage language, const std::wstring& text, FunctionFrame& scope);
  OutputEntry outputEntry(const std::wstring& text, DecisionTable& table);
  void registerName(const std::wstring& objectName, DecisionTable* table, BoxDefinition* box,
                    BoxIterator* iterator, std::int32_t* definitionIndex);

  std::vector<std::unique_ptr<Value>> values_;
};

}  // namespace kelvo::test
