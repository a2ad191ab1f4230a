/*
 * Checks how arguments become lists of numbers. A NumberList starts with a filler 0 at index 0 and
 * its numbers follow from 1, the layout numbersOf builds for comparison. A collector returns TRUE
 * on success, even with no numbers found, or else an error value, and then the list loses its
 * filler too. The mode decides on texts and blanks, the skip flags on error cells and hidden rows;
 * pairs, per-argument lists and their joining use the same layout.
 */
#include "kelvomod/functions/arguments/NumberCollectors.h"

#include "kelvomod/functions/arguments/CollectorCells.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace kelvo;
using namespace kelvo::test;

TEST(NumberCollectors, ModesDecideWhatCounts) {
  test::RuntimeValues values;
  Context* ctx = &values.context;
  NumberList list;
  Value& mixed = cellRow(values, {numberCell(1), textCell(L"t"), trueCell(), numberCell(2)});
  EXPECT_TRUE(holds(collectNumbers(mixed, 0, list, ctx, false, 0), kind::boolean, 1));
  EXPECT_EQ(list, numbersOf({1, 2}));
  // Modes 1 and 5 stop where mode 0 passed over, with different errors, and clear the list filled
  // just before.
  EXPECT_TRUE(holdsError(collectNumbers(mixed, 1, list, ctx, false, 0), errorvalue::value));
  EXPECT_TRUE(holdsError(collectNumbers(mixed, 5, list, ctx, false, 0), errorvalue::num));
  EXPECT_TRUE(list.empty());
  // Mode 0 skips a text among other cells, but a one-cell array holding a text is an error, as is
  // a bare text in mode 2.
  EXPECT_TRUE(holdsError(collectNumbers(cellRow(values, {textCell(L"t")}), 0, list, ctx, false, 0),
                         errorvalue::value));
  EXPECT_TRUE(holdsError(collectNumbers(values.text(L"t"), 2, list, ctx, false, 0),
                         errorvalue::value));
  Value& gap = cellRow(values, {numberCell(1), emptyCell(), numberCell(3)});
  // A blank between cells counts as 0 in mode 1, so positions are kept; a one-cell blank array
  // gives no number at all.
  EXPECT_TRUE(holds(collectNumbers(gap, 1, list, ctx, false, 0), kind::boolean, 1));
  EXPECT_EQ(list, numbersOf({1, 0, 3}));
  EXPECT_TRUE(holds(collectNumbers(cellRow(values, {emptyCell()}), 1, list, ctx, false, 0),
                    kind::boolean, 1));
  EXPECT_EQ(list, numbersOf({}));
}

TEST(NumberCollectors, ErrorCellsStopTheCollectionUnlessSkipped) {
  test::RuntimeValues values;
  Context* ctx = &values.context;
  NumberList list;
  Value& broken = cellRow(values, {numberCell(1), errorCell(errorvalue::div0), numberCell(3)});
  EXPECT_TRUE(holdsError(collectNumbers(broken, 0, list, ctx, false, 0), errorvalue::div0));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(holds(collectNumbers(broken, 0, list, ctx, false, collectskip::errorCells),
                    kind::boolean, 1));
  EXPECT_EQ(list, numbersOf({1, 3}));
  // A hidden row of the cell mask is skipped with flag 2.
  broken.location = std::make_unique<CellLocation>();
  broken.location->set(1, 1, 1, 1, 3, 0);
  broken.location->mask = std::make_unique<CellMask>(broken.location.get());
  ASSERT_TRUE(broken.location->mask->allocate());
  broken.location->mask->rowFlags[0] = 1;
  // The hidden row goes as a whole, so the #DIV/0! in it does not stop the collection, and a list
  // without numbers still counts as success.
  EXPECT_TRUE(holds(collectNumbers(broken, 0, list, ctx, false, collectskip::hiddenRows),
                    kind::boolean, 1));
  EXPECT_EQ(list, numbersOf({}));
}

