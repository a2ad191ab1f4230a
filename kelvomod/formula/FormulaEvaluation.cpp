#include "kelvomod/formula/FormulaEvaluation.h"

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/LayerOwned.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <new>
#include <utility>

namespace kelvo {

namespace {

// Sets the formula compiler's options word.
std::function<void(Context&)> compilerOptionsSetter(std::uint32_t compilerOptions) {
  return [compilerOptions](Context& c) { c.formulaCompiler->options = compilerOptions; };
}

// The objects of a context that are kept while it is made anew in their
// place (null: none kept, each is made new).
struct KeptObjects {
  std::unique_ptr<SymbolTable> symbols;
  LayerOwned<CEvaluator> evaluator;
  LayerOwned<CFormulaCompiler> compiler;
};

// Gives the context its symbol table and the objects that compile and
// evaluate a formula, in the order in which each expects the others; kept
// ones are brought back to their new state.
void equip(Context& c, KeptObjects kept) {
  c.symbolTable = kept.symbols ? std::move(kept.symbols) : std::make_unique<SymbolTable>(&c);
  c.referenceNamer = std::make_unique<ReferenceNamer>(&c);
  c.functionTable = std::make_unique<CFunctionTable>(&c);
  if (kept.evaluator) {
    c.evaluator = std::move(kept.evaluator);
    c.evaluator->reset();
  } else {
    c.evaluator = std::make_unique<CEvaluator>(&c);
  }
  if (kept.compiler) {
    c.formulaCompiler = std::move(kept.compiler);
    c.formulaCompiler->reset();
  } else {
    c.formulaCompiler = std::make_unique<CFormulaCompiler>(&c);
  }
}

std::unique_ptr<Context> newContext() {
  auto c = std::make_unique<Context>();
  equip(*c, {});
  return c;
}

// The context made anew in its place. Its symbol table, evaluator and
// compiler stay where they are, so that what they point at (the context,
// the table) is where they expect it; each is brought back to its new
// state.
std::unique_ptr<Context> renewedContext(std::unique_ptr<Context> used) {
  KeptObjects kept{std::move(used->symbolTable), std::move(used->evaluator),
                   std::move(used->formulaCompiler)};
  kept.symbols->reset();
  Context* place = used.release();
  place->~Context();
  try {
    new (place) Context();
  } catch (...) {
    // The kept objects refer to the context that could not be made: they
    // cannot be torn down and are let go of.
    (void)kept.symbols.release();
    (void)kept.evaluator.release();
    (void)kept.compiler.release();
    ::operator delete(place);
    throw;
  }
  std::unique_ptr<Context> renewed(place);
  equip(*renewed, std::move(kept));
  return renewed;
}

}  // namespace

FormulaEvaluation::SharedContext::SharedContext() = default;
FormulaEvaluation::SharedContext::~SharedContext() = default;

FormulaEvaluation::FormulaEvaluation(std::wstring_view formulaText)
    : FormulaEvaluation(formulaText, std::function<void(Context&)>()) {}

FormulaEvaluation::FormulaEvaluation(std::wstring_view formulaText, std::uint32_t compilerOptions)
    : FormulaEvaluation(formulaText, compilerOptionsSetter(compilerOptions)) {}

FormulaEvaluation::FormulaEvaluation(std::wstring_view formulaText, std::uint32_t compilerOptions,
                                     SharedContext& shared)
    : context_(shared.context_ ? renewedContext(std::move(shared.context_)) : newContext()),
      shared_(&shared) {
  compileAndRun(formulaText, compilerOptionsSetter(compilerOptions));
}

FormulaEvaluation::FormulaEvaluation(std::wstring_view formulaText,
                                     const std::function<void(Context&)>& prepare)
    : context_(newContext()) {
  compileAndRun(formulaText, prepare);
}

void FormulaEvaluation::compileAndRun(std::wstring_view formulaText,
                                      const std::function<void(Context&)>& prepare) {
  Context* c = context_.get();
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
  try {
    result_.assign(*c->evaluator->run(statement_));
  } catch (const std::bad_alloc&) {
    // Memory ran out, or an array's elements would pass the memory cap.
    c->setErrorForSymbol(kErrorNotEnoughMemory, nullptr, c->currentSymbol());
  }
}

FormulaEvaluation::~FormulaEvaluation() {
  if (!shared_) return;
  result_.release();
  shared_->context_ = std::move(context_);
}

ErrorCode FormulaEvaluation::error() const {
  return context_->errorCount > 0 ? context_->errorCode : kNoError;
}

std::wstring FormulaEvaluation::errorDetail() const {
  return context_->errorDetail ? context_->errorDetail->detail : std::wstring();
}

}  // namespace kelvo
