#include "kelvomod/runtime/SymbolTable.h"

#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/NameTree.h"
#include "kelvomod/runtime/QualifiedNameIndex.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolStore.h"
#include "support/CellRange.h"
#include "support/TreeShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::RangeSpec;
using kelvo::test::setRange;
using kelvo::test::treeDepth;
using kelvo::test::unbalancedNodes;

namespace {

class SymbolTableTest : public ::testing::Test {
 protected:
  SymbolTableTest() {
    ctx.symbolTable = std::make_unique<SymbolTable>(&ctx);
    table = ctx.symbolTable.get();
  }

  Symbol* located(const std::wstring& name, const RangeSpec& range) {
    Symbol* s = table->findOrInsert(name);
    s->value.location = std::make_unique<CellLocation>();
    setRange(*s->value.location, range);
    return s;
  }

  std::vector<std::int32_t> ids(RangeList<Symbol>& list) {
    std::vector<std::int32_t> out;
    for (Symbol* s = list.first(); s; s = list.next()) out.push_back(s->id);
    return out;
  }

  Context ctx;
  SymbolTable* table;
};

// The largest depth of a height-balanced tree of n nodes.
std::int32_t balancedDepthLimit(std::size_t n) {
  return static_cast<std::int32_t>(std::floor(1.4405 * std::log2(static_cast<double>(n) + 2)));
}

}  // namespace

TEST_F(SymbolTableTest, IdsCountFromOneInInsertionOrder) {
  Symbol* a = table->findOrInsert(L"a");
  Symbol* b = table->findOrInsert(L"b");
  Symbol* c = table->findOrInsert(L"c");
  EXPECT_EQ(a->id, 1);
  EXPECT_EQ(b->id, 2);
  EXPECT_EQ(c->id, 3);
  EXPECT_EQ(a->value.context, &ctx);
  // Three names in order end balanced: b at the root with a and c below.
  EXPECT_EQ(table->root, b);
  EXPECT_EQ(b->left, a);
  EXPECT_EQ(b->right, c);
  EXPECT_EQ(a->parent, b);
  EXPECT_EQ(c->parent, b);

  // The id array is stale until rebuilt.
  EXPECT_EQ(table->count, 0);
  ASSERT_TRUE(table->rebuildIdArray());
  EXPECT_EQ(table->count, 3);
  EXPECT_EQ(table->ids[1], a);
  EXPECT_EQ(table->ids[2], b);
  EXPECT_EQ(table->ids[3], c);
}

TEST_F(SymbolTableTest, BalancedInsertionNeedsNoRotation) {
  Symbol* b = table->findOrInsert(L"b");
  Symbol* a = table->findOrInsert(L"a");
  Symbol* c = table->findOrInsert(L"c");
  EXPECT_EQ(table->root, b);
  EXPECT_EQ(b->left, a);
  EXPECT_EQ(b->right, c);
}

TEST_F(SymbolTableTest, WithoutTheRebalanceSwitchTheTreeKeepsItsInsertionShape) {
  table->rebalance = 0;
  Symbol* a = table->findOrInsert(L"a");
  Symbol* b = table->findOrInsert(L"b");
  Symbol* c = table->findOrInsert(L"c");
  EXPECT_EQ(table->root, a);
  EXPECT_EQ(a->right, b);
  EXPECT_EQ(b->right, c);
  EXPECT_EQ(table->find(L"c"), c);
}

TEST_F(SymbolTableTest, SortedGeneratedNamesKeepALogarithmicDepth) {
  // Names in sorted, reverse and random order; every one must stay findable
  // and the tree no deeper than a height-balanced tree can be.
  constexpr std::size_t kNames = 100000;
  std::vector<std::wstring> names;
  for (std::size_t i = 0; i < kNames; ++i) {
    std::wstring n = std::to_wstring(i);
    names.push_back(L"x" + std::wstring(6 - n.size(), L'0') + n);
  }
  std::vector<std::wstring> shuffled = names;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  const std::vector<std::wstring> orders[] = {names, {names.rbegin(), names.rend()}, shuffled};
  for (const auto& order : orders) {
    Context c;
    SymbolTable t(&c);
    for (const auto& n : order) ASSERT_NE(t.findOrInsert(n), nullptr);
    ASSERT_LE(treeDepth(t.root), balancedDepthLimit(kNames));
    // Every stored height is right and every node balanced: the rebalancing
    // that stops early must not leave a height behind.
    EXPECT_EQ(unbalancedNodes(t.root), 0);
    EXPECT_EQ(t.lastId, static_cast<std::int32_t>(kNames));
    for (std::size_t i = 0; i < kNames; i += 997) {
      const Symbol* s = t.find(order[i]);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->id, static_cast<std::int32_t>(i) + 1);
    }
    ASSERT_TRUE(t.rebuildIdArray());
    for (std::int32_t id = 1; id <= t.count; ++id) ASSERT_EQ(t.ids[static_cast<std::size_t>(id)]->id, id);
  }
}

