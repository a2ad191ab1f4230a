// QorJoin of two tables of 2,000 data rows on "id = id" (one match per left
// row), side by side with SQLite's nested-loop join of the same tables in
// memory (no indexes, automatic indexes off).
#include "kelvomod/decision/structured/TableQueryFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Joins the same two id tables through QorJoin and through a prepared SQLite statement. Left ids
// run 1 to 2000 in order and the right ones are shuffled, so each left row has exactly one partner
// at an unrelated position. Both benchmarks fill their tables before the timed loop and check the
// row count in every iteration; QorJoin's result has one row more, for its header.
constexpr int kJoinRows = 2000;

// The right table's ids: a fixed permutation of the left ones.
std::vector<int> shuffledIds() {
  std::vector<int> ids(kJoinRows);
  std::iota(ids.begin(), ids.end(), 1);
  // The engine is made anew with the same seed on each call, so both benchmarks get the same
  // order.
  std::shuffle(ids.begin(), ids.end(), std::mt19937(20261217));
  return ids;
}

// A table with the header id, name and one row per id.
void fillJoinTable(kelvo::Value& table, const std::vector<int>& ids, const wchar_t* name) {
  table.makeArray(kJoinRows + 1, 2);
  table.array->at(0, 0).setString(L"id");
  table.array->at(0, 1).setString(name);
  for (int i = 0; i < kJoinRows; ++i) {
    // Row 0 is the header, so data row i goes to i + 1: with the left ids, i = 0 stores id 1 and
    // the text a0 in row 1.
    table.array->at(i + 1, 0).setNumber(ids[static_cast<std::size_t>(i)]);
    table.array->at(i + 1, 1).setString(name + std::to_wstring(i));
  }
}

void BM_QorJoin(benchmark::State& state) {
  kelvo::Context context;
  kelvo::Value scratch(&context);
  context.scratchValue = &scratch;
  std::vector<int> leftIds(kJoinRows);
  std::iota(leftIds.begin(), leftIds.end(), 1);
  kelvo::Value args[3];
  // The array's elements are default-constructed, so each gets its context here, before it is
  // filled.
  for (kelvo::Value& a : args) a.setContext(&context);
  fillJoinTable(args[0], leftIds, L"a");
  fillJoinTable(args[1], shuffledIds(), L"b");
  args[2].setString(L"id = id");
  for (auto _ : state) {
    const kelvo::Value* r = kelvo::QorJoin(nullptr, 3, args, &context);
    if (!r->array || r->array->rows != kJoinRows + 1) state.SkipWithError("wrong join");
    benchmark::DoNotOptimize(r);
  }
  scratch.release();
  // The context is declared before scratch and so destroyed after it; clearing the pointer keeps
  // it from referring to a dead Value.
  context.scratchValue = nullptr;
}
BENCHMARK(BM_QorJoin)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SqliteNestedLoopJoin(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  // The columns have no declared type, so ids bound as doubles stay doubles, and id is not an
  // alias of the rowid that would allow a direct lookup.
  sqlite3_exec(db,
               "PRAGMA automatic_index = OFF;"
               "CREATE TABLE l(id, a); CREATE TABLE r(id, b);",
               nullptr, nullptr, nullptr);
  const std::vector<int> rightIds = shuffledIds();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insertLeft = nullptr;
  sqlite3_stmt* insertRight = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO l VALUES(?, ?)", -1, &insertLeft, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO r VALUES(?, ?)", -1, &insertRight, nullptr);
  for (int i = 0; i < kJoinRows; ++i) {
    std::string a = std::to_string(i), b = a;
    a.insert(a.begin(), 'a');
    b.insert(b.begin(), 'b');
    sqlite3_bind_double(insertLeft, 1, i + 1);
    // SQLITE_TRANSIENT makes SQLite copy the text, since a and b are gone after this pass while
    // the binding remains.
    sqlite3_bind_text(insertLeft, 2, a.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insertLeft);
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(insertLeft);
    sqlite3_bind_double(insertRight, 1, rightIds[static_cast<std::size_t>(i)]);
    sqlite3_bind_text(insertRight, 2, b.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insertRight);
    sqlite3_reset(insertRight);
  }
  sqlite3_finalize(insertLeft);
  sqlite3_finalize(insertRight);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

  sqlite3_stmt* join = nullptr;
  // Prepared once, so the timed loop steps through the rows without compiling the SQL again.
  sqlite3_prepare_v2(db, "SELECT l.id, l.a, r.id, r.b FROM l JOIN r ON l.id = r.id", -1, &join,
                     nullptr);
  for (auto _ : state) {
    int rows = 0;
    while (sqlite3_step(join) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(join, 3));
      ++rows;
    }
    // Rewinds the statement so that the next iteration runs the whole join again.
    sqlite3_reset(join);
    if (rows != kJoinRows) state.SkipWithError("wrong join");
  }
  // Finalized first, because sqlite3_close refuses to close a connection that still has open
  // statements.
  sqlite3_finalize(join);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteNestedLoopJoin)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
