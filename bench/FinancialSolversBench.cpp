// Cost of the financial functions that solve for a rate, per formula: 10^4
// formulas each of IRR (60 periodic flows), XIRR (60 dated flows), YIELD
// (semiannual bonds of up to 30 years) and RATE (12 to 360 periods) in one
// interpreter context, as a model holding them has them. The goal is at
// most half of Gnumeric's time per formula: (ssconvert --recalc of a CSV
// sheet holding the 10^4 formulas of a family, one per row − the same sheet
// holding their values as constants) / 10^4. With FINANCIAL_BENCH_FORMULAS
// set to a folder, the program first writes each family's formulas there
// (irr.txt, xirr.txt, yield.txt, rate.txt, one per line) for that
// comparison.
//
// Measured on the shared development machine (one core, Gnumeric 1.12):
// Gnumeric takes 118 us per IRR, 6115 us per XIRR, 232 us per YIELD and
// 108 us per RATE formula. Evaluating the compiled formulas takes 25, 26, 17
// and 1.2 us; compiling and evaluating them in one context 41, 69, 23 and
// 5.1 us, within half of Gnumeric's for every family.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

constexpr int kFormulas = 10000;

// A fixed linear congruential stream, so that every run times the same
// formulas.
class FormulaDraws {
 public:
  explicit FormulaDraws(std::uint64_t seed) : state_(seed) {}
  double uniform(double lo, double hi) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + (hi - lo) * static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }
  int whole(int lo, int hi) { return lo + static_cast<int>(uniform(0, hi - lo + 1)); }

 private:
  std::uint64_t state_;
};

std::wstring number(double x) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%.10g", x);
  return text;
}

std::wstring series(const std::vector<double>& xs) {
  std::wstring s = L"{";
  for (std::size_t i = 0; i < xs.size(); ++i) s += (i ? L"," : L"") + number(xs[i]);
  return s + L"}";
}

std::vector<double> flows(FormulaDraws& draws) {
  std::vector<double> f{-draws.uniform(2000, 4000)};
  for (int i = 1; i < 60; ++i) f.push_back(std::round(draws.uniform(20, 120)));
  return f;
}

std::vector<std::wstring> irrFormulas() {
  FormulaDraws draws(1);
  std::vector<std::wstring> all;
  for (int i = 0; i < kFormulas; ++i) all.push_back(L"=IRR(" + series(flows(draws)) + L")");
  return all;
}

std::vector<std::wstring> xirrFormulas() {
  FormulaDraws draws(2);
  std::vector<std::wstring> all;
  for (int i = 0; i < kFormulas; ++i) {
    std::vector<double> dates{static_cast<double>(draws.whole(36526, 43830))};
    for (int k = 1; k < 60; ++k) dates.push_back(dates.back() + draws.whole(28, 31));
    all.push_back(L"=XIRR(" + series(flows(draws)) + L"," + series(dates) + L")");
  }
  return all;
}

std::vector<std::wstring> yieldFormulas() {
  FormulaDraws draws(3);
  std::vector<std::wstring> all;
  for (int i = 0; i < kFormulas; ++i) {
    const int settlement = draws.whole(36526, 43830);
    const int maturity = settlement + draws.whole(400, 30 * 365);
    all.push_back(L"=YIELD(" + number(settlement) + L"," + number(maturity) + L"," +
                  number(std::round(draws.uniform(1, 8)) / 100) + L"," +
                  number(std::round(draws.uniform(8000, 9999)) / 100) + L",100,2,0)");
  }
  return all;
}

std::vector<std::wstring> rateFormulas() {
  FormulaDraws draws(4);
  std::vector<std::wstring> all;
  for (int i = 0; i < kFormulas; ++i) {
    const int periods = draws.whole(12, 360);
    const double payment = std::round(draws.uniform(100, 1000));
    const double present = std::round(payment * periods * draws.uniform(0.5, 0.95));
    all.push_back(L"=RATE(" + number(periods) + L"," + number(-payment) + L"," + number(present) +
                  L")");
  }
  return all;
}

