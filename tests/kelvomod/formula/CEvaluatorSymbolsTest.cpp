#include "CompilerFixture.h"

#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/DataTableRecord.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/StopRequest.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <thread>

using namespace kelvo;
using kelvo::test::CompilerFixture;

namespace {

// A sheet-1 range of rows first..last in one column.
std::unique_ptr<CellLocation> columnRange(std::int32_t first, std::int32_t last,
                                          std::int32_t column) {
  auto range = std::make_unique<CellLocation>();
  range->sheet = 1;
  range->row = first;
  range->lastRow = last;
  range->column = range->lastColumn = column;
  return range;
}

TEST(CEvaluatorSymbols, AnArrayResultInALocatedCellSpills) {
  CompilerFixture f;
  Symbol& s = f.cell(L"C3", 3, 3, L"={1,2;3,4;5,6}");
  ASSERT_TRUE(f.compile(s));
  ASSERT_NE(f.context.evaluator->computeSymbol(&s, nullptr, true), nullptr);
  EXPECT_EQ(s.value.number, 1);
  ASSERT_NE(s.value.linked, nullptr);
  ASSERT_EQ(s.value.linked->kind, kind::array);
  EXPECT_EQ(s.value.linked->array->rows, 3);
  EXPECT_EQ(s.value.linked->array->columns, 2);
  EXPECT_EQ(s.value.linked->array->at(2, 1).number, 6);
  EXPECT_EQ(s.value.linked->location->lastRow, 5);
  EXPECT_EQ(s.value.linked->location->lastColumn, 4);
}

TEST(CEvaluatorSymbols, AScalarFillsEveryCellOfABlock) {
  CompilerFixture f;
  Symbol& block = f.statement(L"=7", L"block");
  ASSERT_TRUE(block.value.makeArray(3, 1));
  block.value.location = columnRange(2, 4, 2);
  ASSERT_TRUE(f.compile(block));
  ASSERT_NE(f.context.evaluator->computeSymbol(&block, nullptr, true), nullptr);
  for (std::int32_t r = 0; r < 3; ++r) EXPECT_EQ(block.value.array->at(r, 0).number, 7) << r;
}

TEST(CEvaluatorSymbols, PrecedentsComeFirstAndCirclesAreRefused) {
  CompilerFixture f;
  f.context.modelTextMode = true;
  // Names as the compiler qualifies them without a workbook.
  Symbol& a = f.statement(L"=b*2", L"s0!a");
  Symbol& b = f.statement(L"=5", L"s0!b");
  ASSERT_TRUE(f.compile(a));
  ASSERT_TRUE(f.compile(b));
  ASSERT_TRUE(f.context.evaluator->evaluateSymbol(&a, true, false));
  EXPECT_EQ(a.value.number, 10);
  EXPECT_EQ(b.value.number, 5);

  // A circle made after compiling: a reads b, b reads a.
  b.list.append(&a, true);
  a.changed = b.changed = 0;
  EXPECT_FALSE(f.context.evaluator->evaluateSymbol(&a, true, false));
  EXPECT_EQ(f.firstError(), kErrorCircularReference);
  EXPECT_EQ(f.detail(), L"s0!a");
  EXPECT_EQ(a.visiting, 0);
  EXPECT_EQ(b.visiting, 0);
}

TEST(CEvaluatorSymbols, CollectionRowsCountFromEitherEnd) {
  TypeDef rows(L"rows");
  rows.isCollection = true;
  rows.components.push_back(std::make_unique<TypeDef>(L"x"));
  rows.components.push_back(std::make_unique<TypeDef>(L"y"));
  struct Case {
    const wchar_t* formula;
    ErrorCode error;
    double first;
  };
  const Case cases[] = {
      {L"=t[1]", kNoError, 1}, {L"=t[-1]", kNoError, 5}, {L"=t[-3]", kNoError, 1},
      {L"=t[0]", kErrorCollectionIndexMisused, 0}, {L"=t[4]", kErrorCollectionIndexMisused, 0},
      {L"=t[-4]", kErrorCollectionIndexMisused, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.formula));
    CompilerFixture f;
    f.context.modelTextMode = true;
    Symbol& t = f.statement(L"", L"t");
    t.definition.reset();
    ASSERT_TRUE(t.value.makeArray(3, 2));
    for (std::int32_t r = 0; r < 3; ++r)
      for (std::int32_t col = 0; col < 2; ++col)
        t.value.array->at(r, col).setNumber(2 * r + col + 1);
    t.value.declaredType = &rows;
    const Value& v = f.evaluate(c.formula);
    EXPECT_EQ(f.firstError(), c.error);
    if (c.error != kNoError) continue;
    ASSERT_EQ(v.kind, kind::array);
    EXPECT_EQ(v.array->rows, 1);
    EXPECT_EQ(v.array->columns, 2);
    EXPECT_EQ(v.array->at(0, 0).number, c.first);
  }
}

}  // namespace