TEST_F(SymbolTableTest, TheTreeKeepsTheOrderOfStandardStringComparison) {
  // Prefixes, shared heads, case, digits against letters, characters past
  // ASCII and past 16 bits, the edges of the packed prefixes (four or eight
  // shared characters, an embedded NUL, the last packable character and those past
  // it, a negative one): the tree walks them in exactly the order
  // std::wstring compares them, and finds each by its exact name.
  std::vector<std::wstring> names = {L"c1",     L"c10",     L"c",       L"c9999", L"C1",      L"s0!c1",
                                     L"b1s0!a", L"a\u00e9", L"a\u00e9b", L"ab",    L"a\u4e2d", L"a\U0001F600",
                                     L"1.0001", L"1",       L"1#2",     L"",      L"zz",      L"z",
                                     L"abcd",   L"abcd0",   L"abc",     L"abce",  L"a\uFFFD", L"a\uFFFE",
                                     L"a\uFFFF", std::wstring(L"a\0b", 3), std::wstring(L"a\0", 2),
                                     std::wstring(1, static_cast<wchar_t>(-5)) + L"x",
                                     L"abcdefgh", L"abcdefghi", L"abcdefgg", L"abcdefg", L"abcdefg\U0001F600",
                                     L"abcdefg\uFFFD", L"a\u00FE", L"a\u00FEb", L"a\u00FF", L"abcdefg\u00FE",
                                     L"abcdefg\u00FF", L"abcdefg\u0100"};
  for (const auto& a : names)
    for (const auto& b : names) {
      const int expected = std::wstring_view(a).compare(b);
      const int order = nametree::compareNames(a, b);
      EXPECT_EQ((order > 0) - (order < 0), (expected > 0) - (expected < 0)) << a << L" / " << b;
      // Packed prefixes that differ order their names.
      const nametree::PackedPrefix pa = nametree::packedPrefix(a);
      const nametree::PackedPrefix pb = nametree::packedPrefix(b);
      if (!pa.empty() && !pb.empty() && pa != pb) {
        EXPECT_EQ(pa < pb, expected < 0) << a << L" / " << b;
      }
    }
  std::vector<std::wstring> shuffled = names;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  for (const auto& n : shuffled) ASSERT_NE(table->findOrInsert(n), nullptr);
  std::vector<std::wstring> walked;
  const auto inOrder = [&](const auto& self, const Symbol* n) -> void {
    if (!n) return;
    self(self, n->left);
    walked.push_back(n->name.str());
    self(self, n->right);
  };
  inOrder(inOrder, table->root);
  std::sort(names.begin(), names.end());
  // A cell's canonical key ("s0!c1") is held by the index of positions,
  // not by the tree; every other name is in the tree.
  std::vector<std::wstring> treeNames;
  for (const auto& n : names)
    if (CellSymbolIndex::positionOfKey(n) == 0) treeNames.push_back(n);
  EXPECT_EQ(treeNames.size() + 1, names.size());
  EXPECT_EQ(walked, treeNames);
  for (const auto& n : names) EXPECT_EQ(table->find(n)->name, n);
  EXPECT_EQ(table->find(L"c2"), nullptr);
}

TEST_F(SymbolTableTest, NamesAreExactAndCaseSensitive) {
  Symbol* upper = table->findOrInsert(L"Rate", L"Display");
  Symbol* lower = table->findOrInsert(L"rate");
  EXPECT_NE(upper, lower);
  EXPECT_EQ(table->find(L"Rate"), upper);
  EXPECT_EQ(table->find(L"rate"), lower);
  EXPECT_EQ(table->find(L"RATE"), nullptr);
  EXPECT_EQ(upper->alias(), L"Display");
  // An existing symbol comes back unchanged: its alias stays.
  EXPECT_EQ(table->findOrInsert(L"Rate", L"Other"), upper);
  EXPECT_EQ(upper->alias(), L"Display");
  EXPECT_EQ(table->lastId, 2);
}

