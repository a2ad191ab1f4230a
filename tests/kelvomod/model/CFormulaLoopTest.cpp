/*
 * Exercises formula loops at run time: the values their indices take, the element an assignment
 * writes, the symbols a bracketed name stands for, and the reading of a text as a number or a
 * date. The fixture holds one context with its symbol table, and the parts meet in the values of
 * its symbols: a loop writes them as it turns, and a store reads them as subscripts. Subscripts
 * count rows and columns from 1, while the arrays behind them are probed from 0.
 */
#include "kelvomod/model/NumberOrDateText.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/model/statements/CAssign.h"
#include "kelvomod/model/statements/CFormulaLoop.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "platform/ole/Locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

class StatementTest : public ::testing::Test {
 protected:
  // The table has to be in place before the first symbol() call, which dereferences it.
  StatementTest() { context.symbolTable = std::make_unique<SymbolTable>(&context); }

  Symbol& symbol(const wchar_t* name) { return *context.symbolTable->findOrInsert(name); }

  // The written name and the symbol's name differ on purpose: i is bound to the symbol i_i0, so a
  // lookup of plain i succeeds through the loop and not through the symbol table. The returned
  // reference stays valid when more indices are added, because the vector holds pointers.
  LoopIndex& addIndex(CFormulaLoop& loop, const wchar_t* name) {
    loop.indices.push_back(std::make_unique<LoopIndex>());
    LoopIndex& index = *loop.indices.back();
    index.writtenName = name;
    index.symbol = &symbol((std::wstring(name) + L"_i0").c_str());
    return index;
  }

  // The values an index takes, position by position.
  std::vector<std::wstring> valuesOf(LoopIndex& index) {
    std::vector<std::wstring> out;
    Value v(&context);
    // The walk needs no count: setPosition returns false at the first position past the end.
    for (std::int32_t k = 0; index.setPosition(k, v, -1); ++k) {
      std::wstring text;
      v.toText(text, true);
      // The prefix keeps apart kinds that print alike, such as an integer 7 and a text 7. Whatever
      // is neither integer nor number is labelled text.
      out.push_back((v.kind == kind::integer  ? L"int "
                     : v.kind == kind::number ? L"num "
                                              : L"text ") +
                    text);
    }
    return out;
  }

  static std::wstring textOf(const Value& v) {
    std::wstring text;
    v.toText(text, true);
    return text;
  }

  Context context;
};

TEST_F(StatementTest, IterationTurnsTheFirstIndexFastest) {
  IndexSet regions(L"Regions", 0, 0, 0);
  regions.setElementNames({L"i1", L"i2", L"i3"});
  CFormulaLoop loop;
  addIndex(loop, L"i").indexSet = &regions;
  LoopIndex& j = addIndex(loop, L"j");
  j.lower = 1;
  j.upper = 2;
  std::vector<std::wstring> seen;
  // The reset already puts the first combination in place, so the body has to run before
  // nextIteration; a plain while loop would lose "i1,1".
  loop.resetIteration(-1);
  do {
    EXPECT_TRUE(loop.isPositioned(-1));
    seen.push_back(textOf(loop.indices[0]->symbol->value) + L"," + textOf(j.symbol->value));
  } while (loop.nextIteration(-1));
  EXPECT_EQ(seen,
            (std::vector<std::wstring>{L"i1,1", L"i2,1", L"i3,1", L"i1,2", L"i2,2", L"i3,2"}));
  // The step that finds no further combination empties the index symbols, so no value of the last
  // round stays behind.
  EXPECT_EQ(loop.indices[0]->symbol->value.kind, kind::empty);
  EXPECT_EQ(j.symbol->value.kind, kind::empty);
  EXPECT_FALSE(loop.isPositioned(-1));
}

TEST_F(StatementTest, DomainsGiveTheirValues) {
  CFormulaLoop loop;
  LoopIndex& down = addIndex(loop, L"d");
  // Bounds given from high to low count down; they do not make an empty domain.
  down.lower = 5;
  down.upper = 3;
  EXPECT_EQ(valuesOf(down), (std::vector<std::wstring>{L"int 5", L"int 4", L"int 3"}));
  LoopIndex& zero = addIndex(loop, L"z");
  zero.lower = 0;
  zero.upper = 3;
  // A lower bound of 0 leaves no positions at all, although 0 to 3 would span four numbers.
  EXPECT_EQ(zero.count(-1), 0);
  LoopIndex& seven = addIndex(loop, L"s");
  seven.singleValue = 7;
  EXPECT_EQ(valuesOf(seven), std::vector<std::wstring>{L"int 7"});
  // A single whole value arrives as an integer, one with a fraction as a number.
  seven.singleValue = 2.5;
  EXPECT_EQ(valuesOf(seven), std::vector<std::wstring>{L"num 2.5"});
  LoopIndex& word = addIndex(loop, L"w");
  word.singleText = L"North";
  EXPECT_EQ(valuesOf(word), std::vector<std::wstring>{L"text North"});

  // Bounds read from symbols: NaN, infinities and numbers beyond 32 bits
  // are no bounds; the full 32-bit span is refused as a count.
  LoopIndex& named = addIndex(loop, L"n");
  named.lower = 1;
  named.upperSymbol = &symbol(L"limit");
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 3e9}) {
    named.upperSymbol->value.setNumber(bad);
    EXPECT_EQ(named.count(-1), 0) << bad;
  }
  // The fraction of a bound is dropped: 4.9 acts as 4, and 1 to 4 makes four positions.
  named.upperSymbol->value.setNumber(4.9);
  EXPECT_EQ(named.count(-1), 4);
  // Written as a difference because 2147483648 by itself does not fit a 32-bit int. From here to
  // 2147483647 lie 4294967296 values, more than a 32-bit count can hold.
  named.lower = -2147483647 - 1;
  named.upperSymbol->value.setNumber(2147483647);
  EXPECT_EQ(named.count(-1), 0);
}

