#pragma once
// A FEEL context: a named list of components, each a formula whose value
// becomes one row of the target symbol's Value. The components are
// evaluated in order in the context's scope, each into its member. The
// Context keeps the FEEL contexts of its run.

#include "kelvomod/decision/tables/LanguageFormula.h"
#include "kelvomod/runtime/FunctionFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Context;
class Symbol;

// Details of error 257 hold at most this many characters.
inline constexpr std::size_t kContextDetailLimit = 768;

class FeelContext {
 public:
  // target's Value must be an array with one row per component.
  FeelContext(Context& context, std::wstring name, BoxLanguage language, Symbol* target);
  FeelContext(const FeelContext&) = delete;
  FeelContext& operator=(const FeelContext&) = delete;

  // A component: its member in the scope and its formula, in the context's
  // language. False when the name is already a member. addComponent takes
  // compiled FEEL code; addFormulaComponent the text of a spreadsheet
  // formula, compiled when first evaluated.
  bool addComponent(const std::wstring& componentName, FeelExpression code);
  bool addFormulaComponent(const std::wstring& componentName, const std::wstring& text);
  // Writes each component's value into its row of the target. False, with
  // the error recorded, for a language other than 1 or 2 (error 288, also
  // when the Context has nothing to evaluate the language with), an error
  // already pending, or a component that gives an array (error 257, the rows
  // before it written).
  bool evaluate();

  Context& context;
  std::wstring name;
  BoxLanguage language;
  FunctionFrame scope;
  Symbol* target;
  std::vector<LanguageFormula> componentCodes;
  std::vector<std::wstring> componentNames;
  std::vector<Symbol*> members;

 private:
  // The member of the component, with its formula appended; false when the
  // name is already a member.
  LanguageFormula* appendComponent(const std::wstring& componentName);
};

// A new FEEL context at the end of the Context's list.
FeelContext& addFeelContext(Context& context, std::wstring name, BoxLanguage language,
                            Symbol* target);

}  // namespace kelvo