TEST_F(SymbolTableTest, FindMarksATrackedSymbolUsedButFindOrInsertDoesNot) {
  Symbol* s = table->findOrInsert(L"input");
  s->flags = symbolflag::trackUse;
  table->findOrInsert(L"input");
  EXPECT_EQ(s->flags & symbolflag::used, 0);
  table->find(L"input");
  EXPECT_NE(s->flags & symbolflag::used, 0);

  Symbol* untracked = table->findOrInsert(L"other");
  table->find(L"other");
  EXPECT_EQ(untracked->flags, 0);
}

TEST_F(SymbolTableTest, ExhaustedIdsRecordTableFull) {
  table->findOrInsert(L"m");
  table->lastId = 2147483646;
  Symbol* last = table->findOrInsert(L"n");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->id, 2147483647);
  EXPECT_EQ(ctx.errorCount, 0);
  EXPECT_EQ(table->findOrInsert(L"o"), nullptr);
  EXPECT_EQ(ctx.errorCode, kErrorSymbolTableFull);
  EXPECT_EQ(table->find(L"o"), nullptr);
  // Existing names are still found.
  EXPECT_EQ(table->findOrInsert(L"m")->id, 1);
}

TEST_F(SymbolTableTest, RebuildClearsThePassMarks) {
  Symbol* s = table->findOrInsert(L"s");
  s->flags = symbolflag::hasFormula;
  table->setPassMark(*s, 0x2);
  table->setPassMark(*s, 0x80);
  EXPECT_EQ(s->flags, 0x2 | 0x80 | symbolflag::hasFormula);
  ASSERT_TRUE(table->rebuildIdArray());
  EXPECT_EQ(s->flags, symbolflag::hasFormula);
  // A mark set again after a rebuild is cleared by the next one.
  table->setPassMark(*s, 0x2);
  ASSERT_TRUE(table->rebuildIdArray());
  EXPECT_EQ(s->flags, symbolflag::hasFormula);
  // A symbol the table does not own keeps its mark.
  Symbol stranger(L"s");
  table->setPassMark(stranger, 0x2);
  ASSERT_TRUE(table->rebuildIdArray());
  EXPECT_EQ(stranger.flags & 0x2, 0x2);
}

