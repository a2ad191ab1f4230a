#include "kelvomod/runtime/RangeList.h"

#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;
using kelvo::test::RangeSpec;
using kelvo::test::setRange;

namespace {

CellLocation* newRange(const RangeSpec& spec) {
  auto* l = new CellLocation;
  setRange(*l, spec);
  return l;
}

std::vector<std::int32_t> indexes(RangeList<std::int32_t>& list) {
  std::vector<std::int32_t> out;
  for (const std::int32_t* e = list.first(); e; e = list.next()) out.push_back(*e);
  return out;
}

// A list of plain ints that the test owns.
struct IntList {
  ~IntList() { list.clearOwned(); }
  RangeList<std::int32_t> list;
};

}  // namespace

TEST(RangeList, WalksInAppendOrderAndStaysPastTheEnd) {
  IntList l;
  for (std::int32_t v : {4, 5, 6}) l.list.appendIndex(v);
  EXPECT_EQ(l.list.count(), 3);
  EXPECT_EQ(indexes(l.list), (std::vector<std::int32_t>{4, 5, 6}));
  EXPECT_EQ(l.list.next(), nullptr);  // past the end it keeps giving null
  // A node appended now follows the old tail, but the walk stays past the end
  // until it is restarted.
  l.list.appendIndex(7);
  EXPECT_EQ(l.list.next(), nullptr);
  EXPECT_EQ(l.list.firstIndex(), 4);
  EXPECT_EQ(l.list.nextIndex(), 5);
  EXPECT_EQ(indexes(l.list), (std::vector<std::int32_t>{4, 5, 6, 7}));
  EXPECT_EQ(l.list.nextIndex(), 0);
}

TEST(RangeList, EmptyListGivesNothing) {
  RangeList<CellLocation> list;
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.popFront(), nullptr);
  EXPECT_EQ(list.cellCount(), 0);
  EXPECT_EQ(list.count(), 0);
}

TEST(RangeList, InsertSortedUniqueKeepsTheListAscending) {
  IntList l;
  for (std::int32_t v : {2, 5, 9}) l.list.appendIndex(v);
  EXPECT_TRUE(l.list.insertSortedUnique(7));
  EXPECT_EQ(indexes(l.list), (std::vector<std::int32_t>{2, 5, 7, 9}));
  EXPECT_FALSE(l.list.insertSortedUnique(5));
  EXPECT_EQ(l.list.count(), 4);
  // At the front, at the end, and into an empty list.
  EXPECT_TRUE(l.list.insertSortedUnique(1));
  EXPECT_TRUE(l.list.insertSortedUnique(10));
  EXPECT_EQ(indexes(l.list), (std::vector<std::int32_t>{1, 2, 5, 7, 9, 10}));
  IntList empty;
  EXPECT_TRUE(empty.list.insertSortedUnique(3));
  EXPECT_TRUE(empty.list.insertSortedUnique(-1));
  EXPECT_EQ(indexes(empty.list), (std::vector<std::int32_t>{-1, 3}));
}

