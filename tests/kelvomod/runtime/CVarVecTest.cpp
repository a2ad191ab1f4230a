/*
 * Exercises a vector, indexed from 1, that holds either Value items or a packed array of numbers,
 * never both at once in these cases. Count and capacity are separate: resize reuses the storage
 * while the capacity suffices and replaces it when it has to grow. Assigning packed numbers drops
 * the items, and a later resize brings items back.
 */
#include "kelvomod/runtime/CVarVec.h"

#include "kelvomod/runtime/Context.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(CVarVec, ResizeKeepsItemsWhoseCapacitySuffices) {
  Context ctx;
  CVarVec v;
  ASSERT_TRUE(v.resize(3, &ctx));
  EXPECT_EQ(v.capacity, 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(v.items[i].context, &ctx);
    v.items[i].setNumber(i);
  }
  Value* storage = v.items.get();
  ASSERT_TRUE(v.resize(1, &ctx));
  EXPECT_EQ(v.count, 1);
  EXPECT_EQ(v.capacity, 3);
  EXPECT_EQ(v.items.get(), storage);
  EXPECT_EQ(v.items[3].number, 3);  // beyond the count, kept

  // Growing does not carry old items over: item 3 held the number 3 and is empty now.
  ASSERT_TRUE(v.resize(5, &ctx));  // grows: new, empty items
  EXPECT_EQ(v.capacity, 5);
  EXPECT_EQ(v.items[3].kind, kind::empty);
}

TEST(CVarVec, ReleaseFreesEveryItemUpToTheCapacity) {
  Context ctx;
  CVarVec v;
  ASSERT_TRUE(v.resize(2, &ctx));
  // After the resize to 1 this string lies beyond the count but within the capacity, so release
  // must not stop at the count.
  v.items[2].setString(L"x");
  v.resize(1, &ctx);
  v.release();
  EXPECT_EQ(v.items, nullptr);
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(v.capacity, 0);
  v.release();  // again: nothing happens
}

TEST(CVarVec, NegativeSizeRecordsError2) {
  Context ctx;
  CVarVec v;
  ASSERT_TRUE(v.resize(2, &ctx));
  // A failed resize also discards the two items already there.
  EXPECT_FALSE(v.resize(-1, &ctx));
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(v.capacity, 0);
  EXPECT_EQ(ctx.errorCode, kErrorNotEnoughMemory);
}

TEST(CVarVec, AssignTakesTheSourcesCountAndContext) {
  Context a, b;
  CVarVec source, target;
  ASSERT_TRUE(source.resize(2, &a));
  source.items[1].setNumber(4);
  source.items[2].setBoolean(1);
  // Six items are more than the source needs, so the target keeps its capacity and changes only
  // its count and context.
  ASSERT_TRUE(target.resize(6, &b));
  target.assign(source);
  EXPECT_EQ(target.count, 2);
  EXPECT_EQ(target.capacity, 6);
  EXPECT_EQ(target.context, &a);
  EXPECT_EQ(target.items[1].number, 4);
  EXPECT_EQ(target.items[2].kind, kind::boolean);
}

TEST(CVarVec, PackedNumbersCopyPackedAndGiveWayToItemsOnResize) {
  Context ctx;
  CVarVec packed, copy;
  const double trials[] = {1.5, -2, 7};
  ASSERT_TRUE(packed.assignNumbers(3, trials, &ctx));
  EXPECT_TRUE(packed.holdsNumbers());
  EXPECT_TRUE(packed.hasContent());
  ASSERT_TRUE(copy.resize(2, &ctx));  // items replaced by the packed copy
  copy.assign(packed);
  EXPECT_TRUE(copy.holdsNumbers());
  EXPECT_EQ(copy.items, nullptr);
  ASSERT_EQ(copy.count, 3);
  EXPECT_NE(copy.numbers.get(), packed.numbers.get());
  // The input array counts from 0 and the packed storage from 1, so trials[0] lands in numbers[1].
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(copy.numbers[i], trials[i - 1]);
  ASSERT_TRUE(packed.resize(2, &ctx));  // back to items
  EXPECT_FALSE(packed.holdsNumbers());
  EXPECT_EQ(packed.items[1].kind, kind::empty);
  // A negative count fails as in resize and empties the copy.
  EXPECT_FALSE(copy.assignNumbers(-1, trials, &ctx));
  EXPECT_FALSE(copy.hasContent());
  EXPECT_EQ(ctx.errorCode, kErrorNotEnoughMemory);
}
