/*
 * Exercises a set of flags numbered from 1, together with an optional packed copy holding one bit
 * per flag. Selecting a flag clears the others in both forms, and resizing or copying must keep
 * the two in step.
 */
#include "kelvomod/runtime/FlagSet.h"

#include "kelvomod/runtime/Context.h"

#include <gtest/gtest.h>

namespace {

TEST(FlagSet, SelectFlagSetsOneFlagAndOnePackedBit) {
  kelvo::Context context;
  kelvo::FlagSet set;
  ASSERT_TRUE(set.resizeFlags(16, &context));
  set.usePackedBits();
  set.kept = 7;
  set.selectFlag(9);
  for (std::int32_t k = 1; k <= 16; ++k) EXPECT_EQ(set.flag(k), k == 9) << k;
  // Flag k sits in byte (k - 1) / 8 at bit (k - 1) % 8, so flag 9 is the lowest bit of the second
  // byte.
  EXPECT_EQ(set.packedBits(), (std::vector<std::uint8_t>{0x00, 0x01}));
  EXPECT_EQ(set.kept, 0);
  set.selectFlag(16);
  EXPECT_EQ(set.packedBits(), (std::vector<std::uint8_t>{0x00, 0x80}));
  set.selectFlag(1);
  EXPECT_EQ(set.packedBits(), (std::vector<std::uint8_t>{0x01, 0x00}));
}

TEST(FlagSet, ResizeKeepsEnoughStorageAndCopyTakesEverything) {
  kelvo::Context context;
  kelvo::FlagSet set;
  ASSERT_TRUE(set.resizeFlags(10, &context));
  set.usePackedBits();
  set.selectFlag(3);
  // Shrinking keeps the larger storage but clears the flags and drops the packed bits.
  ASSERT_TRUE(set.resizeFlags(4, &context));
  EXPECT_EQ(set.capacity(), 10);
  EXPECT_EQ(set.size(), 4);
  EXPECT_FALSE(set.flag(3));
  EXPECT_TRUE(set.packedBits().empty());

  kelvo::FlagSet source;
  ASSERT_TRUE(source.resizeFlags(9, &context));
  source.usePackedBits();
  source.selectFlag(2);
  source.kept = 5;
  ASSERT_TRUE(set.copyFlags(source));
  EXPECT_EQ(set.size(), 9);
  EXPECT_TRUE(set.flag(2));
  EXPECT_FALSE(set.flag(3));
  EXPECT_EQ(set.packedBits(), source.packedBits());
  EXPECT_EQ(set.kept, 5);
  EXPECT_EQ(context.errorCount, 0);
}

}  // namespace