// A context that compiles formula texts into statements of their own and
// evaluates them.
struct SolverSession {
  SolverSession() {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    context.referenceNamer = std::make_unique<ReferenceNamer>(&context);
    context.functionTable = std::make_unique<CFunctionTable>(&context);
    context.evaluator = std::make_unique<CEvaluator>(&context);
    context.formulaCompiler = std::make_unique<CFormulaCompiler>(&context);
  }
  // The statement of the formula; null when it did not compile.
  Symbol* compile(const std::wstring& text) {
    Symbol* s = context.symbolTable->findOrInsert(L"f" + std::to_wstring(++count));
    s->definition = std::make_unique<CodeBlock>();
    s->definition->formulaText = text;
    return context.formulaCompiler->compileStatementFormula(s, true) ? s : nullptr;
  }
  // The statement's value; NaN when it gave no number.
  double evaluate(Symbol* s) {
    context.setCurrentSymbol(s);
    const Value* v = context.evaluator->run(s);
    return v->kind == kind::number || v->kind == kind::integer ? v->number : std::nan("");
  }

  Context context;
  std::int32_t count = 0;
};

void writeFormulas(const char* folder, const char* name, const std::vector<std::wstring>& all) {
  std::ofstream out(std::string(folder) + "/" + name);
  for (const std::wstring& f : all) out << std::string(f.begin(), f.end()) << '\n';
}

// Every formula compiled and evaluated in one context per pass. The
// compiler rebuilds the symbol table's id array after each formula, so this
// cost grows with the number of constants compiled before.
void compileAndEvaluate(benchmark::State& state, const std::vector<std::wstring>& formulas) {
  for (auto _ : state) {
    SolverSession session;
    for (const std::wstring& text : formulas) {
      Symbol* s = session.compile(text);
      if (!s || std::isnan(session.evaluate(s))) {
        state.SkipWithError("a formula gave no number");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}

// The formulas compiled once into one context, then evaluated on every pass:
// the functions' own cost.
void evaluate(benchmark::State& state, const std::vector<std::wstring>& formulas) {
  SolverSession session;
  std::vector<Symbol*> compiled;
  for (const std::wstring& text : formulas) compiled.push_back(session.compile(text));
  for (auto _ : state) {
    for (Symbol* s : compiled) {
      if (!s || std::isnan(session.evaluate(s))) {
        state.SkipWithError("a formula gave no number");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}

const std::vector<std::wstring>& family(int which) {
  static const std::vector<std::wstring> families[] = {irrFormulas(), xirrFormulas(),
                                                       yieldFormulas(), rateFormulas()};
  static const bool written = [] {
    if (const char* folder = std::getenv("FINANCIAL_BENCH_FORMULAS")) {
      writeFormulas(folder, "irr.txt", families[0]);
      writeFormulas(folder, "xirr.txt", families[1]);
      writeFormulas(folder, "yield.txt", families[2]);
      writeFormulas(folder, "rate.txt", families[3]);
    }
    return true;
  }();
  (void)written;
  return families[which];
}

void BM_IrrEvaluated(benchmark::State& state) { evaluate(state, family(0)); }
void BM_XirrEvaluated(benchmark::State& state) { evaluate(state, family(1)); }
void BM_YieldEvaluated(benchmark::State& state) { evaluate(state, family(2)); }
void BM_RateEvaluated(benchmark::State& state) { evaluate(state, family(3)); }
void BM_IrrCompiledAndEvaluated(benchmark::State& state) { compileAndEvaluate(state, family(0)); }
void BM_XirrCompiledAndEvaluated(benchmark::State& state) { compileAndEvaluate(state, family(1)); }
void BM_YieldCompiledAndEvaluated(benchmark::State& state) { compileAndEvaluate(state, family(2)); }
void BM_RateCompiledAndEvaluated(benchmark::State& state) { compileAndEvaluate(state, family(3)); }

BENCHMARK(BM_IrrEvaluated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XirrEvaluated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YieldEvaluated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RateEvaluated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IrrCompiledAndEvaluated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XirrCompiledAndEvaluated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YieldCompiledAndEvaluated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RateCompiledAndEvaluated)->Unit(benchmark::kMillisecond);

}  // namespace