TEST_F(SymbolTableTest, RebuildClearsTheMarksOfExactlyTheMarkedSymbols) {
  std::vector<Symbol*> s = {nullptr};
  for (const wchar_t* name : {L"s1", L"s2", L"s3", L"s4", L"s5", L"s6", L"s7", L"s8"})
    s.push_back(table->findOrInsert(name));
  // Runs of ids in order, out of order, marked twice; s2 and s8 carry a mark
  // set behind the table's back, which a rebuild does not visit.
  for (int id : {3, 4, 5, 1, 7, 6, 4, 5})
    table->setPassMark(*s[static_cast<std::size_t>(id)], 0x80);
  s[2]->flags = 0x2;
  s[8]->flags = 0x2;
  ASSERT_TRUE(table->rebuildIdArray());
  for (int id : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(s[static_cast<std::size_t>(id)]->flags, 0) << id;
  EXPECT_EQ(s[2]->flags, 0x2);
  EXPECT_EQ(s[8]->flags, 0x2);
}

// Symbols made between rebuilds join the array; those before keep their ids.
TEST_F(SymbolTableTest, RebuildsBetweenInsertionsCoverEveryId) {
  // Rounds of a few and of several hundred names, then one that runs past
  // the first large block: symbols made earlier never move while later ones
  // are added, and each id finds its symbol.
  std::vector<Symbol *> made;
  const std::size_t pastFirstLargeBlock = SymbolStore::firstBlockSymbols + SymbolStore::largeBlockSymbols + 10;
  for (const std::size_t roundSize : {std::size_t{5}, std::size_t{5}, std::size_t{300}, std::size_t{1},
                                      std::size_t{450}, pastFirstLargeBlock - 761}) {
    for (std::size_t i = 0; i < roundSize; ++i)
      made.push_back(table->findOrInsert(L"n" + std::to_wstring(made.size())));
    ASSERT_TRUE(table->rebuildIdArray());
    ASSERT_EQ(table->count, static_cast<std::int32_t>(made.size()));
    ASSERT_EQ(table->ids.size(), made.size() + 1);
    for (std::size_t k = 0; k < made.size(); ++k) {
      ASSERT_EQ(table->ids[k + 1], made[k]);
      ASSERT_EQ(made[k]->name, L"n" + std::to_wstring(k));
      ASSERT_EQ(table->find(made[k]->name), made[k]);
    }
  }
  // A pass mark on a symbol of a later block is cleared by the rebuild too.
  table->setPassMark(*made.back(), 0x2);
  ASSERT_TRUE(table->rebuildIdArray());
  EXPECT_EQ(made.back()->flags & symbolflag::passMarks, 0);
  table->clear();
  ASSERT_TRUE(table->rebuildIdArray());
  EXPECT_TRUE(table->ids.empty());
  EXPECT_EQ(table->find(L"n1"), nullptr);
  Symbol *fresh = table->findOrInsert(L"fresh");
  ASSERT_TRUE(table->rebuildIdArray());
  ASSERT_EQ(table->count, 1);
  EXPECT_EQ(table->ids[1], fresh);
}

TEST_F(SymbolTableTest, EmptyTableRebuildsToNoArray) {
  ASSERT_TRUE(table->rebuildIdArray());
  EXPECT_EQ(table->count, 0);
  EXPECT_TRUE(table->ids.empty());
}

TEST_F(SymbolTableTest, MarkPlainSymbolsSkipsSymbolsWithADefinition) {
  Symbol* plain = table->findOrInsert(L"p");
  Symbol* defined = table->findOrInsert(L"d");
  defined->definition = std::make_unique<CodeBlock>();
  table->rebuildIdArray();
  table->markPlainSymbols(true);
  EXPECT_NE(plain->flags & symbolflag::plain, 0);
  EXPECT_EQ(defined->flags & symbolflag::plain, 0);
  table->markPlainSymbols(false);
  EXPECT_EQ(plain->flags & symbolflag::plain, 0);
}

TEST(SymbolTableClassify, OnlyCubeFunctionNamesCountAsChanged) {
  const struct {
    const wchar_t* name;
    double code;
    std::uint16_t flags;
    bool defined;
    bool changed;
  } cases[] = {
      {L"qorcube", 156, 0, false, true},
      {L"qorpivotcube", 157, 0, false, true},
      {L"qortablecube", 160, 0, false, true},
      {L"qorcube", 156 + 2 * 65536, 0, false, true},  // the code is the low 16 bits
      {L"qortablecube", 160, symbolflag::plain, true, true},
      {L"qortablecube", 160, symbolflag::plain, false, false},  // plain without definition
      {L"qorcube", 157, 0, false, false},                 // name and code must agree
      {L"QorCube", 156, 0, false, false},                 // names compare exactly
      {L"qorcube", NAN, 0, false, false},
      {L"qorcube", 1e12, 0, false, false},
      {L"other", 156, symbolflag::changedInPass, false, false},  // a stale mark is cleared
  };
  for (const auto& c : cases) {
    Context ctx;
    SymbolTable table(&ctx);
    Symbol* s = table.findOrInsert(c.name);
    s->value.number = c.code;
    s->flags = c.flags;
    if (c.defined) s->definition = std::make_unique<CodeBlock>();
    table.rebuildIdArray();
    table.classifyCubes(-1);
    EXPECT_EQ((s->flags & symbolflag::changedInPass) != 0, c.changed) << c.name << " " << c.code;
    EXPECT_EQ(s->changed != 0, c.changed) << c.name << " " << c.code;
  }
}

TEST_F(SymbolTableTest, ClassifyCubesMarksModelInputsAndResetsTheStatements) {
  UncertainVar input;
  Symbol* bound = table->findOrInsert(L"bound");
  bound->value.binding = &input;
  bound->flags = symbolflag::plain;
  Symbol* unbound = table->findOrInsert(L"unbound");
  unbound->changed = 1;
  auto statement = std::make_unique<CJCodeObj>(1);
  statement->done = 1;
  CJCodeObj* done = statement.get();
  ctx.statements.push_back(std::move(statement));

  table->rebuildIdArray();
  table->classifyCubes(-1);
  EXPECT_NE(bound->flags & symbolflag::changedInPass, 0);
  EXPECT_EQ(bound->changed, 1);
  EXPECT_EQ(unbound->changed, 0);
  EXPECT_EQ(done->done, 0);
}

TEST_F(SymbolTableTest, OverlappingRangesAreCollectedInIdOrder) {
  Symbol* cell = located(L"b2", {1, 2, 2, 2, 2});
  Symbol* wide = located(L"a1:c3", {1, 1, 1, 3, 3});
  located(L"d1:e5", {1, 1, 4, 5, 5});                // does not cover B2
  Symbol* column = located(L"b1:b9", {1, 1, 2, 9, 2});
  located(L"s2!a1:c3", {2, 1, 1, 3, 3});             // another sheet
  table->rebuildIdArray();

  RangeList<Symbol> found;
  table->collectOverlappingRanges(found, cell);
  EXPECT_EQ(ids(found), (std::vector<std::int32_t>{wide->id, column->id}));
  found.clear();
  // Only a single cell collects anything.
  table->collectOverlappingRanges(found, wide);
  EXPECT_EQ(found.count(), 0);
}

TEST_F(SymbolTableTest, LinkOverlappingRangesAppendsEveryOverlappingRangeSymbol) {
  Symbol* range = located(L"a1:c3", {1, 1, 1, 3, 3});
  Symbol* overlapping = located(L"c3:d4", {1, 3, 3, 4, 4});
  Symbol* apart = located(L"e5:f6", {1, 5, 5, 6, 6});
  table->rangeSymbols.append(overlapping);
  table->rangeSymbols.append(apart);
  table->rangeSymbols.append(overlapping);  // no duplicate test
  table->linkOverlappingRanges(range);
  std::vector<Symbol*> linked;
  for (auto* n = range->list.head; n; n = n->next) linked.push_back(n->symbol);
  EXPECT_EQ(linked, (std::vector<Symbol*>{overlapping, overlapping}));
  EXPECT_EQ(overlapping->lastList, &range->list);
  EXPECT_EQ(overlapping->membershipCount, 2);

  // A single cell links nothing.
  Symbol* cell = located(L"a1", {1, 1, 1, 1, 1});
  table->linkOverlappingRanges(cell);
  EXPECT_EQ(cell->list.head, nullptr);
}

TEST_F(SymbolTableTest, ContainingRangeMustBeFilledByADynamicArrayFormula) {
  Symbol* cell = located(L"b2", {1, 2, 2, 2, 2});
  located(L"a1:c3", {1, 1, 1, 3, 3});  // contains b2, but is not filled
  Symbol* filled = located(L"b1:b5", {1, 1, 2, 5, 2});
  filled->definition = std::make_unique<CodeBlock>();
  filled->definition->dynamicArray = 1;
  table->rebuildIdArray();
  EXPECT_EQ(table->findContainingRange(cell), filled);

  // Array positions and symbols without a location have no containing range.
  Symbol* element = located(L"x[2]", {0, 2, 1, 2, 1, 1});
  Symbol* bare = table->findOrInsert(L"bare");
  table->rebuildIdArray();
  EXPECT_EQ(table->findContainingRange(element), nullptr);
  EXPECT_EQ(table->findContainingRange(bare), nullptr);
}

TEST_F(SymbolTableTest, ARangeEqualToTheSymbolsOwnStopsTheSearch) {
  located(L"a1:b2", {1, 1, 1, 2, 2});
  Symbol* filled = located(L"a1:c3", {1, 1, 1, 3, 3});
  filled->definition = std::make_unique<CodeBlock>();
  filled->definition->dynamicArray = 1;
  Symbol* probe = located(L"probe", {1, 1, 1, 2, 2});
  table->rebuildIdArray();
  EXPECT_EQ(table->findContainingRange(probe), nullptr);
}

TEST_F(SymbolTableTest, ReleaseThreadValuesFreesThePerSlotState) {
  Symbol* s = table->findOrInsert(L"s");
  s->extras().slotValues = std::make_unique<Value[]>(2);
  s->slotValues()[1].setString(L"per-slot text");
  s->extras().slotChanged = std::make_unique<std::uint8_t[]>(2);
  s->extras().slotVisiting = std::make_unique<std::uint8_t[]>(2);
  s->list.prepareSlots(2);
  s->definition = std::make_unique<CodeBlock>();
  s->definition->extras().slotRunMarkers.assign(2, 0);
  table->rebuildIdArray();
  table->releaseThreadValues();
  EXPECT_EQ(s->slotValues(), nullptr);
  EXPECT_EQ(s->slotChanged(), nullptr);
  EXPECT_EQ(s->slotVisiting(), nullptr);
  EXPECT_EQ(s->list.slotCount(), 0u);
  EXPECT_TRUE(s->definition->extras().slotRunMarkers.empty());
}

TEST_F(SymbolTableTest, TheExtrasAreMadeOnFirstNeedAndFreedWithTheSymbol) {
  Symbol* plain = table->findOrInsert(L"plain");
  table->rebuildIdArray();
  table->releaseThreadValues();
  EXPECT_FALSE(plain->hasExtras());
  EXPECT_TRUE(plain->alias().empty());
  EXPECT_EQ(plain->slotValues(), nullptr);
  EXPECT_EQ(plain->slotChanged(), nullptr);
  EXPECT_EQ(plain->slotVisiting(), nullptr);
  EXPECT_EQ(plain->reductionEntry(), nullptr);

  Symbol* aliased = table->findOrInsert(L"aliased", L"Shown");
  EXPECT_TRUE(aliased->hasExtras());
  EXPECT_EQ(aliased->alias(), L"Shown");
  // Per-slot state that owns memory of its own goes with the table's
  // symbols (the sanitizer build finds what would be left behind).
  aliased->extras().slotValues = std::make_unique<Value[]>(2);
  aliased->slotValues()[0].setString(L"a text that does not fit in place");
  table->clear();
  EXPECT_EQ(table->find(L"aliased"), nullptr);
}

TEST_F(SymbolTableTest, NamesOfEveryLengthKeepTheirCharacters) {
  // Many short names fill several of the store's name blocks; a long name
  // does not fit in one.
  std::vector<std::wstring> names = {L"", L"a", std::wstring(L"a\0b", 3), L"\U0001F600x",
                                     std::wstring(70000, L'q')};
  for (int i = 0; i < 5000; ++i) names.push_back(L"n" + std::to_wstring(i));
  std::vector<Symbol*> made;
  for (const std::wstring& n : names) made.push_back(table->findOrInsert(n));
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_NE(made[i], nullptr);
    EXPECT_EQ(table->find(names[i]), made[i]);
    EXPECT_EQ(made[i]->name.str(), names[i]);
    EXPECT_EQ(made[i]->name.c_str()[names[i].size()], L'\0');
  }
}

