/*
 * Turns plain-text descriptions of decision tables, boxes and iterators into live objects in one
 * evaluation context, and calls them by name so that a test can inspect the answer. The three
 * builders share a path: each creates its object, compiles its texts through formula(), and
 * finishes with registerName(), which call() relies on. Argument values are made by small
 * factories and stay owned by the fixture, while call() keeps its answer in a single shared
 * result. Compile and parse failures become test failures instead of stopping the build of the
 * object.
 */
#include "support/DecisionModel.h"
#include "kelvomod/decision/DecisionRunObjects.h"

#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FeelCompiler.h"
#include "support/UnaryTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <memory>

namespace kelvo::test {

DecisionModel::DecisionModel() {
  context.symbolTable = std::make_unique<SymbolTable>(&context);
  context.functionTable = std::make_unique<CFunctionTable>(&context);
  context.evaluator = std::make_unique<CEvaluator>(&context);
  context.formulaCompiler = std::make_unique<CFormulaCompiler>(&context);
  // The FEEL runtime is handed the symbol table's raw pointer, so the symbol table has to be
  // created first.
  decisionObjects(context).feelRuntime =
      std::make_unique<FeelRuntime>(&context, context.symbolTable.get());
  context.typeDefs = std::make_unique<TypeDefSet>();
}

// The values were made with a pointer to the context, so they are let go here, in the body, before
// any member is destroyed, whatever order the members are declared in.
DecisionModel::~DecisionModel() {
  result.release();
  values_.clear();
}

FeelExpression DecisionModel::formula(BoxLanguage language, const std::wstring& text,
                                      FunctionFrame& scope) {
  // Text in any other language is kept as it stands, with no compiled code.
  if (language != boxlanguage::feel) return FeelExpression{text, nullptr};
  std::optional<FeelExpression> compiled =
      FeelCompiler(*decisionObjects(context).feelRuntime, &scope).compile(text);
  EXPECT_TRUE(compiled.has_value())
      << "FEEL text does not compile: " << std::string(text.begin(), text.end());
  // A text that does not compile has already failed the test above; the uncompiled expression lets
  // the building go on.
  return compiled ? std::move(*compiled) : FeelExpression{text, nullptr};
}

// Sorts a cell by trying the narrowest reading first: empty gives a default entry, true and false
// a boolean held as 1 or 0, one quoted string a text, a complete number a number. Whatever is left
// is compiled as FEEL in the table's scope.
OutputEntry DecisionModel::outputEntry(const std::wstring& text, DecisionTable& table) {
  OutputEntry entry;
  if (text.empty()) return entry;
  if (text == L"true" || text == L"false") {
    entry.entryType = outputentry::boolean;
    entry.number = text == L"true" ? 1 : 0;
    return entry;
  }
  // The first quote after the opening one must also be the last character. "a"+"b" starts and ends
  // with quotes, but its second quote is at 2, not 6, so it goes on to be compiled as a formula.
  if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"' &&
      text.find(L'"', 1) == text.size() - 1) {
    entry.entryType = -1;
    entry.text = text.substr(1, text.size() - 2);
    // A text has no number: aggregations refuse it.
    entry.number = std::nan("");
    return entry;
  }
  wchar_t* end = nullptr;
  const double x = std::wcstod(text.c_str(), &end);
  // The number must reach the end of the text: 12.5 is a number, while 12.5+x stops at the plus
  // sign and becomes a formula.
  if (end && *end == L'\0') {
    entry.entryType = outputentry::number;
    entry.number = x;
    return entry;
  }
  entry.expression = formula(boxlanguage::feel, text, table.scope);
  return entry;
}

// Enters an object both in the function table, under its lowercased name, and in the model's list
// of definitions. The builders pass exactly one of table, box and iterator, the other two being
// null. If the function table gives no entry, the assertion returns at once and definitionIndex is
// left unwritten.
void DecisionModel::registerName(const std::wstring& objectName, DecisionTable* table,
                                 BoxDefinition* box, BoxIterator* iterator,
                                 std::int32_t* definitionIndex) {
  UserFunctionEntry* entry = context.functionTable->registerUserFunction(lowerAscii(objectName));
  ASSERT_NE(entry, nullptr);
  entry->decisionTable = table;
  entry->boxFunction = box;
  entry->boxIterator = iterator;
  entry->unresolved = 0;
  context.functionTable->indexUserFunctions();
  ModelFunctionList& definitions = context.model->modelFunctions();
  ModelFunctionEntry* definition = definitions.add();
  definitions.buildIndex();
  definition->decisionTable = table;
  definition->boxFunction = box;
  definition->boxIterator = iterator;
  // The index handed back is the list's count after the addition, so it counts from 1.
  if (definitionIndex) *definitionIndex = definitions.count();
}

