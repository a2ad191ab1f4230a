/*
 * Checks the linked list of symbols and the Symbol it holds. The list's nodes point to symbols
 * owned elsewhere, here on the stack. Appending also writes to the symbol itself: it notes the
 * list it was last added to and how often, and a later removal consults that note. Lookups leave a
 * cursor on the node found, one for the list and one for each prepared slot, so removal has to
 * keep head, tail and cursors in step. The Symbol tests cover names, dependents, bound records and
 * the volatile mark, most of which hang on an optional definition.
 */
#include "kelvomod/runtime/SymbolList.h"

#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Symbol.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;
using kelvo::test::setRange;

namespace {

// Follows the next links with a pointer of its own, so cursors stay where they are. A wrong tail
// does not show here and needs a check of its own.
std::vector<Symbol*> members(const SymbolList& list) {
  std::vector<Symbol*> out;
  for (auto* n = list.head; n; n = n->next) out.push_back(n->symbol);
  return out;
}

}  // namespace

// With the unique flag a repeated append adds no second node but still raises membershipCount,
// here to 2, so the count can exceed the nodes in the list.
TEST(SymbolList, UniqueAppendCountsButKeepsOneNode) {
  SymbolList list;
  Symbol s(L"s");
  list.append(&s, true);
  list.append(&s, true);
  EXPECT_EQ(members(list), std::vector<Symbol*>{&s});
  EXPECT_EQ(s.lastList, &list);
  EXPECT_EQ(s.membershipCount, 2);
  // Counted in more than once: it cannot be removed from its last list.
  EXPECT_FALSE(list.remove(&s));
  EXPECT_EQ(list.head->symbol, &s);
}

// lastList and membershipCount describe the latest list alone: the two appends to first are
// forgotten once second takes the symbol, though both nodes stay in first. Each removal then takes
// out one node.
TEST(SymbolList, AppendingToAnotherListRestartsTheCount) {
  SymbolList first, second;
  Symbol s(L"s");
  first.append(&s, false);
  first.append(&s, false);
  EXPECT_EQ(members(first), (std::vector<Symbol*>{&s, &s}));
  second.append(&s, false);
  EXPECT_EQ(s.lastList, &second);
  EXPECT_EQ(s.membershipCount, 1);
  // No longer its last list: removal unlinks the first node.
  EXPECT_TRUE(first.remove(&s));
  EXPECT_EQ(members(first), std::vector<Symbol*>{&s});
  EXPECT_TRUE(first.remove(&s));
  EXPECT_EQ(first.head, nullptr);
  // The tail has to be reset along with the head, or the next append would link to a node that is
  // gone.
  EXPECT_EQ(first.tail, nullptr);
  EXPECT_FALSE(first.remove(&s));
  first.append(nullptr, false);
  EXPECT_EQ(first.head, nullptr);
}

TEST(SymbolList, RemoveKeepsTheTailRight) {
  SymbolList list;
  Symbol a(L"a"), b(L"b"), c(L"c");
  for (Symbol* s : {&a, &b, &c}) list.append(s, false);
  c.lastList = nullptr;  // as if appended elsewhere since
  EXPECT_TRUE(list.remove(&c));
  // The append that follows goes in behind this node, so a tail still pointing at the removed one
  // would lose it.
  EXPECT_EQ(list.tail->symbol, &b);
  list.append(&c, false);
  EXPECT_EQ(members(list), (std::vector<Symbol*>{&a, &b, &c}));
  a.id = 4;
  b.id = 5;
  EXPECT_TRUE(list.removeById(5));
  EXPECT_FALSE(list.removeById(5));
  // Id 0 means no id yet and matches nothing, even though c, still in the list, has exactly that
  // id.
  EXPECT_FALSE(list.removeById(0));
  EXPECT_EQ(members(list), (std::vector<Symbol*>{&a, &c}));
  EXPECT_EQ(list.cursor, list.head);
  EXPECT_FALSE(list.remove(nullptr));
}

// Room reserved for two nodes: the third append takes a node of its own;
// removing a reserved node and a node of its own, walking with a slot's
// cursor, clearing and reserving again all keep the list as appends and
// removals make it (the sanitizer build sees any node freed wrongly).
TEST(SymbolList, ReservedNodesActAsNodesOfTheirOwn) {
  SymbolList list;
  Symbol a(L"a"), b(L"b"), c(L"c"), d(L"d");
  a.id = 1;
  b.id = 2;
  c.id = 3;
  d.id = 4;
  list.reserve(2);
  list.reserve(5);  // room already reserved: nothing more
  list.prepareSlots(2);
  for (Symbol* s : {&a, &b, &c}) list.append(s, false);
  // The second argument names a slot: the search leaves slot 1's cursor on c's node, which the
  // removal below must then drop.
  EXPECT_EQ(list.byId(3, 1), &c);
  EXPECT_EQ(list.slotCursor(1)->symbol, &c);
  EXPECT_TRUE(list.remove(&c));  // its own node, the slot's cursor
  EXPECT_EQ(list.slotCursor(1), nullptr);
  EXPECT_TRUE(list.remove(&a));  // a reserved node
  list.append(&d, false);
  EXPECT_EQ(members(list), (std::vector<Symbol*>{&b, &d}));
  EXPECT_EQ(list.tail->symbol, &d);
  list.releaseSlots();
  EXPECT_EQ(list.slotCount(), 0u);
  list.clear();
  EXPECT_EQ(list.head, nullptr);
  // Clearing does not rule out a new reservation. With room for one, a takes the reserved node,
  // its repeat adds none, and b gets a node of its own.
  list.reserve(1);
  list.append(&a, true);
  list.append(&a, true);
  list.append(&b, true);
  EXPECT_EQ(members(list), (std::vector<Symbol*>{&a, &b}));
}