TEST_F(SymbolTableTest, ClearEmptiesTheTable) {
  Symbol* a = table->findOrInsert(L"a");
  table->rangeSymbols.append(a);
  table->qualifiedNames->findOrInsert(L"[b]s!a", a);
  table->globalFrame->addMember(L"x", &ctx);
  table->clear();
  EXPECT_EQ(table->root, nullptr);
  EXPECT_EQ(table->find(L"a"), nullptr);
  EXPECT_EQ(table->rangeSymbols.count(), 0);
  EXPECT_EQ(table->qualifiedNames, nullptr);
  EXPECT_EQ(table->globalFrame, nullptr);
}

TEST_F(SymbolTableTest, GlobalFrameAndQualifiedIndexStartEmpty) {
  ASSERT_NE(table->globalFrame, nullptr);
  EXPECT_EQ(table->globalFrame->name, L"global");
  EXPECT_EQ(table->globalFrame->kind, framekind::global);
  EXPECT_EQ(table->memberId, 2147483647);
  ASSERT_NE(table->qualifiedNames, nullptr);
  EXPECT_EQ(table->qualifiedNames->root, nullptr);
  EXPECT_EQ(table->rebalance, 1);
}

TEST_F(SymbolTableTest, QualifiedNamesYieldOneNodePerText) {
  QualifiedNameIndex& index = *table->qualifiedNames;
  Symbol* rate = table->findOrInsert(L"rate");
  auto* first = index.findOrInsert(L"[book]sheet!rate", rate);
  auto* second = index.findOrInsert(L"[book]other!rate", nullptr);
  EXPECT_EQ(first->id, 1);
  EXPECT_EQ(second->id, 2);
  EXPECT_EQ(index.findOrInsert(L"[book]sheet!rate", nullptr), first);
  EXPECT_EQ(first->symbol, rate);
  EXPECT_EQ(index.find(L"[book]other!rate"), second);
  EXPECT_EQ(index.find(L"[Book]sheet!rate"), nullptr);
  // The table's rebuild covers the index too.
  ASSERT_TRUE(table->rebuildIdArray());
  EXPECT_EQ(index.count, 2);
  EXPECT_EQ(index.ids[1], first);
  EXPECT_EQ(index.ids[2], second);

  // Generated texts in sorted order keep the index shallow as well.
  for (int i = 0; i < 5000; ++i) index.findOrInsert(L"q" + std::to_wstring(100000 + i), nullptr);
  ASSERT_LE(treeDepth(index.root), balancedDepthLimit(5002));
  EXPECT_EQ(unbalancedNodes(index.root), 0);

  index.lastId = 2147483647;
  EXPECT_EQ(index.findOrInsert(L"full", nullptr), nullptr);
  EXPECT_EQ(ctx.errorCode, kErrorSymbolTableFull);
}

