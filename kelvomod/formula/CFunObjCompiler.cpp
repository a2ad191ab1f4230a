/*
 * Sets up a context for compiling a model and turns the formula texts of the model into code.
 * compileAll takes the preprocessor formulas first, then the expressions held by the statements,
 * and last rebuilds the symbol ids and indexes the user functions. All of it runs through one
 * CFormulaCompiler, made on first use, whose table symbol and statement node are set only around
 * the compile they belong to. The first failure ends the run.
 */
#include "kelvomod/formula/CFunObjCompiler.h"

#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/functions/date/MemoryGuard.h"
#include "kelvomod/model/statements/CAssign.h"
#include "kelvomod/model/statements/CIfStatement.h"
#include "kelvomod/model/statements/CWhileStatement.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"

namespace kelvo {

// Tables that the context already has are kept and only absent ones are made. The symbol table
// must be there before the FEEL runtime, which is given a pointer to it.
CFunObjCompiler::CFunObjCompiler(Context* c) : context(c) {
  c->clearError(-1);
  if (!c->typeDefs) c->typeDefs = std::make_unique<TypeDefSet>();
  if (!c->functionTable) c->functionTable = std::make_unique<CFunctionTable>(c);
  if (!c->symbolTable) c->symbolTable = std::make_unique<SymbolTable>(c);
  // Model formulas may hold FEEL code (filters, contexts): the runtime that
  // runs it is bound to the run's symbol table.
  std::unique_ptr<FeelRuntime>& feelRuntime = decisionObjects(*c).feelRuntime;
  if (!feelRuntime) feelRuntime = std::make_unique<FeelRuntime>(c, c->symbolTable.get());
  // While the context has no workbook link, CFormulaRewriter refuses data tables and merged range
  // operands, since both ask the link for their symbols.
  c->workbook.reset();
}

CFunObjCompiler::~CFunObjCompiler() = default;

// The first call also switches the context to model text mode, and nothing in this class switches
// it back.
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
    formulas.tableSymbol = statement;
    const bool compiled = formulas.compileStatement(statement, nullptr, false);
    // Cleared before the result is tested, so a failed formula does not stay behind as the table
    // symbol.
    formulas.tableSymbol = nullptr;
    if (!compiled) return false;
  }
  if (!compileStatementExpressions()) return false;
  // Compiling can add symbols, so the ids are rebuilt only after the last expression. The error
  // count is then tested as well, because an error may be on record although the compiles reported
  // success.
  context->symbolTable->rebuildIdArray();
  if (context->threadErrorCount() != 0) return false;
  return context->functionTable->indexUserFunctions();
}

bool CFunObjCompiler::compileStatementExpression(CodeBlock* expression, const CJCodeObj& node,
                                                 Symbol* owner) {
  // Nothing to compile counts as success: no block, no text, or code made earlier.
  if (!expression || !expression->formulaText || expression->code) return true;
  std::wstring& text = *expression->formulaText;
  const std::size_t start = text.find_first_not_of(L" \t\r\n");
  // Blanks before the equals sign go with it: "  =a+1" becomes "a+1". Text without the sign keeps
  // its blanks.
  if (start != std::wstring::npos && text[start] == L'=') text.erase(0, start + 1);
  CFormulaCompiler& formulas = compiler();
  formulas.statementNode = &node;
  const bool compiled = formulas.compileScopedExpression(expression, nullptr, owner);
  formulas.statementNode = nullptr;
  if (!compiled) context->notePendingErrorLine(node.line);
  return compiled;
}

bool CFunObjCompiler::compileStatementExpressions() {
  const auto compileAssignments = [this](const StatementList& list, const CJCodeObj& node) {
    for (const CJCodeObj* member : list.members) {
      if (member->kind != statementkind::assignment) continue;
      const auto& assignment = static_cast<const CAssign&>(*member);
      // The target of a conditional entry holds the formula of its then part.
      Symbol* target = assignment.target;
      if (target && target->definition && target->definition->formulaText &&
          !target->definition->code && !compiler().compileStatement(target, nullptr, true))
        return false;
      // The node passed on is the enclosing statement, so a failure is noted with that statement's
      // line and not with the assignment's.
      if (!compileStatementExpression(assignment.ownFormula.get(), node, target)) return false;
    }
    return true;
  };
  for (const auto& statement : context->statements) {
    if (!compileAssignments(statement->body, *statement)) return false;
    if (statement->kind == statementkind::ifStatement) {
      auto& ifStatement = static_cast<CIfStatement&>(*statement);
      // The body was compiled above; the else part follows and the condition comes last, without
      // an owner symbol because it assigns to nothing.
      if (!compileAssignments(ifStatement.elsePart, *statement) ||
          !compileStatementExpression(ifStatement.condition.get(), *statement, nullptr))
        return false;
    } else if (statement->kind == statementkind::whileStatement) {
      auto& whileStatement = static_cast<CWhileStatement&>(*statement);
      if (!compileStatementExpression(whileStatement.condition.get(), *statement, nullptr))
        return false;
    }
  }
  return true;
}

bool CFunObjCompiler::compileScopedExpression(CodeBlock* expression, FunctionFrame* scope,
                                              Symbol* owner) {
  // Without a guard the test is skipped. A failed check records the error before any compiling
  // starts.
  if (context->memoryGuard && !context->memoryGuard->check(kMemoryCheckPeriod)) {
    context->setError(kErrorNotEnoughMemory);
    return false;
  }
  return compiler().compileScopedExpression(expression, scope, owner);
}

}  // namespace kelvo