TEST(SymbolList, LookupsByIdAndByLocation) {
  SymbolList list;
  Symbol a(L"a"), b(L"b");
  a.id = 7;
  b.id = 8;
  b.value.location = std::make_unique<CellLocation>();
  setRange(*b.value.location, {1, 2, 3, 4, 5});
  list.append(&a, false);
  list.append(&b, false);
  EXPECT_EQ(list.byId(8, -1), &b);
  // A search with slot -1 moves the list's own cursor.
  EXPECT_EQ(list.cursor->symbol, &b);
  EXPECT_EQ(list.byId(9, -1), nullptr);
  EXPECT_EQ(list.byId(0, -1), nullptr);
  list.prepareSlots(1);
  EXPECT_EQ(list.byId(7, 0), &a);
  EXPECT_EQ(list.slotCursor(0)->symbol, &a);
  EXPECT_EQ(list.byId(7, 3), &a);  // an unprepared slot still finds it

  // A separate object with equal fields, so the match is by contents and not by address. One
  // differing field, the last row 9 instead of 4, is enough to miss.
  CellLocation where;
  setRange(where, {1, 2, 3, 4, 5});
  EXPECT_EQ(list.byLocation(&where, -1), &b);
  where.lastRow = 9;
  EXPECT_EQ(list.byLocation(&where, -1), nullptr);
  EXPECT_EQ(list.byLocation(nullptr, -1), nullptr);
}

// An empty alias does not count as set, so "first" can still follow it. After that the alias is
// fixed until the names are released.
TEST(Symbol, NewSymbolHoldsOnlyItsName) {
  Symbol s(L"name");
  EXPECT_EQ(s.name, L"name");
  EXPECT_EQ(s.id, 0);
  EXPECT_EQ(s.kind, symbolkind::plain);
  EXPECT_EQ(s.value.kind, kind::empty);
  EXPECT_EQ(s.definition, nullptr);
  EXPECT_EQ(s.flags, 0);
  s.setAlias(L"");
  EXPECT_TRUE(s.alias().empty());
  s.setAlias(L"first");
  s.setAlias(L"second");
  EXPECT_EQ(s.alias(), L"first");
  s.releaseNames();
  EXPECT_TRUE(s.name.empty());
  EXPECT_TRUE(s.alias().empty());
}

// A symbol has dependents through its own definition or through that of a member of its list: once
// cell has formula text, range reports true as well, while constant stays false.
TEST(Symbol, HasDependentsLooksAtItsOwnAndItsListsFormulas) {
  Symbol range(L"a1:a2"), cell(L"a1"), constant(L"a2");
  range.list.append(&constant, false);
  EXPECT_FALSE(range.hasDependents());
  range.list.append(&cell, false);
  cell.definition = std::make_unique<CodeBlock>();
  EXPECT_FALSE(range.hasDependents());  // a definition without formula text or code
  cell.definition->formulaText = L"=a2*2";
  EXPECT_TRUE(range.hasDependents());
  EXPECT_TRUE(cell.hasDependents());
  EXPECT_FALSE(constant.hasDependents());
}

// Without a definition, or with one that has no records, the answer is null, the same as after the
// last record. The records are stack objects, so the list must not free them.
TEST(Symbol, PopBoundRangeHandsOutTheBoundRecordsInOrder) {
  Symbol s(L"s");
  EXPECT_EQ(s.popBoundRange(), nullptr);
  s.definition = std::make_unique<CodeBlock>();
  EXPECT_EQ(s.popBoundRange(), nullptr);
  UncertainVar first, second;
  s.definition->extras().boundRecords = std::make_unique<RangeList<UncertainVar>>();
  s.definition->boundRecords()->append(&first);
  s.definition->boundRecords()->append(&second);
  EXPECT_EQ(s.popBoundRange(), &first);
  EXPECT_EQ(s.popBoundRange(), &second);
  EXPECT_EQ(s.popBoundRange(), nullptr);
}

// Clearing the mark on a symbol without a definition makes none. Once made, a definition stays
// when the mark is cleared, and it does not count as a formula.
TEST(Symbol, MarkVolatileMakesADefinitionOnlyToSetTheByte) {
  Symbol s(L"s");
  s.markVolatile(0);
  EXPECT_EQ(s.definition, nullptr);
  s.markVolatile(1);
  ASSERT_NE(s.definition, nullptr);
  EXPECT_EQ(s.definition->isVolatile, 1);
  EXPECT_FALSE(s.definesFormula());
  s.markVolatile(0);
  ASSERT_NE(s.definition, nullptr);
  EXPECT_EQ(s.definition->isVolatile, 0);
}
