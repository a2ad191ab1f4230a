// A decision table of 1,000 rules over two numeric range inputs, evaluated
// for 10^4 input rows under the hit policies first and collect sum, beside
// SQLite's range join of the same 1,000-row rules table with the 10^4 rows
// (in memory, no indexes): the join finds every matching pair as the sum
// policy does. Rule i takes a in [i, i + 50) and b in [0, 1000); the rows
// spread a over 0..999 and b over 0..1999, so a row meets up to 50 rules.
#include "kelvomod/decision/tables/DecisionTable.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// Times one workload two ways: through a decision table built in its own Context, and as a join in
// an in-memory SQLite database. Both sides take their rows from rowA and rowB, but the rules are
// written out twice, in BenchTable and in the INSERT text, so a change to their shape has to be
// made in both. Setup runs before the timed loops.
constexpr int kRules = 1000;
constexpr int kRows = 10000;
constexpr int kSpan = 50;

// The half keeps values off the integer rule bounds. 7919 shares no factor with 1000, so each
// residue turns up 10 times in the 10^4 rows. Row 1 gets a = 919.5 and b = 729.5 and so meets
// rules 870 to 919.
double rowA(int r) { return (r * 7919) % 1000 + 0.5; }
// Half the rows land at b >= 1000 and match no rule. The int product reaches 1,047,185,271 at r =
// 9999 and would overflow from r = 20506.
double rowB(int r) { return (r * 104729) % 2000 + 0.5; }

UnaryTest rangeTest(double low, double high) {
  UnaryTest t;
  t.lowOperator = testoperator::greaterEqual;
  t.highOperator = testoperator::less;
  t.literalType = feeltype::number;
  t.low = low;
  t.high = high;
  return t;
}

class BenchTable {
 public:
  explicit BenchTable(HitPolicy policy) {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    context.functionTable = std::make_unique<CFunctionTable>(&context);
    context.evaluator = std::make_unique<CEvaluator>(&context);
    table = &addDecisionTable(context, L"bench", policy);
    table->addInput(L"a", L"a");
    table->addInput(L"b", L"b");
    table->outputNames = {L"out"};
    for (int i = 0; i < kRules; ++i) {
      DecisionRule& rule = table->rules.emplace_back();
      rule.inputEntries.push_back({{rangeTest(i, i + kSpan)}, false});
      rule.inputEntries.push_back({{rangeTest(0, 1000)}, false});
      OutputEntry& out = rule.outputEntries.emplace_back();
      out.entryType = outputentry::number;
      out.number = i % 10;
    }
    inputs = std::make_unique<Value[]>(2);
    // new[] default-constructs the Values, so the context is attached afterwards.
    for (int k = 0; k < 2; ++k) inputs[k].setContext(&context);
  }

  double run() {
    double total = 0;
    for (int r = 0; r < kRows; ++r) {
      inputs[0].setNumber(rowA(r));
      inputs[1].setNumber(rowB(r));
      const Value* out = table->evaluate(nullptr, false, 2, inputs.get());
      // A missing or non-numeric result is left out of the total. For row 1 the first policy picks
      // rule 870 with output 0, while the sum policy adds 5 * (0 + ... + 9) = 225.
      if (out && out->kind <= kind::number) total += out->number;
    }
    return total;
  }

  // Declared first and so destroyed last, after the Values in inputs that hold its address.
  Context context;
  DecisionTable* table = nullptr;
  std::unique_ptr<Value[]> inputs;
};

void decisionTableFirst(benchmark::State& state) {
  BenchTable bench(hitpolicy::first);
  for (auto _ : state) benchmark::DoNotOptimize(bench.run());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(decisionTableFirst)->Unit(benchmark::kMillisecond);

void decisionTableCollectSum(benchmark::State& state) {
  BenchTable bench(hitpolicy::sum);
  for (auto _ : state) benchmark::DoNotOptimize(bench.run());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(decisionTableCollectSum)->Unit(benchmark::kMillisecond);

void sqliteRangeJoin(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE rules(id INTEGER, lo1 REAL, hi1 REAL, lo2 REAL, hi2 REAL, out REAL);"
               "CREATE TABLE rows(id INTEGER, a REAL, b REAL);",
               nullptr, nullptr, nullptr);
  // One transaction spans all 11,000 inserts, which would otherwise each commit on their own.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < kRules; ++i) {
    const std::string sql = "INSERT INTO rules VALUES(" + std::to_string(i) + "," +
                            std::to_string(i) + "," + std::to_string(i + kSpan) + ",0,1000," +
                            std::to_string(i % 10) + ")";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  for (int r = 0; r < kRows; ++r) {
    const std::string sql = "INSERT INTO rows VALUES(" + std::to_string(r) + "," +
                            std::to_string(rowA(r)) + "," + std::to_string(rowB(r)) + ")";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT r.id, SUM(u.out) FROM rows r JOIN rules u ON r.a >= u.lo1 AND "
                     "r.a < u.hi1 AND r.b >= u.lo2 AND r.b < u.hi2 GROUP BY r.id",
                     -1, &query, nullptr);
  for (auto _ : state) {
    // The inner join yields no group for a row without a match, so such a row adds nothing here
    // either.
    double total = 0;
    while (sqlite3_step(query) == SQLITE_ROW) total += sqlite3_column_double(query, 1);
    // The reset lets the prepared statement run again, which keeps parsing and planning out of the
    // timing.
    sqlite3_reset(query);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  // An open statement would make sqlite3_close return SQLITE_BUSY and leave the database open.
  sqlite3_finalize(query);
  sqlite3_close(db);
}
BENCHMARK(sqliteRangeJoin)->Unit(benchmark::kMillisecond);

}  // namespace
