/*
 * Calls the evaluator's loop and statement steps directly and checks the values and errors they
 * leave. One group composes the values of loop passes into the rows of one array, another stores a
 * single pass's result at the element its index values name. The whole-loop tests skip the
 * compiler: they emit code by hand, attach a loop to the symbol's definition and rebuild the id
 * array before running, since the code refers to symbols by id. The last test compiles real
 * formulas and watches how a run under dependency analysis changes a formula table entry.
 */
#include "CompilerFixture.h"

#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/model/statements/CFormulaLoop.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace kelvo;
using kelvo::test::CompilerFixture;

namespace {

// Values to compose: a number, nothing (empty), or an array of rows.
struct Item {
  // Selects which field below counts: number for a number, rows for an array, neither for an empty
  // item.
  enum class Kind { number, empty, rows } kind;
  double number = 0;
  std::vector<std::vector<double>> rows;
};
Item num(double x) { return {Item::Kind::number, x, {}}; }
Item none() { return {Item::Kind::empty, 0, {}}; }
Item rows(std::vector<std::vector<double>> r) { return {Item::Kind::rows, 0, std::move(r)}; }

class ComposeLoopResultTest : public ::testing::Test {
 protected:
  // Composes the items; values receives the composed rows.
  bool compose(std::initializer_list<Item> items, std::vector<std::vector<double>>& values) {
    // A deque keeps earlier elements in place as it grows, so the addresses collected in pointers
    // stay valid until the call.
    std::deque<Value> held;
    std::vector<const Value*> pointers;
    for (const Item& item : items) {
      Value& v = held.emplace_back(&f.context);
      if (item.kind == Item::Kind::number) v.setNumber(item.number);
      if (item.kind == Item::Kind::rows) {
        const auto r = static_cast<std::int32_t>(item.rows.size());
        // The width comes from the first row, so an array item needs at least one row and all its
        // rows must be equally long.
        const auto c = static_cast<std::int32_t>(item.rows.front().size());
        EXPECT_TRUE(v.makeArray(r, c));
        for (std::int32_t i = 0; i < r; ++i)
          for (std::int32_t j = 0; j < c; ++j) v.array->at(i, j).setNumber(item.rows[i][j]);
      }
      pointers.push_back(&v);
    }
    // A marker that no case composes: if the call is refused, finding -1 afterwards shows that the
    // result was left alone.
    result.setNumber(-1);
    if (!f.context.evaluator->composeLoopResult(pointers, result)) return false;
    values.clear();
    // A success without an array leaves values empty; the caller then looks at result itself.
    if (result.kind != kind::array) return true;
    for (std::int32_t i = 0; i < result.array->rows; ++i) {
      values.emplace_back();
      for (std::int32_t j = 0; j < result.array->columns; ++j)
        values.back().push_back(result.array->at(i, j).number);
    }
    return true;
  }

  CompilerFixture f;
  Value result{&f.context};
};

TEST_F(ComposeLoopResultTest, ValuesBecomeRows) {
  using Rows = std::vector<std::vector<double>>;
  // Empty items between others are skipped, so 1, nothing, 3 gives two rows. Arrays of one row are
  // stacked, and a matrix adds each of its rows. Columns are laid down as rows: two 3 by 1 arrays
  // give a 2 by 3 result.
  const struct {
    std::initializer_list<Item> items;
    Rows expected;
  } cases[] = {
      {{num(1), none(), num(3)}, {{1}, {3}}},
      {{rows({{1, 2}}), rows({{3, 4}})}, {{1, 2}, {3, 4}}},
      {{rows({{1}, {2}, {3}}), rows({{4}, {5}, {6}})}, {{1, 2, 3}, {4, 5, 6}}},
      {{rows({{1, 2}, {3, 4}}), none(), rows({{5, 6}})}, {{1, 2}, {3, 4}, {5, 6}}},
  };
  for (const auto& c : cases) {
    Rows values;
    ASSERT_TRUE(compose(c.items, values));
    EXPECT_EQ(values, c.expected);
  }
}

TEST_F(ComposeLoopResultTest, ValuesThatDoNotFitAreRefusedAndLeaveTheResult) {
  std::vector<std::vector<double>> values;
  // The first item fixes the row length: 2 here, so a row of 3 does not fit, and neither does the
  // single number two lines down.
  EXPECT_FALSE(compose({rows({{1, 2}}), rows({{1, 2, 3}})}, values));
  EXPECT_FALSE(compose({none(), rows({{1, 2}})}, values));  // a first scalar asks for length 1
  EXPECT_FALSE(compose({rows({{1, 2}}), num(3)}, values));
  // compose writes the marker anew on each call, so this looks at the last refusal.
  EXPECT_TRUE(test::holdsNumber(&result, -1));
}

TEST_F(ComposeLoopResultTest, NothingToComposeIsNotAvailable) {
  std::vector<std::vector<double>> values;
  // Composing nothing counts as success: the call returns true and the result holds the error
  // value, with no row made.
  ASSERT_TRUE(compose({}, values));
  EXPECT_TRUE(test::holdsError(&result, errorvalue::na));
  ASSERT_TRUE(compose({none(), none()}, values));
  EXPECT_TRUE(test::holdsError(&result, errorvalue::na));
}

// A loop over rows 1..3 and columns 1..2, its indices' values set by hand:
// a result is stored at the element the values name, whatever the step of
// the iteration.
class StoreLoopResultTest : public ::testing::Test {
 protected:
  StoreLoopResultTest() {
    // The first letter picks the bound: r runs to 3, c to 2. The order of insertion matters,
    // because indices[0] serves as the row and indices[1] as the column.
    for (const wchar_t* name : {L"r_i0", L"c_i0"}) {
      auto index = std::make_unique<LoopIndex>();
      index->symbol = f.context.symbolTable->findOrInsert(name);
      index->lower = 1;
      index->upper = name[0] == L'r' ? 3 : 2;
      loop.indices.push_back(std::move(index));
    }
  }
  // Stands in for the loop's own stepping by writing the index symbols, from which storeLoopResult
  // takes the position. It needs both indices in place.
  void indexValues(std::int32_t row, std::int32_t column) {
    loop.indices[0]->symbol->value.setInteger(row);
    loop.indices[1]->symbol->value.setInteger(column);
  }