TEST_F(SymbolTableTest, ContextTeardownFreesTheTableAndItsSymbols) {
  auto c = std::make_unique<Context>();
  c->symbolTable = std::make_unique<SymbolTable>(c.get());
  Symbol* s = c->symbolTable->findOrInsert(L"t");
  s->value.setString(L"a text the sanitizer would report if it leaked");
  c->symbolTable->globalFrame->addMember(L"m", c.get());
  c.reset();
  SUCCEED();
}

TEST_F(SymbolTableTest, ACellIsFoundByItsPositionAsByItsCanonicalKey) {
  // Names that are cell keys as a workbook writes them, and their positions.
  struct Keyed {
    const wchar_t* name;
    std::int32_t book, sheet, row, column;
  };
  const Keyed keyed[] = {
      {L"s1!a1", 0, 1, 1, 1},         {L"s1!e20001", 0, 1, 20001, 5},
      {L"s2!ab7", 0, 2, 7, 28},       {L"b3s1!c2", 3, 1, 2, 3},
      {L"s255!yzz1048576", 0, 255, 1048576, 17602}, {L"s0!z9", 0, 0, 9, 26},
  };
  for (const Keyed& k : keyed) {
    Symbol* s = table->findOrInsert(k.name);
    EXPECT_EQ(table->findCell(k.book, k.sheet, k.row, k.column), s) << k.name;
  }
  // Rows of one column far apart, in blocks of their own.
  Symbol* far = table->findOrInsert(L"s1!a300000");
  EXPECT_EQ(table->findCell(0, 1, 300000, 1), far);
  EXPECT_EQ(table->findCell(0, 1, 2, 1), nullptr);
  EXPECT_EQ(table->findCell(0, 1, 1, 2), nullptr);
  EXPECT_EQ(table->findCell(1, 1, 1, 1), nullptr);
  EXPECT_EQ(table->findCell(0, 2, 1, 1), nullptr);

  // Any other spelling is a name of its own, which a search of the key
  // does not find either.
  for (const wchar_t* other :
       {L"s1!A2", L"s1!$a$2", L"s01!a2", L"s1!a02", L"b0s1!a2", L"s1!a2:a3", L"s1!a2#2",
        L"s1!zzzz2", L"s1!a0", L"s256!a2", L"1!a2", L"s1a2"}) {
    table->findOrInsert(other);
    EXPECT_EQ(table->findCell(0, 1, 2, 1), nullptr) << other;
  }
  EXPECT_EQ(table->findCell(0, 1, 0, 1), nullptr);
  EXPECT_EQ(table->findCell(0, 1, 1, 17603), nullptr);
  EXPECT_EQ(table->findCell(256, 1, 1, 1), nullptr);

  // A key is one symbol however it is reached (its position writes it
  // back), and the other spellings stay names of their own.
  for (const Keyed& k : keyed) {
    wchar_t room[CellSymbolIndex::kKeyCharacters];
    const std::uint64_t position = CellSymbolIndex::positionOf(k.book, k.sheet, k.row, k.column);
    EXPECT_EQ(CellSymbolIndex::keyOf(position, room), std::wstring_view(k.name));
    bool cellMade = true;
    EXPECT_EQ(table->findOrMakeCell(k.book, k.sheet, k.row, k.column, cellMade), table->find(k.name));
    EXPECT_FALSE(cellMade);
    Symbol* s = table->find(k.name);
    ASSERT_NE(s, nullptr) << k.name;
    EXPECT_EQ(s->name, k.name);
    EXPECT_EQ(table->findOrInsert(k.name), s) << k.name;
    bool made = true;
    EXPECT_EQ(table->findOrMake(k.name, made), s) << k.name;
    EXPECT_FALSE(made);
  }
  EXPECT_NE(table->find(L"s1!A2"), nullptr);
  EXPECT_EQ(table->find(L"s1!a2"), nullptr);
  EXPECT_TRUE(table->holdsQualifiedNames());
  // Every symbol is visited once, cell keys and tree names alike.
  std::vector<std::int32_t> visited;
  table->forEachSymbol([&](const Symbol* s) { visited.push_back(s->id); });
  std::vector<std::int32_t> ids(static_cast<std::size_t>(table->lastId));
  std::iota(ids.begin(), ids.end(), 1);
  EXPECT_EQ(visited, ids);

  table->clear();
  EXPECT_EQ(table->findCell(0, 1, 1, 1), nullptr);
  EXPECT_EQ(table->find(L"s1!a1"), nullptr);
  Symbol* again = table->findOrInsert(L"s1!a1");
  EXPECT_EQ(table->findCell(0, 1, 1, 1), again);
  EXPECT_EQ(table->find(L"s1!a1"), again);
}