// A packed array gives its numbers in row order without being unpacked;
// its hidden rows are still skipped.
TEST(NumberCollectors, PackedArraysGiveTheirNumbersInPlace) {
  test::RuntimeValues values;
  Context* ctx = &values.context;
  NumberList list;
  Value& packed = values.make();
  ASSERT_TRUE(packed.makeNumberArray(2, 2));
  for (int k = 0; k < 4; ++k) packed.array->setNumberAt(k / 2, k % 2, 0.5 + k);
  // This array holds numbers alone, so the modes must agree; the list compared below is that of
  // mode 5.
  for (std::int32_t mode : {0, 1, 3, 5})
    EXPECT_TRUE(holds(collectNumbers(packed, mode, list, ctx, false, collectskip::errorCells),
                      kind::boolean, 1));
  EXPECT_EQ(list, numbersOf({0.5, 1.5, 2.5, 3.5}));
  packed.location = std::make_unique<CellLocation>();
  packed.location->set(1, 1, 1, 2, 2, 0);
  packed.location->mask = std::make_unique<CellMask>(packed.location.get());
  ASSERT_TRUE(packed.location->mask->allocate());
  packed.location->mask->rowFlags[0] = 1;
  EXPECT_TRUE(holds(collectNumbers(packed, 0, list, ctx, false, collectskip::hiddenRows),
                    kind::boolean, 1));
  EXPECT_EQ(list, numbersOf({2.5, 3.5}));
  EXPECT_TRUE(packed.array->isPacked());
}

TEST(NumberCollectors, PairsNeedEqualCountsAndAUsablePair) {
  test::RuntimeValues values;
  Context* ctx = &values.context;
  NumberList xs;
  NumberList ys;
  Value& three = cellRow(values, {numberCell(1), numberCell(2), numberCell(3)});
  Value& column = values.ofKind(kind::empty);
  ASSERT_TRUE(column.makeArray(3, 1));
  for (std::int32_t i = 0; i < 3; ++i) column.array->at(i, 0).setNumber(10 * (i + 1));
  // A row pairs with a column, since counts matter and not shapes; three cells against four give
  // #N/A.
  EXPECT_TRUE(holds(collectNumberPairs(three, column, 0, xs, ys, ctx), kind::boolean, 1));
  EXPECT_EQ(xs, numbersOf({1, 2, 3}));
  EXPECT_EQ(ys, numbersOf({10, 20, 30}));
  Value& four = cellRow(values, {numberCell(1), numberCell(2), numberCell(3), numberCell(4)});
  EXPECT_TRUE(holdsError(collectNumberPairs(three, four, 0, xs, ys, ctx), errorvalue::na));
  // The text drops its whole pair, so the 3 opposite it goes as well and xs keeps 1 alone.
  EXPECT_TRUE(holds(collectNumberPairs(cellRow(values, {numberCell(1), textCell(L"t")}),
                                       cellRow(values, {numberCell(2), numberCell(3)}), 0, xs,
                                       ys, ctx),
                    kind::boolean, 1));
  EXPECT_EQ(xs, numbersOf({1}));
  // Both positions have a blank on one side, so no pair is left: #DIV/0!. In the cases after it a
  // one-cell blank array is also #DIV/0!, but a bare empty value or a lone text cell is #VALUE!.
  EXPECT_TRUE(holdsError(collectNumberPairs(cellRow(values, {numberCell(1), emptyCell()}),
                                            cellRow(values, {emptyCell(), numberCell(2)}), 0, xs,
                                            ys, ctx),
                         errorvalue::div0));
  EXPECT_TRUE(holdsError(collectNumberPairs(cellRow(values, {emptyCell()}),
                                            cellRow(values, {numberCell(2)}), 0, xs, ys, ctx),
                         errorvalue::div0));
  EXPECT_TRUE(holdsError(collectNumberPairs(values.ofKind(kind::empty), values.number(2), 0, xs,
                                            ys, ctx),
                         errorvalue::value));
  EXPECT_TRUE(holdsError(collectNumberPairs(cellRow(values, {textCell(L"t")}),
                                            cellRow(values, {numberCell(2)}), 0, xs, ys, ctx),
                         errorvalue::value));
  EXPECT_TRUE(xs.empty());
}

