#include "kelvomod/formula/CFunObjCompiler.h"

#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/functions/date/MemoryGuard.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SymbolTable.h"

namespace kelvo {

CFunObjCompiler::CFunObjCompiler(Context* c) : context(c) {
  c->clearError(-1);
  if (!c->typeDefs) c->typeDefs = std::make_unique<TypeDefSet>();
  if (!c->functionTable) c->functionTable = std::make_unique<CFunctionTable>(c);
  if (!c->symbolTable) c->symbolTable = std::make_unique<SymbolTable>(c);
  c->workbook.reset();
}

CFunObjCompiler::~CFunObjCompiler() = default;

CFormulaCompiler& CFunObjCompiler::compiler() {
  if (!compiler_) {
    compiler_ = std::make_unique<CFormulaCompiler>(context);
    compiler_->modelNames = true;
    // The lexers read model text: errors by line, names with brackets.
    context->modelTextMode = true;
  }
  return *compiler_;
}

bool CFunObjCompiler::compileAll() {
  CFormulaCompiler& formulas = compiler();
  formulas.formulaTable = context->formulaTable.get();
  for (Symbol* statement : context->preprocessorFormulas) {
    context->setCurrentSymbol(statement);
    if (!formulas.compileStatement(statement, nullptr, true)) return false;
  }
  context->symbolTable->rebuildIdArray();
  if (context->threadErrorCount() != 0) return false;
  return context->functionTable->indexUserFunctions();
}

bool CFunObjCompiler::compileScopedExpression(CodeBlock* expression, FunctionFrame* scope, Symbol* owner) {
  if (context->memoryGuard && !context->memoryGuard->check(kMemoryCheckPeriod)) {
    context->setError(kErrorNotEnoughMemory);
    return false;
  }
  CFormulaCompiler& formulas = compiler();
  formulas.inFunctionObject = inFunctionObject;
  formulas.inRecursiveLambda = inRecursiveLambda;
  return formulas.compileScopedExpression(expression, scope, owner);
}

}  // namespace kelvo