  CompilerFixture f;
  CFormulaLoop loop;
  Value target{&f.context};
  Value result{&f.context};
};

TEST_F(StoreLoopResultTest, TwoIndicesAddressRowAndColumn) {
  ASSERT_TRUE(target.makeArray(3, 2));
  result.setNumber(7);
  // Index values count from 1 and elements from 0, so (3, 2) lands at (2, 1).
  indexValues(3, 2);
  ASSERT_TRUE(f.context.evaluator->storeLoopResult(&loop, &target, result));
  EXPECT_TRUE(test::holdsNumber(&target.array->at(2, 1), 7));
  indexValues(4, 1);  // outside the loop's rows
  EXPECT_FALSE(f.context.evaluator->storeLoopResult(&loop, &target, result));
}

TEST_F(StoreLoopResultTest, ARowOrColumnTakesOneIndexAndANonArrayTheWholeResult) {
  // Leaves only the index that runs 1 to 3. On an array of one row it picks the column, so the
  // value 3 reaches element (0, 2).
  loop.indices.pop_back();
  ASSERT_TRUE(target.makeArray(1, 3));
  ASSERT_TRUE(result.makeArray(2, 2));
  result.array->at(0, 0).setNumber(5);
  loop.indices[0]->symbol->value.setInteger(3);
  ASSERT_TRUE(f.context.evaluator->storeLoopResult(&loop, &target, result));
  EXPECT_TRUE(test::holdsNumber(&target.array->at(0, 2), 5));  // the result's first element

  ASSERT_TRUE(target.makeArray(3, 3));
  EXPECT_FALSE(f.context.evaluator->storeLoopResult(&loop, &target, result));  // a matrix needs two

  // A target that is no array has no element to pick, so the index value plays no part and the
  // result is taken whole.
  Value scalar(&f.context);
  result.setNumber(4);
  ASSERT_TRUE(f.context.evaluator->storeLoopResult(&loop, &scalar, result));
  EXPECT_TRUE(test::holdsNumber(&scalar, 4));
  // The same target and result were accepted just above, so the refusal is due to the null loop
  // alone.
  EXPECT_FALSE(f.context.evaluator->storeLoopResult(nullptr, &scalar, result));
}

TEST(AggregationLoop, AValueHoldingDynStopsItWithError39) {
  CompilerFixture f;
  // t sums the literal #DYN! over i in 1..2.
  Symbol& dyn = *f.context.symbolTable->findOrInsert(L"#DYN!");
  // The code's literal is this symbol's value, reached through its id, so the error must be set
  // here before the loop runs.
  dyn.value.setError(errorvalue::dyn);
  Symbol& t = f.statement(L"", L"t");
  t.definition->code = std::make_unique<CodeSegment>(f.context, 4);
  test::emit(*t.definition->code, {{OpLiteral, dyn.id}, {OpEnd}});
  CFormulaLoop sum;
  ASSERT_TRUE(sum.setKind(L"sum"));
  auto index = std::make_unique<LoopIndex>();
  index->symbol = f.context.symbolTable->findOrInsert(L"i_i0");
  index->lower = 1;
  index->upper = 2;
  sum.indices.push_back(std::move(index));
  // The definition only points at the local loop, which therefore has to stay alive through the
  // run.
  t.definition->statement = &sum;
  // Done after the last symbol is inserted, so that the ids in the emitted code resolve to their
  // symbols.
  f.context.symbolTable->rebuildIdArray();

  // The run reports failure, and the detail names t, the symbol whose loop was running.
  EXPECT_FALSE(f.context.evaluator->runAggregationLoop(t, false, nullptr));
  EXPECT_EQ(f.firstError(), kErrorUnsupportedFunction);
  EXPECT_EQ(f.detail(), L"t");
}

// t[i] = #DYN! for i in 1..3 over an array t: each pass checks the element
// it stored, so the first pass stops the loop.
TEST(ForLoop, AnElementHoldingDynStopsItWithError39) {
  CompilerFixture f;
  Symbol& dyn = *f.context.symbolTable->findOrInsert(L"#DYN!");
  dyn.value.setError(errorvalue::dyn);
  Symbol& t = f.statement(L"", L"t");
  // Three rows match the index bounds 1 to 3, giving each pass an element to store into.
  ASSERT_TRUE(t.value.makeArray(3, 1));
  t.definition->code = std::make_unique<CodeSegment>(f.context, 4);
  test::emit(*t.definition->code, {{OpLiteral, dyn.id}, {OpEnd}});
  CFormulaLoop loop;
  ASSERT_TRUE(loop.setKind(L"for"));
  auto index = std::make_unique<LoopIndex>();
  index->symbol = f.context.symbolTable->findOrInsert(L"i_i0");
  index->lower = 1;
  index->upper = 3;
  loop.indices.push_back(std::move(index));
  t.definition->statement = &loop;
  f.context.symbolTable->rebuildIdArray();

  // The same entry point also runs a loop of kind "for"; it stores into t's own array where the
  // sum would build one value.
  EXPECT_FALSE(f.context.evaluator->runAggregationLoop(t, false, nullptr));
  EXPECT_EQ(f.firstError(), kErrorUnsupportedFunction);
  EXPECT_EQ(f.detail(), L"t");
}

TEST(SymbolLoopCount, ADefinitionIsMadeOnlyForAPositiveCount) {
  Symbol s(L"s");
  // Setting zero on a symbol without a definition must not create one; the count of 3 then does.
  s.setLoopCount(0);
  EXPECT_EQ(s.definition, nullptr);
  s.setLoopCount(3);
  ASSERT_NE(s.definition, nullptr);
  EXPECT_EQ(s.definition->loopCount, 3);
}

}  // namespace

