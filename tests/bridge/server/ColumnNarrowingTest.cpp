/*
 * Checks how the values of a column settle its type: the narrowest that holds them all, from
 * 32-bit over 64-bit integers to doubles, and text where a string is no number.
 */
#include "bridge/server/ColumnNarrowing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Ambrell;

TEST(AmbrellColumnNarrowing, DoubleColumns) {
  EXPECT_EQ(narrowedDoubleType({1.0, 2.0}), Int32Column);
  EXPECT_EQ(narrowedDoubleType({1.0, 2.5}), DoubleColumn);
  EXPECT_EQ(narrowedDoubleType({1.0, 5e9}), Int64Column);
  // The order of values does not matter: a fraction after 5e9 still makes the column double.
  EXPECT_EQ(narrowedDoubleType({5e9, 1.0, 0.5}), DoubleColumn);
  EXPECT_EQ(narrowedDoubleType({-2147483648.0}), Int64Column);
  EXPECT_EQ(narrowedDoubleType({1e19}), DoubleColumn);  // beyond 64 bits: not whole
  EXPECT_EQ(narrowedDoubleType({NAN}), DoubleColumn);
  EXPECT_EQ(narrowedDoubleType({}), Int32Column);
}

TEST(AmbrellColumnNarrowing, IntegerColumns) {
  EXPECT_EQ(narrowedIntegerType({-2147483647LL, 2147483647LL}), Int32Column);
  // One below the case above; the 32-bit range here starts at -2147483647.
  EXPECT_EQ(narrowedIntegerType({-2147483648LL}), Int64Column);
}

TEST(AmbrellColumnNarrowing, TextColumns) {
  EXPECT_EQ(narrowedTextType({L"12", L"7"}), Int32Column);
  EXPECT_EQ(narrowedTextType({L"12", L"7x"}), TextColumn);
  EXPECT_EQ(narrowedTextType({L"", L" 3"}), Int32Column);
  EXPECT_EQ(narrowedTextType({L"1.5", L"8"}), DoubleColumn);
  EXPECT_EQ(narrowedTextType({L"1.5", L"x"}), TextColumn);  // a later text may still make it 14
  EXPECT_EQ(narrowedTextType({L"3000000000", L"0x10"}), Int64Column);
  // A blank before the number is accepted, one after it is not.
  EXPECT_EQ(narrowedTextType({L"3 "}), TextColumn);
}
