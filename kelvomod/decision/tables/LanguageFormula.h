#pragma once
// A formula of a decision object (a filter condition, a component of a FEEL
// context) in one of the two expression languages. A FEEL formula runs code
// that a FEEL compiler made (whoever builds the object installs it); a
// spreadsheet formula keeps its text in a code block that the context's
// formula compiler compiles, in the object's scope, when it is first
// evaluated.

#include "kelvomod/decision/feel/FeelExpression.h"
#include "kelvomod/runtime/CodeBlock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelvo {

class Context;
class FunctionFrame;
class Symbol;
class Value;

// The expression language of boxed objects and contexts.
using BoxLanguage = std::int32_t;
namespace boxlanguage {
inline constexpr BoxLanguage feel = 1;
inline constexpr BoxLanguage spreadsheet = 2;
}  // namespace boxlanguage

struct LanguageFormula {
  // Drops the compiled code and keeps the text for the language.
  void setText(BoxLanguage formulaLanguage, const std::wstring& text);
  // The same with the expression's text, then takes its compiled FEEL code.
  void take(BoxLanguage formulaLanguage, FeelExpression expression);
  // The formula as written.
  const std::wstring& text() const { return feel.sourceText; }

  BoxLanguage language = 0;
  FeelExpression feel;  // its source text holds the formula's text in either language
  std::unique_ptr<CodeBlock> spreadsheet;
};

// The global scope of the context's symbol table (null without one): the
// parent of the scopes of decision objects, through which their formulas
// reach the model's names.
FunctionFrame* globalScopeOf(Context& context);

// The formula's value in the scope, for the owner symbol: through the
// context's FEEL runtime or its formula evaluator. The Value lives on the
// evaluation stack: callers copy it at once. Null, with nothing recorded,
// when the context has nothing to evaluate the formula with (no runtime or
// no code for FEEL, no evaluator or compiler for the spreadsheet language);
// null after the compiler's error for a spreadsheet formula that does not
// compile.
const Value* evaluateLanguageFormula(Context& context, LanguageFormula& formula,
                                     FunctionFrame& scope, Symbol* owner);

}  // namespace kelvo