TEST_F(StatementTest, PositionOfReadsTheValueBack) {
  CFormulaLoop loop;
  LoopIndex& range = addIndex(loop, L"r");
  range.lower = 3;
  range.upper = 5;
  range.symbol->value.setInteger(3);
  EXPECT_EQ(range.positionOf(-1), 2);
  // A value outside the bounds gives -1, and so does NaN, which compares with neither bound.
  range.symbol->value.setInteger(6);
  EXPECT_EQ(range.positionOf(-1), -1);
  range.symbol->value.setNumber(std::nan(""));
  EXPECT_EQ(range.positionOf(-1), -1);

  IndexSet regions(L"Regions", 0, 0, 0);
  regions.setElementNames({L"North", L"South"});
  LoopIndex& set = addIndex(loop, L"s");
  set.indexSet = &regions;
  // Element names match without regard to case: SOUTH finds South at position 1.
  set.symbol->value.setString(L"SOUTH");
  EXPECT_EQ(set.positionOf(-1), 1);
  // The call succeeds although r still holds NaN, so the index over a set decides here. Besides
  // answering, it leaves the found position in the set itself.
  EXPECT_TRUE(loop.locateIndices(-1));
  EXPECT_EQ(regions.currentPosition, 1);
  set.symbol->value.setString(L"West");
  EXPECT_FALSE(loop.locateIndices(-1));
}

TEST_F(StatementTest, StoreAddressesOneElementOfAnArray) {
  Symbol& x = symbol(L"x");
  ASSERT_TRUE(x.value.makeArray(3, 2));
  Symbol& row = symbol(L"row");
  Symbol& column = symbol(L"column");
  CAssign assign(&x, {&row, &column}, 4, nullptr, nullptr);
  Value v(&context);
  v.setNumber(9);
  // Subscripts 3 and 2 address at(2, 1), the last element of the 3 x 2 array.
  row.value.setInteger(3);
  column.value.setInteger(2);
  EXPECT_TRUE(assign.store(v, -1));
  EXPECT_EQ(x.value.array->at(2, 1).number, 9);
  // Row 4 is one past the last row. The store reports this by returning false, as it does for
  // 1e10, which no 32-bit row number can hold.
  row.value.setInteger(4);
  column.value.setInteger(1);
  EXPECT_FALSE(assign.store(v, -1));
  row.value.setNumber(1e10);
  EXPECT_FALSE(assign.store(v, -1));

  // Without subscripts the value goes to the whole array. The last element held 9 from the first
  // store, so reading 1 there shows it was overwritten.
  CAssign whole(&x, {}, 5, nullptr, nullptr);
  v.setNumber(1);
  EXPECT_TRUE(whole.store(v, -1));
  EXPECT_EQ(x.value.array->at(0, 0).number, 1);
  EXPECT_EQ(x.value.array->at(2, 1).number, 1);
  Symbol& scalar = symbol(L"scalar");
  // The row subscript still holds the 1e10 that the array refused; a target that is not an array
  // takes the value all the same. The formula text makes the statement own a formula, which the
  // next check needs before it dereferences it.
  CAssign plain(&scalar, {&row}, 6, L"=a+1", nullptr);
  ASSERT_NE(plain.ownFormula, nullptr);
  EXPECT_EQ(*plain.ownFormula->formulaText, L"=a+1");
  EXPECT_TRUE(plain.store(x.value, -1));  // the first element of an array
  EXPECT_EQ(scalar.value.number, 1);
}

