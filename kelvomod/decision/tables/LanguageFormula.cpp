/*
 * Stores a formula for either expression language and evaluates it through the matching engine.
 * FEEL code has to be supplied ready-made through take or placed in the formula, whereas
 * spreadsheet text is compiled on the first evaluation and its code block is reused afterwards.
 */
#include "kelvomod/decision/tables/LanguageFormula.h"

#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunObjCompiler.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/SymbolTable.h"

namespace kelvo {
namespace {

// Compiles the block when it has no code yet; the symbols the compile
// made (its constants) are then found by id.
bool compileSpreadsheetFormula(Context& context, CodeBlock& block, FunctionFrame& scope,
                               Symbol* owner) {
  // Existing code is reused whatever scope is passed, so a formula should keep being evaluated in
  // the scope it was compiled in.
  if (block.code) return true;
  bool compiled = false;
  // The formula compiler takes precedence; the other one is used only when the context has no
  // formula compiler.
  if (CFormulaCompiler* compiler = context.formulaCompiler.get())
    compiled = compiler->compileScopedExpression(&block, &scope, owner);
  else if (CFunObjCompiler* compiler = context.funObjCompiler.get())
    compiled = compiler->compileScopedExpression(&block, &scope, owner);
  if (compiled && context.symbolTable) context.symbolTable->rebuildIdArray();
  return compiled;
}

}  // namespace

void LanguageFormula::setText(BoxLanguage formulaLanguage, const std::wstring& text) {
  language = formulaLanguage;
  // The text is stored here for spreadsheet formulas too, because text() reads it from this field
  // in both languages.
  feel.sourceText = text;
  feel.code.reset();
  spreadsheet.reset();
  if (language != boxlanguage::spreadsheet) return;
  spreadsheet = std::make_unique<CodeBlock>();
  spreadsheet->formulaText = text;
}

void LanguageFormula::take(BoxLanguage formulaLanguage, FeelExpression expression) {
  // setText must run first: it resets the FEEL code, so calling it after the move would discard
  // the code just taken.
  setText(formulaLanguage, expression.sourceText);
  feel.code = std::move(expression.code);
}

FunctionFrame* globalScopeOf(Context& context) {
  return context.symbolTable ? context.symbolTable->globalFrame.get() : nullptr;
}

const Value* evaluateLanguageFormula(Context& context, LanguageFormula& formula,
                                     FunctionFrame& scope, Symbol* owner) {
  if (formula.language == boxlanguage::feel) {
    FeelRuntime* feelRuntime = decisionObjects(context).feelRuntime.get();
    if (!feelRuntime || !formula.feel.code) return nullptr;
    return feelRuntime->run(formula.feel, &scope);
  }
  if (formula.language != boxlanguage::spreadsheet || !formula.spreadsheet || !context.evaluator)
    return nullptr;
  if (!compileSpreadsheetFormula(context, *formula.spreadsheet, scope, owner)) return nullptr;
  return context.evaluator->evaluateCode(*formula.spreadsheet, owner, &scope);
}

}  // namespace kelvo
