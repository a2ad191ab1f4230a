// Speed of the formula lexer over typical spreadsheet and model formulas:
// the compilers pull every token of every formula of a model through it.
#include "kelvomod/formula/CFormulaLexer.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void lexFormula(benchmark::State& state, const wchar_t* formula, bool modelMode) {
  kelvo::Context context;
  context.symbolTable = std::make_unique<kelvo::SymbolTable>(&context);
  context.functionTable = std::make_unique<kelvo::CFunctionTable>(&context);
  kelvo::CFormulaLexer lexer(&context, 16, modelMode);
  std::int64_t tokens = 0;
  for (auto _ : state) {
    lexer.setText(formula);
    while (lexer.nextToken(nullptr).kind != kelvo::FormulaTokenKind::End) ++tokens;
  }
  state.SetItemsProcessed(tokens);
}

void BM_LexSpreadsheetFormula(benchmark::State& state) {
  lexFormula(state,
             L"IF(SUM(Sheet1!$A$1:$A$100)>=1.5E3, VLOOKUP(B2,'Price List'!A:C,3,FALSE), \"none\")",
             false);
}
BENCHMARK(BM_LexSpreadsheetFormula);

void BM_LexModelFormula(benchmark::State& state) {
  lexFormula(state, L"Total Sales * (1 + growth rate) ^ year - fixed cost[2] + {1,2;3,4}", true);
}
BENCHMARK(BM_LexModelFormula);

}  // namespace