TEST(CEvaluatorStatementCode, ADependencyAnalysisCountsRunsAndNotesArrays) {
  struct Case {
    const wchar_t* formula;
    bool analysis;
    bool arrayFormula;
    bool arrayValue;  // the symbol already holds an array
    bool fixedAfter;
  };
  const Case cases[] = {
      {L"={1,2,3}", true, true, false, false},    // an array formula's array
      {L"={1,2,3}", true, false, false, true},    // an array result alone
      {L"=4", true, false, true, false},          // an array symbol outside loops
      {L"=4", true, false, false, true},          // a scalar
      {L"={1,2,3}", false, true, false, true},    // no analysis: nothing noted
  };
  for (const Case& c : cases) {
    CompilerFixture f;
    f.context.formulaTable = std::make_unique<FormulaTable>(&f.context);
    auto* entry = new FormulaEntry;
    // The flag starts set, so each case shows whether the run cleared it. It is cleared under
    // analysis when an array formula yields an array, or when a symbol that already holds an array
    // gets a scalar.
    entry->flags = entryflag::fixedStructure;
    // The table is filled by hand, so the list, the entries and the count have to agree on this
    // single entry.
    f.context.formulaTable->entryLists[0].append(entry);
    f.context.formulaTable->entries.push_back(entry);
    f.context.formulaTable->count = 1;
    f.context.dependencyAnalysis = c.analysis;
    Symbol& s = f.statement(c.formula);
    ASSERT_TRUE(f.compile(s));
    // Set after compiling, so that the case and not the compiler decides the value the run sees.
    s.definition->arrayFormula = c.arrayFormula;
    if (c.arrayValue) {
      ASSERT_TRUE(s.value.makeArray(2, 1));
    }

    // The counter is static and may already have been raised by other runs, so only the difference
    // is checked: one under analysis, none without it.
    const std::int64_t before = CEvaluator::statementEvaluationCount();
    EXPECT_NE(f.context.evaluator->runStatementCode(*s.definition, s, nullptr), nullptr);
    EXPECT_EQ(CEvaluator::statementEvaluationCount() - before, c.analysis ? 1 : 0) << c.formula;
    EXPECT_EQ((entry->flags & entryflag::fixedStructure) != 0, c.fixedAfter) << c.formula;
  }
}