namespace {

TEST(CEvaluatorSymbols, SymbolsWithoutCodeTakeTheCellsOfTheirPrecedents) {
  CompilerFixture f;
  // B2:B4 holding 1 and 2 (its last cell has no element), computed in this pass.
  Symbol& block = *f.context.symbolTable->findOrInsert(L"block");
  ASSERT_TRUE(block.value.makeArray(2, 1));
  block.value.array->at(0, 0).setNumber(1);
  block.value.array->at(1, 0).setNumber(2);
  block.value.location = columnRange(2, 4, 2);
  block.changed = 1;

  Symbol& b3 = *f.context.symbolTable->findOrInsert(L"b3");
  b3.value.location = columnRange(3, 3, 2);
  Symbol& b4 = *f.context.symbolTable->findOrInsert(L"b4");
  b4.value.location = columnRange(4, 4, 2);
  Symbol& lower = *f.context.symbolTable->findOrInsert(L"lower");  // B3:B5
  ASSERT_TRUE(lower.value.makeArray(3, 1));
  lower.value.location = columnRange(3, 5, 2);
  for (Symbol* s : {&b3, &b4, &lower}) {
    s->list.append(&block, true);
    f.context.evaluator->computeSymbol(s, nullptr, false);
    EXPECT_EQ(s->changed, 1) << s->name.str();
  }
  EXPECT_TRUE(test::holdsNumber(&b3.value, 2));
  EXPECT_TRUE(test::holdsError(&b4.value, errorvalue::na));
  EXPECT_TRUE(test::holdsNumber(&lower.value.array->at(0, 0), 2));
  EXPECT_TRUE(test::holdsError(&lower.value.array->at(1, 0), errorvalue::na));
  EXPECT_EQ(lower.value.array->at(2, 0).kind, kind::empty);  // B5 lies outside the block

  // An element written into its array.
  Symbol& b2 = *f.context.symbolTable->findOrInsert(L"b2");
  b2.value.location = columnRange(2, 2, 2);
  b2.value.setNumber(9);
  b2.changed = 1;
  block.list.append(&b2, true);
  f.context.evaluator->computeSymbol(&block, nullptr, false);
  EXPECT_TRUE(test::holdsNumber(&block.value.array->at(0, 0), 9));
}

// A range assembled from its cells is held packed once they all are plain
// numbers: from a read without them (blank elements) too. A cell turning to
// text in a later pass unpacks it with every other number kept; numbers
// again pack it again. A packed block copied in keeps it packed.
TEST(CEvaluatorSymbols, ARangeOfNumberCellsIsHeldPacked) {
  CompilerFixture f;
  Symbol& range = *f.context.symbolTable->findOrInsert(L"range");  // B2:B5
  ASSERT_TRUE(range.value.makeArray(4, 1));
  range.value.location = columnRange(2, 5, 2);
  Symbol* cells[3] = {};
  for (std::int32_t k = 0; k < 3; ++k) {
    Symbol& cell = *f.context.symbolTable->findOrInsert(L"b" + std::to_wstring(k + 2));
    cell.value.location = columnRange(k + 2, k + 2, 2);
    cell.value.setNumber(k + 1.5);
    cell.changed = 1;
    range.list.append(&cell, true);
    cells[k] = &cell;
  }
  Symbol& block = *f.context.symbolTable->findOrInsert(L"block");  // B5:B6, packed
  ASSERT_TRUE(block.value.makeNumberArray(2, 1));
  block.value.array->setNumberAt(0, 0, 8);
  block.value.array->setNumberAt(1, 0, 9);
  block.value.location = columnRange(5, 6, 2);
  block.changed = 1;
  range.list.append(&block, true);
  const auto pass = [&](Symbol* changed) {
    for (Symbol* cell : cells) cell->changed = cell == changed;
    block.changed = 0;
    range.changed = 0;
    f.context.evaluator->computeSymbol(&range, nullptr, false);
  };
  const auto numbersAre = [&](std::initializer_list<double> expected) {
    std::int32_t r = 0;
    for (double x : expected) {
      Value scratch(&f.context);
      EXPECT_TRUE(test::holdsNumber(&range.value.array->read(r, 0, scratch), x)) << r;
      ++r;
    }
  };

  f.context.evaluator->computeSymbol(&range, nullptr, false);
  ASSERT_TRUE(range.value.array->isPacked());
  numbersAre({1.5, 2.5, 3.5, 8});

  cells[1]->value.setString(L"x");
  pass(cells[1]);
  ASSERT_FALSE(range.value.array->isPacked());
  EXPECT_EQ(range.value.array->at(1, 0).kind, kind::text);
  numbersAre({1.5});
  EXPECT_TRUE(test::holdsNumber(&range.value.array->at(2, 0), 3.5));
  EXPECT_TRUE(test::holdsNumber(&range.value.array->at(3, 0), 8));

  cells[1]->value.setNumber(7);
  pass(cells[1]);
  ASSERT_TRUE(range.value.array->isPacked());
  numbersAre({1.5, 7, 3.5, 8});

  cells[0]->value.setNumber(-1);
  pass(cells[0]);
  ASSERT_TRUE(range.value.array->isPacked());
  numbersAre({-1, 7, 3.5, 8});
}

// A formula that needs the element Values of a packed array too large to
// have them (beyond the arrays' memory cap) stops with error 2 located at
// that formula; the array stays packed with its numbers.
TEST(CEvaluatorSymbols, ReadingAnArrayTooLargeToUnpackIsError2AtTheFormula) {
  CompilerFixture f;
  f.context.modelTextMode = true;
  const auto rows = static_cast<std::int32_t>((std::int64_t{1} << 30) / sizeof(Value) + 1);
  Symbol& big = *f.context.symbolTable->findOrInsert(L"s0!big");
  ASSERT_TRUE(big.value.makeNumberArray(rows, 1));
  big.value.array->setNumberAt(0, 0, 3);
  Symbol& reader = f.statement(L"=SINGLE(big)+1", L"s0!reader");
  ASSERT_TRUE(f.compile(reader)) << f.firstError();
  reader.line = 7;
  double out = 0;
  EXPECT_FALSE(f.context.evaluator->evaluateIterative(&reader, true, out));
  EXPECT_EQ(f.firstError(), kErrorNotEnoughMemory);
  EXPECT_EQ(f.context.errorLine, 7);
  ASSERT_TRUE(big.value.array->isPacked());
  EXPECT_EQ(big.value.array->packedRow(0)[0], 3);
}

// The functions of a summary sheet read a packed range as numbers, never
// through its element Values: over an array too large to have them
// (beyond the arrays' memory cap) they calculate where INDEX stops with
// error 2. Row 1 holds 3 and 4, row 2 1 and 1, every other row zeros.
// (AVERAGE of a workbook reads its numbers as SUM does.)
TEST(CEvaluatorSymbols, SummaryFunctionsReadAPackedArrayTooLargeToUnpack) {
  CompilerFixture f;
  f.context.modelTextMode = true;
  const auto rows = static_cast<std::int32_t>((std::int64_t{1} << 30) / sizeof(Value) / 2 + 1);
  Symbol& big = *f.context.symbolTable->findOrInsert(L"s0!big");
  ASSERT_TRUE(big.value.makeNumberArray(rows, 2));
  big.value.array->setNumberAt(0, 0, 3);
  big.value.array->setNumberAt(0, 1, 4);
  big.value.array->setNumberAt(1, 0, 1);
  big.value.array->setNumberAt(1, 1, 1);
  struct Case {
    const wchar_t* formula;
    double expected;
  };
  const Case cases[] = {
      {L"=SUMIFS(big,big,3)", 3},      {L"=SUMIFS(big,big,1)", 2},      {L"=SUM(big)", 9},
      {L"=VLOOKUP(3,big,2,FALSE)", 4}, {L"=VLOOKUP(1,big,2,FALSE)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.formula));
    const Value& v = f.evaluate(c.formula);
    EXPECT_EQ(f.firstError(), kNoError);
    EXPECT_TRUE(test::holdsNumber(&v, c.expected, 1e-15));
  }
  EXPECT_TRUE(big.value.array->isPacked());
}

// A cell whose formula reads itself, in a workbook that calculates
// iteratively: compiled as the formula-table symbol, so marked circular.
struct IterativeWorkbook {
  IterativeWorkbook() {
    f.workbook->iterativeCalculation = 1;
    f.workbook->maxIterations = 100;
    f.workbook->maxChange = 1e-9;
  }
  Symbol& circularCell(const std::wstring& formula) {
    Symbol& a1 = f.cell(L"a1", 1, 1, formula);
    f.compiler().tableSymbol = &a1;
    EXPECT_TRUE(f.compiler().compileStatement(&a1, nullptr, false)) << f.firstError();
    f.compiler().tableSymbol = nullptr;
    f.context.symbolTable->rebuildIdArray();
    EXPECT_TRUE(a1.flags & symbolflag::circular);
    return a1;
  }
  CompilerFixture f{CompilerFixture::Host::workbook};
};

TEST(CEvaluatorIteration, ACircularFormulaIteratesToItsFixedPoint) {
  IterativeWorkbook w;
  CompilerFixture& f = w.f;
  // x = x/2 + 1 has the fixed point 2.
  Symbol& a1 = w.circularCell(L"=A1/2+1");
  double out = 0;
  ASSERT_TRUE(f.context.evaluator->evaluateIterative(&a1, true, out)) << f.firstError();
  EXPECT_NEAR(out, 2, 1e-8);
  EXPECT_NEAR(a1.value.number, 2, 1e-8);
}

// A1 = B1/2 + 1 and B1 = A1: each pass walks from A1 into B1, which reads
// A1 as it stands (an allowed circle, diagnostic 5) instead of failing
// with error 23.
TEST(CEvaluatorIteration, ACircleThroughAnotherCellIteratesThroughBoth) {
  IterativeWorkbook w;
  CompilerFixture& f = w.f;
  Symbol& b1 = f.cell(L"b1", 1, 2, L"=A1");
  Symbol& a1 = w.circularCell(L"=B1/2+1");
  const std::int32_t allowedWhenCompiled = f.context.diagnostics->typeCounts[3];  // type 5
  double out = 0;
  ASSERT_TRUE(f.context.evaluator->evaluateIterative(&a1, true, out)) << f.firstError();
  EXPECT_NEAR(out, 2, 1e-8);
  EXPECT_NEAR(b1.value.number, 2, 1e-8);
  EXPECT_GT(f.context.diagnostics->typeCounts[3], allowedWhenCompiled);
}

TEST(CEvaluatorIteration, ACircleThatCannotConvergeStops) {
  struct Case {
    const wchar_t* formula;
    std::int32_t maxIterations;
    double lastOut;    // the value kept when the iteration stops
    double lastValue;  // the cell's value at that iteration
  };
  // Relative changes 0.5, 0.25, 0.3 (values 1, 2, 8/3, 8/3/0.7): the third
  // grows. x/2 + 1 from 1 converges, but not within two iterations.
  const Case cases[] = {
      {L"=IF(A1<0.5,1,IF(A1<1.5,2,IF(A1<2.5,8/3,8/3/0.7)))", 100, 8.0 / 3, 8.0 / 3 / 0.7},
      {L"=A1/2+1", 2, 1.75, 1.875},
  };
  for (const Case& c : cases) {
    IterativeWorkbook fresh;
    fresh.f.workbook->maxIterations = c.maxIterations;
    Symbol& a1 = fresh.circularCell(c.formula);
    double out = 0;
    EXPECT_FALSE(fresh.f.context.evaluator->evaluateIterative(&a1, true, out)) << c.formula;
    EXPECT_EQ(fresh.f.firstError(), kErrorCircularNotConverging) << c.formula;
    EXPECT_NEAR(out, c.lastOut, 1e-12) << c.formula;
    EXPECT_NEAR(a1.value.number, c.lastValue, 1e-12) << c.formula;
  }
}

// x = 1 - x takes 1, 0, 1, ...: at the largest count a workbook may ask,
// only a stop request ends it, with error 1 at the cell.
TEST(CEvaluatorIteration, AnEndlessCircleStopsAtTheStopRequest) {
  IterativeWorkbook w;
  CompilerFixture& f = w.f;
  f.workbook->maxIterations = std::numeric_limits<std::int32_t>::max();
  Symbol& a1 = w.circularCell(L"=1-A1");
  std::thread requester([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    requestStop();
  });
  double out = 0;
  const bool settled = f.context.evaluator->evaluateIterative(&a1, true, out);
  requester.join();
  withdrawStopRequest();
  EXPECT_FALSE(settled);
  EXPECT_EQ(f.firstError(), kErrorStoppedOnRequest);
  EXPECT_TRUE(out == 0 || out == 1) << out;
}

TEST(CEvaluatorIteration, ACircleIsAnErrorWhenTheWorkbookDoesNotIterate) {
  IterativeWorkbook w;
  CompilerFixture& f = w.f;
  f.workbook->iterativeCalculation = 0;
  Symbol& a1 = f.cell(L"a1", 1, 1, L"=A1/2+1");
  f.compiler().tableSymbol = &a1;
  EXPECT_FALSE(f.compiler().compileStatement(&a1, nullptr, false));
  EXPECT_EQ(f.firstError(), kErrorCircularReference);
}

// A what-if table over B2:C3 with its header row B1:C1, header column
// A2:A3, corner A1 and input cells E1 (row input) and E2 (column input).
TEST(CEvaluatorDataTable, EveryElementIsTheFormulaOverItsHeaderValues) {
  struct Case {
    bool rowInput, columnInput;
    const wchar_t *a1, *b1, *c1, *a2, *a3;
    double expected[2][2];
  };
  const Case cases[] = {
      // Two inputs: the corner formula over (top j, left i).
      {true, true, L"=E1*E2", L"=2", L"=3", L"=10", L"=20", {{20, 30}, {40, 60}}},
      // A row input: the left-column formula i over the top-row value j.
      {true, false, L"=0", L"=2", L"=3", L"=E1*10", L"=E1+1", {{20, 30}, {3, 4}}},
      // A column input: the top-row formula j over the left-column value i.
      {false, true, L"=0", L"=E2*10", L"=E2+1", L"=2", L"=3", {{20, 3}, {30, 4}}},
  };
  for (const Case& c : cases) {
    CompilerFixture f{CompilerFixture::Host::workbook};
    Symbol& e1 = f.cell(L"e1", 1, 5, L"=1");
    Symbol& e2 = f.cell(L"e2", 2, 5, L"=1");
    Symbol* cells[] = {&e1,
                       &e2,
                       &f.cell(L"a1", 1, 1, c.a1),
                       &f.cell(L"b1", 1, 2, c.b1),
                       &f.cell(L"c1", 1, 3, c.c1),
                       &f.cell(L"a2", 2, 1, c.a2),
                       &f.cell(L"a3", 3, 1, c.a3)};
    for (Symbol* cell : cells) ASSERT_TRUE(f.compile(*cell)) << f.firstError();
    for (Symbol* cell : cells) f.context.evaluator->computeSymbol(cell, nullptr, true);
    ASSERT_EQ(e1.value.number, 1);

    Symbol& table = f.cell(L"b2:c3", 2, 2, L"");
    table.value.location->lastRow = 3;
    table.value.location->lastColumn = 3;
    auto& record = table.definition->extras().dataTable = std::make_unique<DataTableRecord>();
    ASSERT_TRUE(record->init(table));
    record->rowInput = c.rowInput ? &e1 : nullptr;
    record->columnInput = c.columnInput ? &e2 : nullptr;
    record->corner = cells[2];
    record->headerRow = {cells[3], cells[4]};
    record->headerColumn = {cells[5], cells[6]};

    f.context.evaluator->computeSymbol(&table, nullptr, false);
    ASSERT_EQ(f.firstError(), kNoError);
    ASSERT_EQ(table.value.kind, kind::array);
    for (std::int32_t i = 0; i < 2; ++i)
      for (std::int32_t j = 0; j < 2; ++j)
        EXPECT_EQ(table.value.array->at(i, j).number, c.expected[i][j]) << c.a1 << " " << i << j;
    // The inputs are themselves again; values are no longer reused.
    for (Symbol* input : {&e1, &e2}) {
      EXPECT_EQ(input->value.number, 1);
      ASSERT_NE(input->definition, nullptr);
      EXPECT_NE(input->definition->code, nullptr);
    }
    EXPECT_FALSE(f.context.reuseValues);
    EXPECT_TRUE(f.context.dataTableSeen);
  }
}

}  // namespace