TEST(NumberCollectors, PerArgumentListsJoinInArgumentOrder) {
  RuntimeValues values;
  Context* ctx = &values.context;
  std::vector<Value> args(4);
  for (Value& a : args) a.setContext(ctx);
  args[0].setNumber(5);
  args[1].assign(cellRow(values, {numberCell(1), textCell(L"t"), numberCell(2)}));
  args[2].setKind(kind::empty);
  args[3].setInteger(7);
  NumberLists lists;
  ASSERT_TRUE(holds(collectNumbersPerArgument(4, args.data(), 0, lists, ctx, 0), kind::boolean, 1));
  // Slot 0 is unused, as in the lists themselves, so four arguments need five slots and argument
  // k, counted from 1, fills lists[k].
  ASSERT_EQ(lists.size(), 5U);
  EXPECT_EQ(lists[1], numbersOf({5}));
  EXPECT_EQ(lists[2], numbersOf({1, 2}));
  EXPECT_EQ(numberCount(lists[3]), 0);
  NumberList joined;
  // Joining takes the lists over, so lists is filled anew by the next collection before it is read
  // again.
  concatNumberLists(std::move(lists), joined);
  EXPECT_EQ(joined, numbersOf({5, 1, 2, 7}));
  // Mode 3 counts the empty argument as 0 (and refuses texts in arrays).
  args[1].assign(cellRow(values, {numberCell(1), numberCell(2)}));
  ASSERT_TRUE(holds(collectNumbersPerArgument(4, args.data(), 3, lists, ctx, 0), kind::boolean, 1));
  // The filler is followed by a real 0 here: one number, not an empty list.
  EXPECT_EQ(lists[3], numbersOf({0}));
}

// Joining keeps the list layout (0 first) whether one list or none is filled.
TEST(NumberCollectors, JoiningOneOrNoFilledListKeepsTheLayout) {
  NumberList joined;
  // A list without even the filler adds nothing, and the filled one brings its own filler, which
  // must not appear twice.
  concatNumberLists(NumberLists{{}, {}, numbersOf({4, 5}), {}}, joined);
  EXPECT_EQ(joined, numbersOf({4, 5}));
  concatNumberLists(NumberLists{{}, {}, {}}, joined);
  EXPECT_EQ(joined, numbersOf({}));
  EXPECT_EQ(numberCount(joined), 0);
}

TEST(NumberCollectors, PerArgumentTextsByModeAndTheFirstErrorStops) {
  RuntimeValues values;
  Context* ctx = &values.context;
  std::vector<Value> args(3);
  for (Value& a : args) a.setContext(ctx);
  args[0].setNumber(1);
  args[1].setString(L"t");
  args[2].setError(errorvalue::na);
  NumberLists lists;
  // A text argument is #VALUE! in mode 0, #NUM! in mode 5 and skipped in mode 2, where
  // collectNumbers refuses a bare text. The count of 2 keeps the #N/A out until the last call.
  EXPECT_TRUE(holdsError(collectNumbersPerArgument(2, args.data(), 0, lists, ctx, 0),
                         errorvalue::value));
  EXPECT_TRUE(lists.empty());
  EXPECT_TRUE(holdsError(collectNumbersPerArgument(2, args.data(), 5, lists, ctx, 0),
                         errorvalue::num));
  EXPECT_TRUE(holds(collectNumbersPerArgument(2, args.data(), 2, lists, ctx, 0), kind::boolean, 1));
  EXPECT_EQ(numberCount(lists[2]), 0);
  // The error in the third argument also discards the lists of the first two.
  EXPECT_TRUE(holdsError(collectNumbersPerArgument(3, args.data(), 2, lists, ctx, 0),
                         errorvalue::na));
  EXPECT_TRUE(lists.empty());
}
