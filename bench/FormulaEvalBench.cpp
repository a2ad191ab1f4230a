// Formulas compiled and evaluated from their text, reported as formulas per
// second (items_per_second): a mix of arithmetic, nested calls, a LET and a
// recursive LAMBDA, each in a fresh interpreter context as the example host
// runs them; the same mix in one context per pass; the mix without the
// recursive LAMBDA compiled and evaluated ten times over in one context per
// pass; and the mix compiled once and evaluated again and again. The recursive LAMBDA is a defined
// name of the in-memory workbook that the tests use.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "tests/support/FakeWorkbook.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// Formulas that need no workbook.
constexpr std::array<const wchar_t*, 6> kPlainFormulas = {
    L"=1+2*3-4/5",
    L"=(1.5+2.25)*(3-0.5)^2%",
    L"=ROUND(SQRT(ABS(-16))+PI(),3)",
    L"=LET(x,2,y,x*3,x+y*SQRT(x))",
    L"=LAMBDA(a,b,a*a+b*b)(3,4)",
    L"={1,2,3;4,5,6}*2+1",
};
// The recursive LAMBDA of a defined name.
constexpr const wchar_t* kRecursiveFormula = L"=factorial(10)";

// A context that compiles and evaluates formulas, behind a workbook that
// defines factorial.
struct Session {
  Session() {
    test::FakeWorkbookModel& workbook = test::attachFakeWorkbook(context);
    workbook.applicationVersion = 16;
    workbook.calculationVersion = 16;
    workbook.definedNames[{0, 0, L"factorial"}] = L"=LAMBDA(n,IF(n<=1,1,n*factorial(n-1)))";
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    context.functionTable = std::make_unique<CFunctionTable>(&context);
    context.evaluator = std::make_unique<CEvaluator>(&context);
    context.formulaCompiler = std::make_unique<CFormulaCompiler>(&context);
  }
  Symbol* compile(const wchar_t* text) {
    Symbol* s = context.symbolTable->findOrInsert(L"f" + std::to_wstring(++count));
    s->definition = std::make_unique<CodeBlock>();
    s->definition->formulaText = text;
    return context.formulaCompiler->compileStatementFormula(s, true) ? s : nullptr;
  }
  double evaluate(Symbol* s) {
    context.setCurrentSymbol(s);
    return context.evaluator->run(s)->number;
  }

  Context context;
  std::int32_t count = 0;
};

std::vector<const wchar_t*> mix() {
  std::vector<const wchar_t*> all(kPlainFormulas.begin(), kPlainFormulas.end());
  all.push_back(kRecursiveFormula);
  return all;
}

// Each formula in a context of its own: a fresh one, or with shared the
// context the previous formula handed on, made anew in its place.
void evaluateEachAlone(benchmark::State& state, FormulaEvaluation::SharedContext* shared) {
  std::int64_t formulas = 0;
  const auto take = [&formulas](const FormulaEvaluation& evaluation) {
    benchmark::DoNotOptimize(evaluation.value().number);
    ++formulas;
  };
  for (auto _ : state) {
    for (const wchar_t* text : kPlainFormulas) {
      if (shared)
        take(FormulaEvaluation(text, 0, *shared));
      else
        take(FormulaEvaluation(text));
    }
  }
  state.SetItemsProcessed(formulas);
}

void BM_FormulaInFreshContext(benchmark::State& state) { evaluateEachAlone(state, nullptr); }
BENCHMARK(BM_FormulaInFreshContext);

// As `kelvo eval` runs them.
void BM_FormulaInSharedContext(benchmark::State& state) {
  FormulaEvaluation::SharedContext shared;
  evaluateEachAlone(state, &shared);
}
BENCHMARK(BM_FormulaInSharedContext);

// The whole mix, the recursive LAMBDA included, compiled and evaluated in
// one context per pass.
void BM_FormulaMixCompiledAndEvaluated(benchmark::State& state) {
  const std::vector<const wchar_t*> formulas = mix();
  for (auto _ : state) {
    Session session;
    for (const wchar_t* text : formulas) {
      Symbol* s = session.compile(text);
      if (!s) {
        state.SkipWithError("a formula did not compile");
        return;
      }
      benchmark::DoNotOptimize(session.evaluate(s));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}
BENCHMARK(BM_FormulaMixCompiledAndEvaluated);

// The mix without the recursive LAMBDA compiled and evaluated in one
// context, as a host that keeps its context for a batch of formulas does:
// each pass makes a context and compiles the mix ten times over into
// statements of their own.
void BM_FormulaMixCompiledInOneContext(benchmark::State& state) {
  constexpr int kRounds = 10;
  for (auto _ : state) {
    Session session;
    for (int round = 0; round < kRounds; ++round) {
      for (const wchar_t* text : kPlainFormulas) {
        Symbol* s = session.compile(text);
        if (!s) {
          state.SkipWithError("a formula did not compile");
          return;
        }
        benchmark::DoNotOptimize(session.evaluate(s));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kRounds *
                          static_cast<std::int64_t>(kPlainFormulas.size()));
}
BENCHMARK(BM_FormulaMixCompiledInOneContext);

// The mix compiled once and evaluated on every pass.
void BM_FormulaMixEvaluated(benchmark::State& state) {
  Session session;
  std::vector<Symbol*> compiled;
  for (const wchar_t* text : mix()) compiled.push_back(session.compile(text));
  for (Symbol* s : compiled)
    if (!s) {
      state.SkipWithError("a formula did not compile");
      return;
    }
  for (auto _ : state)
    for (Symbol* s : compiled) benchmark::DoNotOptimize(session.evaluate(s));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(compiled.size()));
}
BENCHMARK(BM_FormulaMixEvaluated);

}  // namespace