TEST(RangeList, InsertBeforeCursorPlacesTheEntryBeforeTheCurrentNode) {
  IntList l;
  for (std::int32_t v : {1, 3}) l.list.appendIndex(v);
  l.list.first();
  l.list.next();  // cursor on 3
  l.list.insertBeforeCursor(new std::int32_t(2));
  l.list.next();  // past the end: the next insertion becomes the tail
  l.list.insertBeforeCursor(new std::int32_t(4));
  l.list.appendIndex(5);
  EXPECT_EQ(indexes(l.list), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  l.list.first();  // cursor on the head: the insertion becomes the head
  l.list.insertBeforeCursor(new std::int32_t(0));
  EXPECT_EQ(indexes(l.list), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(RangeList, CellCountStopsAtTheFirstEntryThatIsNoValidRange) {
  RangeList<CellLocation> list;
  list.append(newRange({1, 1, 1, 3, 2}));  // A1:B3, 6 cells
  list.append(newRange({0, 1, 1, 1, 1}));  // no sheet: not valid
  list.append(newRange({1, 1, 3, 1, 3}));  // C1
  EXPECT_EQ(list.cellCount(), 6);
  // The cursor is left on the entry that stopped the count.
  EXPECT_EQ(list.next()->column, 3);
  list.clearOwned();

  // Large ranges are counted without overflow: A1:XFD1048576 twice.
  list.append(newRange({1, 1, 1, 1048576, 16384}));
  list.appendCopy(*list.first());
  EXPECT_EQ(list.cellCount(), 2 * 1048576LL * 16384LL);
  list.clearOwned();
}

TEST(RangeList, AppendCopyOwnsACopyWithoutTheMask) {
  RangeList<CellLocation> list;
  CellLocation src;
  setRange(src, {2, 3, 4, 5, 6});
  src.mask = std::make_unique<CellMask>(&src);
  ASSERT_TRUE(list.appendCopy(src));
  const CellLocation* copy = list.first();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &src);
  EXPECT_TRUE(copy->equals(src));
  EXPECT_EQ(copy->mask, nullptr);
  list.clearOwned();
}

TEST(RangeList, PopFrontHandsOverTheHead) {
  RangeList<CellLocation> list;
  list.append(newRange({1, 1, 1, 1, 1}));
  list.append(newRange({1, 2, 2, 2, 2}));
  list.next();
  std::unique_ptr<CellLocation> head(list.popFront());
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->row, 1);
  EXPECT_EQ(list.count(), 1);
  // The cursor moved to the new head.
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.first()->row, 2);

  CellLocation out;
  setRange(out, {9, 9, 9, 9, 9});
  out.mask = std::make_unique<CellMask>(&out);
  list.popFrontInto(out);
  EXPECT_EQ(out.row, 2);
  EXPECT_EQ(out.mask, nullptr);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.first(), nullptr);

  // From an empty list, out is only cleared.
  list.popFrontInto(out);
  EXPECT_TRUE(out.equals(CellLocation{}));
  // The emptied list takes new entries at its head again.
  list.append(newRange({1, 4, 4, 4, 4}));
  EXPECT_EQ(list.first()->row, 4);
  list.clearOwned();
}

TEST(RangeList, ANullEntryEndsWalksAndClearing) {
  RangeList<CellLocation> list;
  CellLocation kept;
  list.append(&kept);
  list.append(nullptr);
  list.append(&kept);
  EXPECT_EQ(list.first(), &kept);
  EXPECT_EQ(list.next(), nullptr);
  // Clearing stops after the node that held null; the entries are not freed.
  list.clear();
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.first(), &kept);
  list.clear();
  EXPECT_EQ(list.count(), 0);

  // clearOwned stops there too; a second call frees the rest.
  list.append(newRange({1, 1, 1, 1, 1}));
  list.append(nullptr);
  list.append(newRange({1, 2, 2, 2, 2}));
  list.clearOwned();
  EXPECT_EQ(list.count(), 1);
  list.clearOwned();
  EXPECT_EQ(list.count(), 0);
}

TEST(RangeList, SlotCursorsWalkIndependently) {
  IntList l;
  for (std::int32_t v : {1, 2, 3}) l.list.appendIndex(v);
  // Without prepared slots only the shared cursor walks.
  EXPECT_EQ(l.list.firstInSlot(0), nullptr);
  EXPECT_EQ(*l.list.firstInSlot(-1), 1);
  l.list.prepareSlots(2);
  EXPECT_EQ(*l.list.firstInSlot(0), 1);
  EXPECT_EQ(*l.list.nextInSlot(0), 2);
  EXPECT_EQ(*l.list.firstInSlot(1), 1);
  EXPECT_EQ(*l.list.nextInSlot(0), 3);
  EXPECT_EQ(*l.list.nextInSlot(1), 2);
  EXPECT_EQ(*l.list.nextInSlot(-1), 2);
  EXPECT_EQ(l.list.nextInSlot(0), nullptr);
  EXPECT_EQ(l.list.nextInSlot(5), nullptr);

  // A slot cursor on a removed node is moved past the end, not left dangling.
  EXPECT_EQ(*l.list.firstInSlot(0), 1);
  delete l.list.popFront();
  EXPECT_EQ(l.list.nextInSlot(0), nullptr);
  EXPECT_EQ(*l.list.firstInSlot(0), 2);
}
