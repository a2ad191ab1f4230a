#pragma once
// A context set up for compiling and evaluating formulas (symbol table,
// function table, evaluator and formula compiler), optionally behind an
// in-memory workbook, with makers of statements and readers of their code.

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "support/CodeListing.h"
#include "support/FakeWorkbook.h"

#include <memory>
#include <string>

namespace kelvo::test {

class CompilerFixture {
 public:
  enum class Host { none, workbook };

  // With a workbook, the fake model is attached first, with the version
  // that enables LET and LAMBDA and dynamic-array evaluation.
  explicit CompilerFixture(Host host = Host::none) {
    if (host == Host::workbook) {
      workbook = &attachFakeWorkbook(context);
      workbook->applicationVersion = 16;
      workbook->calculationVersion = 16;
    }
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    context.functionTable = std::make_unique<CFunctionTable>(&context);
    context.evaluator = std::make_unique<CEvaluator>(&context);
    context.formulaCompiler = std::make_unique<CFormulaCompiler>(&context);
  }

  CFormulaCompiler& compiler() { return *context.formulaCompiler; }

  // A statement of that name holding the formula text.
  Symbol& statement(const std::wstring& text, const std::wstring& name = L"statement") {
    Symbol* s = context.symbolTable->findOrInsert(name);
    s->definition = std::make_unique<CodeBlock>();
    s->definition->formulaText = text;
    return *s;
  }
  // A statement of sheet 1 at (row, column), named as references name it.
  Symbol& cell(const std::wstring& a1Name, std::int32_t row, std::int16_t column,
               const std::wstring& text) {
    Symbol& s = statement(text, L"s1!" + a1Name);
    s.value.location = std::make_unique<CellLocation>();
    s.value.location->sheet = 1;
    s.value.location->row = s.value.location->lastRow = row;
    s.value.location->column = s.value.location->lastColumn = column;
    return s;
  }

  // Compiles the statement as a formula of its own; true without error.
  bool compile(Symbol& s) { return compiler().compileStatementFormula(&s, true); }
  // The statement compiled from the text, and its code.
  Code codeOf(const std::wstring& text) {
    Symbol& s = statement(text, L"listed" + std::to_wstring(++listed_));
    compile(s);
    return s.definition && s.definition->code ? read(*s.definition->code) : Code{};
  }
  // Compiles and runs the text; the result is copied out.
  Value& evaluate(const std::wstring& text) {
    Symbol& s = statement(text, L"evaluated" + std::to_wstring(++listed_));
    if (compile(s)) {
      context.setCurrentSymbol(&s);
      result.assign(*context.evaluator->run(&s));
    }
    return result;
  }

  // The id of the symbol of that name (0 when there is none).
  std::int32_t id(const std::wstring& name) {
    const Symbol* s = context.symbolTable->find(name);
    return s ? s->id : 0;
  }

  ErrorCode firstError() const { return context.errorCount > 0 ? context.errorCode : kNoError; }
  std::wstring detail() const { return context.errorDetail ? context.errorDetail->detail : L""; }

  Context context;
  FakeWorkbookModel* workbook = nullptr;
  Value result{&context};

 private:
  std::int32_t listed_ = 0;
};

}  // namespace kelvo::test