TEST_F(SymbolTableTest, ACellMadeByItsPositionIsNamedByItsCanonicalKey) {
  // Column letters at the edges of one, two and three letters, books and
  // sheets of several digits, rows of one to ten digits.
  const wchar_t* const names[] = {L"s1!a1",   L"s1!z9",      L"s1!aa10",      L"s3!az26",
                                     L"s1!ba1",  L"s12!zz99",   L"s1!aaa100",    L"b7s1!xfd1048576",
                                     L"s1!yzz1", L"b255s255!yzz2147483647", L"s0!b20001"};
  for (const wchar_t* name : names) {
    const std::uint64_t position = CellSymbolIndex::positionOfKey(name);
    ASSERT_NE(position, 0u) << name;
    const auto book = static_cast<std::int32_t>(position >> 56);
    const auto sheet = static_cast<std::int32_t>(position >> 48 & 0xff);
    const auto column = static_cast<std::int32_t>(position >> 32 & 0xffff);
    const auto row = static_cast<std::int32_t>(position & 0xffffffff);
    bool made = false;
    Symbol* s = table->findOrMakeCell(book, sheet, row, column, made);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_TRUE(made) << name;
    EXPECT_EQ(s->name.view(), std::wstring_view(name));
    EXPECT_EQ(table->find(name), s) << name;
    EXPECT_EQ(table->findOrMakeCell(book, sheet, row, column, made), s) << name;
    EXPECT_FALSE(made) << name;
  }
  // No key names a position past the last column letters or row 0.
  bool made = true;
  EXPECT_EQ(table->findOrMakeCell(0, 1, 1, 17603, made), nullptr);
  EXPECT_FALSE(made);
  EXPECT_EQ(table->findOrMakeCell(0, 1, 0, 1, made), nullptr);
  EXPECT_EQ(table->findOrMakeCell(0, 256, 1, 1, made), nullptr);
}

TEST_F(SymbolTableTest, AFirstCellKeyMarksTheTableAsHoldingQualifiedNames) {
  EXPECT_FALSE(table->holdsQualifiedNames());
  table->findOrInsert(L"s1!c3");
  EXPECT_TRUE(table->holdsQualifiedNames());
}

TEST_F(SymbolTableTest, FindCellMarksATrackedSymbolUsedAsFindDoes) {
  Symbol* s = table->findOrInsert(L"s1!b2");
  s->flags |= symbolflag::trackUse;
  EXPECT_EQ(table->findCell(0, 1, 2, 2), s);
  EXPECT_TRUE(s->flags & symbolflag::used);
}