DecisionTable& DecisionModel::table(const TableDescription& d, std::int32_t* definitionIndex) {
  DecisionTable& t = addDecisionTable(context, d.name, d.hitPolicy);
  for (const std::wstring& input : d.inputs) EXPECT_TRUE(t.addInput(input, input));
  t.outputNames = d.outputs;
  t.resultTypeName = d.resultType;
  for (const TableRuleText& text : d.rules) {
    DecisionRule& rule = t.rules.emplace_back();
    for (const std::wstring& test : text.inputs) {
      std::optional<InputEntry> entry = parseInputEntry(test, *context.symbolTable);
      EXPECT_TRUE(entry.has_value())
          << "unary tests do not read: " << std::string(test.begin(), test.end());
      // An unreadable test still takes up its place, so that later entries stay under their own
      // inputs.
      rule.inputEntries.push_back(entry ? *entry : InputEntry{});
    }
    for (const std::wstring& output : text.outputs)
      rule.outputEntries.push_back(outputEntry(output, t));
  }
  for (const std::wstring& output : d.defaults) t.defaults.push_back(outputEntry(output, t));
  bool declared = false;
  for (const std::vector<std::wstring>& values : d.outputValues) {
    // Each output gets its list of tests, even an empty one, so that positions match the outputs.
    std::vector<UnaryTest>& tests = t.outputValueTests.emplace_back();
    for (const std::wstring& value : values) {
      std::optional<UnaryTest> test = parseUnaryTest(value, *context.symbolTable);
      EXPECT_TRUE(test.has_value());
      if (test) tests.push_back(*test);
      declared = true;
    }
  }
  if (declared) {
    // Only the kind of the declared values is read; the array holds the
    // count of each output's values.
    t.declaredOutputValues.makeArray(1, static_cast<std::int32_t>(d.outputValues.size()));
    // Values {a, b} for the first output and none for the second give one row holding 2 and 0.
    for (std::size_t j = 0; j < d.outputValues.size(); ++j)
      t.declaredOutputValues.array->at(0, static_cast<std::int32_t>(j))
          .setInteger(static_cast<std::int32_t>(d.outputValues[j].size()));
  }
  registerName(d.name, &t, nullptr, nullptr, definitionIndex);
  return t;
}

BoxDefinition& DecisionModel::box(const BoxDescription& d, std::int32_t* definitionIndex) {
  Symbol* resultSymbol = context.symbolTable->findOrInsert(d.name + L"_result");
  BoxDefinition& b = addBoxFunction(context, d.name, d.language, resultSymbol);
  b.resultTypeName = d.resultType;
  for (const BoxInputText& input : d.inputs)
    EXPECT_TRUE(b.addInput(input.name, input.type, input.name));
  for (const BoxEntryText& entry : d.entries) {
    // The entry's member exists before its formula is compiled, so that
    // later formulas can name it; its own formula sees the earlier ones.
    EXPECT_TRUE(b.addEntry(entry.name, FeelExpression{entry.formula, nullptr}));
    // Only the code is filled in; the entry added just above already holds the text.
    b.entryCodes.back().feel.code = formula(d.language, entry.formula, b.scope).code;
  }
  // Compiled last, when the scope has been given all inputs and entries.
  b.setResult(formula(d.language, d.result, b.scope));
  registerName(d.name, nullptr, &b, nullptr, definitionIndex);
  return b;
}

BoxIterator& DecisionModel::iterator(const IteratorDescription& d, std::int32_t* definitionIndex) {
  Symbol* resultSymbol = context.symbolTable->findOrInsert(d.name + L"_result");
  BoxIterator& it = addBoxIterator(context, d.name, d.language, d.iteratorType, resultSymbol);
  it.resultTypeName = d.resultType;
  for (const IteratorIndexText& index : d.indexes) {
    // The range and its optional end are compiled before their own index is added, against the
    // scope as the earlier indexes left it.
    FeelExpression range = formula(d.language, index.range, it.scope);
    std::optional<FeelExpression> to;
    if (index.to) to = formula(d.language, *index.to, it.scope);
    EXPECT_TRUE(it.addIndex(index.name, index.name + L"_range", std::move(range),
                            index.name + L"_to", std::move(to)));
  }
  for (const BoxEntryText& entry : d.entries) {
    // As in box(), the entry is added before its formula is compiled, and its code is filled in
    // afterwards.
    EXPECT_TRUE(it.addEntry(entry.name, FeelExpression{entry.formula, nullptr}));
    it.entryCodes.back().feel.code = formula(d.language, entry.formula, it.scope).code;
  }
  it.setResult(formula(d.language, d.result, it.scope));
  registerName(d.name, nullptr, nullptr, &it, definitionIndex);
  return it;
}

