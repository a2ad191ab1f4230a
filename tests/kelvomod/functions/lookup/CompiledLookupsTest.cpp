/*
 * Calls fnVLOOKUP2 and fnHLOOKUP2 directly on hand-built arguments and checks that they bring the
 * cell they return up to date before reading it. The fixture keeps two views of one table: the
 * Symbols of the cells, reached through the formula's dependency list, and a plain array copy in
 * args[2]. The two differ at B2, so a result of 42 shows that the cell was computed, and 0 would
 * show that the copy was read. The tests change args or the dependency list first and then make
 * the call, as the fixture is built anew for each test.
 */
#include "kelvomod/functions/lookup/LookupFunctions.h"

#include "kelvomod/formula/CompilerFixture.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/CellRange.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using test::holds;
using test::holdsError;

namespace {

// A formula at D1 that depends on the range A1:B3 of sheet 1, whose cells
// are Symbols of their own; cell B2 holds a formula not yet computed in
// this pass, so the table argument still holds its stale 0 there.
class CompiledLookupsTest : public ::testing::Test {
 protected:
  CompiledLookupsTest() : fixture(test::CompilerFixture::Host::workbook) {
    fixture.context.scratchValue = &scratch;
    formula = &fixture.cell(L"d1", 1, 4, L"");
    fixture.context.setCurrentSymbol(formula);
    // The lookup has to find this Symbol in the formula's list; its location covers the same cells
    // as the one given to args[2] below.
    table = fixture.context.symbolTable->findOrInsert(L"s1!a1:b3");
    table->value.location = std::make_unique<CellLocation>();
    test::setRange(*table->value.location, {1, 1, 1, 3, 2});
    formula->list.append(table, true);
    for (std::int32_t r = 1; r <= 3; ++r) {
      for (std::int16_t c = 1; c <= 2; ++c) {
        const std::wstring name = std::wstring(1, static_cast<wchar_t>(L'a' + c - 1)) +
                                  std::to_wstring(r);
        const bool lazy = r == 2 && c == 2;
        Symbol& cell = fixture.cell(name, r, c, lazy ? L"40+2" : L"");
        if (lazy) {
          EXPECT_TRUE(fixture.compile(cell));
        }
        // The cells hold 11 12 / 21 0 / 31 32. This comes after the compile, so B2 has its formula
        // but still shows 0, with changed at 0 to mark it as not computed.
        cell.value.setNumber(lazy ? 0 : 10 * r + c);
        cell.changed = lazy ? 0 : 1;
        table->list.append(&cell, true);
      }
    }
    lazyCell = fixture.context.symbolTable->find(L"s1!b2");
    args[0].setNumber(21);
    args[1].makeArray(3, 1);  // the key column A1:A3, searched as it is
    for (std::int32_t r = 0; r < 3; ++r) args[1].array->at(r, 0).setNumber(10 * (r + 1) + 1);
    args[2].location = std::make_unique<CellLocation>();
    test::setRange(*args[2].location, {1, 1, 1, 3, 2});
    args[2].makeArray(3, 2);
    for (std::int32_t r = 0; r < 3; ++r)
      for (std::int32_t c = 0; c < 2; ++c) args[2].array->at(r, c).setNumber(10 * (r + 1) + c + 1);
    args[2].array->at(1, 1).setNumber(0);
    args[3].setNumber(2);
  }
  // scratch is declared after fixture and so is destroyed before it. Clearing the pointer keeps
  // the context from holding a dead address while the fixture is torn down.
  ~CompiledLookupsTest() override { fixture.context.scratchValue = nullptr; }

  test::CompilerFixture fixture;
  Value scratch{&fixture.context};
  Symbol* formula = nullptr;
  Symbol* table = nullptr;
  Symbol* lazyCell = nullptr;
  Value args[5] = {Value(&fixture.context), Value(&fixture.context), Value(&fixture.context),
                   Value(&fixture.context), Value(&fixture.context)};
  Value result{&fixture.context};
};

}  // namespace

TEST_F(CompiledLookupsTest, Vlookup2ComputesTheReturnedCellFirst) {
  // Key 21 is found in row 2, and index 2 leads to B2, whose formula 40+2 gives 42.
  EXPECT_TRUE(holds(fnVLOOKUP2(&result, 4, args, &fixture.context), kind::number, 42));
  ASSERT_NE(lazyCell, nullptr);
  EXPECT_EQ(lazyCell->changed, 1);
  // Computing B2 must hand the current symbol back to the formula that asked for it.
  EXPECT_EQ(fixture.context.currentSymbol(), formula);
  EXPECT_EQ(fixture.firstError(), kNoError);
  args[0].setNumber(25);  // approximate: the row of 21 again
  EXPECT_TRUE(holds(fnVLOOKUP2(&result, 4, args, &fixture.context), kind::number, 42));
  args[4].setBoolean(0);  // exact: 25 is no key
  EXPECT_TRUE(holdsError(fnVLOOKUP2(&result, 5, args, &fixture.context), errorvalue::na));
}

TEST_F(CompiledLookupsTest, CompiledLookupsCheckTheirArgumentsAsTheClassicOnesDo) {
  // The table has two columns, so 3 is beyond it and gives #REF!, 0 gives #VALUE!, and an error as
  // the index is returned unchanged.
  args[3].setNumber(3);
  EXPECT_TRUE(holdsError(fnVLOOKUP2(&result, 4, args, &fixture.context), errorvalue::ref));
  args[3].setNumber(0);
  EXPECT_TRUE(holdsError(fnVLOOKUP2(&result, 4, args, &fixture.context), errorvalue::value));
  args[3].setError(errorvalue::div0);
  EXPECT_TRUE(holdsError(fnVLOOKUP2(&result, 4, args, &fixture.context), errorvalue::div0));
  // A single key: vlookup2 compares it, hlookup2 refuses it.
  args[1].setNumber(21);
  args[3].setNumber(1);
  EXPECT_TRUE(holds(fnVLOOKUP2(&result, 4, args, &fixture.context), kind::number, 21));
  EXPECT_TRUE(holdsError(fnHLOOKUP2(&result, 4, args, &fixture.context), errorvalue::ref));
}

TEST_F(CompiledLookupsTest, Hlookup2ReadsTheRowOfTheIndex) {
  // The key row 11 12 against the table read across: index 2 is row 2.
  args[0].setNumber(12);
  args[1].makeArray(1, 2);
  args[1].array->at(0, 0).setNumber(11);
  args[1].array->at(0, 1).setNumber(12);
  // Key 12 is the second in its row, so row 2 leads to B2 again, and 42 shows that it was computed
  // here too.
  EXPECT_TRUE(holds(fnHLOOKUP2(&result, 4, args, &fixture.context), kind::number, 42));
}

TEST_F(CompiledLookupsTest, ATableOutsideTheDependenciesIsRefused) {
  formula->list.remove(table);
  fnVLOOKUP2(&result, 4, args, &fixture.context);
  EXPECT_EQ(fixture.firstError(), kErrorArgumentNotReference);
  // The refusal comes before any computing: B2 keeps its mark of 0.
  EXPECT_EQ(lazyCell->changed, 0);
}
