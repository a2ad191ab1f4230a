#include "kelvomod/formula/FormulaEvaluation.h"

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"

namespace kelvo {

FormulaEvaluation::FormulaEvaluation(std::wstring_view formulaText)
    : FormulaEvaluation(formulaText, std::function<void(Context&)>()) {}

FormulaEvaluation::FormulaEvaluation(std::wstring_view formulaText, std::uint32_t compilerOptions)
    : FormulaEvaluation(formulaText, [compilerOptions](Context& c) {
        c.formulaCompiler->options = compilerOptions;
      }) {}

FormulaEvaluation::FormulaEvaluation(std::wstring_view formulaText,
                                     const std::function<void(Context&)>& prepare)
    : context_(std::make_unique<Context>()) {
  Context* c = context_.get();
  c->symbolTable = std::make_unique<SymbolTable>(c);
  c->referenceNamer = std::make_unique<ReferenceNamer>(c);
  c->functionTable = std::make_unique<CFunctionTable>(c);
  c->evaluator = std::make_unique<CEvaluator>(c);
  c->formulaCompiler = std::make_unique<CFormulaCompiler>(c);
  result_.setContext(c);
  if (prepare) prepare(*c);

  static const std::wstring kStatementName = L"formula";
  statement_ = c->symbolTable->findOrInsert(kStatementName);
  if (!statement_) return;
  statement_->definition = std::make_unique<CodeBlock>();
  statement_->definition->formulaText = std::wstring(formulaText);
  compiled_ = c->formulaCompiler->compileStatementFormula(statement_, true);
  if (!compiled_) return;
  c->setCurrentSymbol(statement_);
  result_.assign(*c->evaluator->run(statement_));
}

FormulaEvaluation::~FormulaEvaluation() = default;

ErrorCode FormulaEvaluation::error() const {
  return context_->errorCount > 0 ? context_->errorCode : kNoError;
}

std::wstring FormulaEvaluation::errorDetail() const {
  return context_->errorDetail ? context_->errorDetail->detail : std::wstring();
}

}  // namespace kelvo