Symbol& DecisionModel::name(const std::wstring& symbolName) {
  return *context.symbolTable->findOrInsert(symbolName);
}

// Lowercases the name as registerName() does, so the case of ASCII letters in objectName does not
// matter. The returned reference is to the shared result, which the next call overwrites; a test
// that compares two answers must copy the first.
const Value& DecisionModel::call(const std::wstring& objectName, std::vector<Value*> arguments) {
  UserFunctionEntry* entry = context.functionTable->registerUserFunction(lowerAscii(objectName));
  context.functionTable->indexUserFunctions();
  // The call service takes the arguments as one contiguous array.
  const auto count = static_cast<std::int32_t>(arguments.size());
  // The extra element gives a call without arguments a real element to point at.
  auto contiguous = std::make_unique<Value[]>(arguments.size() + 1);
  for (std::int32_t i = 0; i < count; ++i) {
    contiguous[i].setContext(&context);
    contiguous[i].assign(*arguments[static_cast<std::size_t>(i)]);
  }
  const Value* served = context.functionTable->callUserFunction(entry->id, count, contiguous.get());
  // Released before the check, so that a call that serves nothing does not show the previous
  // answer.
  result.release();
  if (served) result.assign(*served);
  return result;
}

Value& DecisionModel::number(double x) {
  // Each value has its own heap allocation, so references given out earlier stay good as values_
  // grows.
  Value& v = *values_.emplace_back(std::make_unique<Value>(&context));
  v.setNumber(x);
  return v;
}

Value& DecisionModel::text(const std::wstring& s) {
  Value& v = *values_.emplace_back(std::make_unique<Value>(&context));
  v.setString(s);
  return v;
}

Value& DecisionModel::missing() {
  Value& v = *values_.emplace_back(std::make_unique<Value>(&context));
  v.setKind(kind::missing);
  return v;
}

Value& DecisionModel::feelNull() {
  Value& v = *values_.emplace_back(std::make_unique<Value>(&context));
  v.setKind(kind::feelNull);
  return v;
}

Value& DecisionModel::error(ErrorValueCode code) {
  Value& v = *values_.emplace_back(std::make_unique<Value>(&context));
  v.setError(code);
  return v;
}

// The numbers 1, 2, 3 become a 3 by 1 array as a column, otherwise a 1 by 3 array.
Value& DecisionModel::list(const std::vector<double>& numbers, bool asColumn) {
  Value& v = *values_.emplace_back(std::make_unique<Value>(&context));
  const auto n = static_cast<std::int32_t>(numbers.size());
  v.makeArray(asColumn ? n : 1, asColumn ? 1 : n);
  for (std::int32_t i = 0; i < n; ++i)
    (asColumn ? v.array->at(i, 0) : v.array->at(0, i))
        .setNumber(numbers[static_cast<std::size_t>(i)]);
  return v;
}

Value& DecisionModel::textList(const std::vector<std::wstring>& texts) {
  Value& v = *values_.emplace_back(std::make_unique<Value>(&context));
  v.makeArray(1, static_cast<std::int32_t>(texts.size()));
  for (std::size_t i = 0; i < texts.size(); ++i)
    v.array->at(0, static_cast<std::int32_t>(i)).setString(texts[i]);
  return v;
}

ErrorCode DecisionModel::firstError() const {
  // The code is read only when errors have been counted; otherwise it may not stand for one.
  return context.errorCount > 0 ? context.errorCode : kNoError;
}

std::wstring DecisionModel::errorDetail() const {
  return context.errorDetail ? context.errorDetail->detail : std::wstring();
}

std::int32_t DecisionModel::noHitWarnings() const {
  const auto& types = DiagnosticsRecord::kEntryTypes;
  // The entry types and the record's entries run in parallel, so the position of the type is also
  // that of its count.
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i] == kDecisionNoHitDiagnostic) return context.diagnostics->entries[i].count;
  return 0;
}

}  // namespace kelvo::test
