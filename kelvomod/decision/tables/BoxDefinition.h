#pragma once
// A boxed function: named inputs, a sequence of named context entries and
// a result formula, all in one expression language (FEEL or spreadsheet
// formulas), evaluated in a scope of its own whose members hold the
// inputs and entries. The result may be assembled into an instance of a
// declared type from the entries. The Context keeps the boxed functions of
// its run.

#include "kelvomod/decision/tables/LanguageFormula.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/FunctionFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Context;
class Symbol;
class Value;

class BoxDefinition {
 public:
  // resultSymbol receives the result formula's value (not owned). The
  // scope's parent is the global scope of the context's symbol table.
  BoxDefinition(Context& context, std::wstring name, BoxLanguage language, Symbol* resultSymbol);
  BoxDefinition(const BoxDefinition&) = delete;
  BoxDefinition& operator=(const BoxDefinition&) = delete;

  // An input and its declared type ("array", empty for any, or the name of
  // a type definition), bound to the member variableName; false when the
  // name is already a member.
  bool addInput(const std::wstring& inputName, const std::wstring& inputType,
                const std::wstring& variableName);
  // A context entry with its formula (a spreadsheet formula's text, or
  // compiled FEEL code with its text); false when the name is already a
  // member.
  bool addEntry(const std::wstring& entryName, FeelExpression formula);
  // The result formula, given as an entry's.
  void setResult(FeelExpression formula);

  // The result for the arguments, in the calling thread's scratch Value.
  Value* evaluate(std::int32_t argumentCount, const Value* arguments);
  // The returned Value from the result symbol: an instance of the result
  // type assembled from the entries, or a copy. False when it cannot be
  // assembled.
  bool composeResult(Value& target, std::int32_t slot);

  Context& context;
  std::wstring name;
  CellLocation location;
  std::wstring resultTypeName;
  BoxLanguage language;
  std::vector<std::wstring> inputNames;
  std::vector<std::wstring> inputTypes;
  std::vector<std::wstring> variableNames;
  FunctionFrame scope;
  LanguageFormula resultCode;
  Symbol* resultSymbol;
  std::vector<LanguageFormula> entryCodes;
  std::vector<std::wstring> entryNames;
  std::vector<Symbol*> variableMembers;  // the member of each input
  std::vector<Symbol*> entryMembers;     // the member of each entry
};

// A new boxed function at the end of the Context's list.
BoxDefinition& addBoxFunction(Context& context, std::wstring name, BoxLanguage language,
                              Symbol* resultSymbol);

// Evaluates the formula into the member's Value of the slot. False, with
// nothing recorded, when the context has nothing to evaluate the formula's
// language with.
bool evaluateIntoMember(Context& context, LanguageFormula& formula, FunctionFrame& scope,
                        Symbol& member, std::int32_t slot);

}  // namespace kelvo