TEST_F(StatementTest, StoreIntoATableKeyedByIndexSets) {
  // A 6 x 1 table over Region (North, South) x Year (2020..2022).
  IndexSet regions(L"region", 0, 0, 0);
  ASSERT_TRUE(regions.setElementNames({L"North", L"South"}));
  IndexSet years(L"year", 0, 0, 0);
  // The numbers are put in directly, without a setter, so the count is set by hand to agree with
  // them.
  years.elementNumbers = {2020, 2021, 2022};
  years.count = 3;
  TableIndex keys;
  keys.indexSets = {&regions, &years};
  Symbol& t = symbol(L"t");
  ASSERT_TRUE(t.value.makeArray(6, 1));
  t.value.array->tableCube = &keys;
  Symbol& r = symbol(L"r");
  Symbol& y = symbol(L"y");
  CAssign assign(&t, {&r, &y}, 3, nullptr, nullptr);
  Value v(&context);
  v.setNumber(7);
  // The first set turns fastest: the row is the region's position plus the year's position times
  // the number of regions. Names again match without regard to case.
  r.value.setString(L"south");
  y.value.setInteger(2021);
  ASSERT_TRUE(assign.store(v, -1));
  EXPECT_EQ(t.value.array->at(3, 0).number, 7);  // 1 + 1 x 2
  EXPECT_EQ(context.errorCount, 0);
  // Values the sets do not hold fall back to row and column numbers.
  y.value.setInteger(1);
  // Neither 2 nor 1 is an element of its set, so they address row 2, column 1. A 9 in the same
  // place lies past the six rows and is refused.
  r.value.setInteger(2);
  EXPECT_TRUE(assign.store(v, -1));
  EXPECT_EQ(t.value.array->at(1, 0).number, 7);
  r.value.setInteger(9);
  EXPECT_FALSE(assign.store(v, -1));
  // A position beyond a table too short for its sets is refused.
  ASSERT_TRUE(t.value.makeArray(2, 1));
  // South and 2022 lead to row 1 + 2 x 2 = 5, while the new table has rows 0 and 1.
  r.value.setString(L"South");
  y.value.setInteger(2022);
  EXPECT_FALSE(assign.store(v, -1));
}

TEST_F(StatementTest, SplitIndexedNameFindsLoopIndicesThenGlobalSymbols) {
  CFormulaLoop outer;
  LoopIndex& i = addIndex(outer, L"i");
  CFormulaLoop inner;
  // The inner loop has no index of its own, so i can be found only by following parent outwards.
  inner.parent = &outer;
  Symbol& k = symbol(L"k");
  std::wstring base;
  std::vector<Symbol*> found;
  ASSERT_TRUE(context.symbolTable->splitIndexedName(L"X[i, k]", base, &inner, found));
  EXPECT_EQ(base, L"X");
  EXPECT_EQ(found, (std::vector<Symbol*>{i.symbol, &k}));
  // The lookup ignores case and returns the symbol bound to the index, i_i0.
  EXPECT_EQ(CJCodeObj::findLoopIndex(&inner, L"I"), i.symbol);
  // One unknown name fails the whole split and leaves the list empty, even though i was
  // resolvable.
  EXPECT_FALSE(context.symbolTable->splitIndexedName(L"X[i, nowhere]", base, &inner, found));
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(
      context.symbolTable->splitIndexedName(L"X[i]", base, nullptr, found));  // no loop given
  // An unclosed bracket is tolerated, and without a loop k is still found as a global symbol.
  EXPECT_TRUE(context.symbolTable->splitIndexedName(L"Y[k", base, nullptr, found));
  EXPECT_EQ(found, std::vector<Symbol*>{&k});
  // A name without brackets is a success too, with the whole text as base and no symbols.
  EXPECT_TRUE(context.symbolTable->splitIndexedName(L"plain", base, nullptr, found));
  EXPECT_EQ(base, L"plain");
  EXPECT_TRUE(found.empty());
}

TEST(NumberOrDateText, ReadsNumbersThenDates) {
  const struct {
    const wchar_t* text;
    bool ok;
    double number;
  } cases[] = {{L"7", true, 7},       {L"2.5", true, 2.5}, {L"1/2/2020", true, 43832},
               {L"North", false, 0},  {L"inf", false, 0},  {L"12/31/9999", true, 2958465}};
  for (const auto& c : cases) {
    // Starting from -1 shows that a refused text sets the result to 0 and does not leave it
    // untouched.
    double x = -1;
    EXPECT_EQ(parseNumberOrDate(c.text, x), c.ok) << c.text;
    EXPECT_EQ(x, c.number) << c.text;
  }
  // The locale's date order decides.
  const platform::ole::Locale saved = platform::ole::userDefaultLocale();
  // The default locale outlives this test, so the saved one is put back right after the parse.
  // Read day first, 2/1/2020 is the second of January, the same serial 43832 that 1/2/2020 gives
  // month first.
  platform::ole::Locale dayFirst = saved;
  dayFirst.dateOrder = platform::ole::DateOrder::DayMonthYear;
  platform::ole::setUserDefaultLocale(dayFirst);
  double x = 0;
  EXPECT_TRUE(parseNumberOrDate(L"2/1/2020", x));
  platform::ole::setUserDefaultLocale(saved);
  EXPECT_EQ(x, 43832);
}

}  // namespace
