/*
 * Reads a ValueArray as a flat list of doubles and fills it with one value through the ValueMatrix
 * wrapper. Both operations can refuse, and the tests check what the caller sees then.
 */
#include "kelvomod/derivatives/ValueMatrix.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(ValueMatrixTest, NumbersAreReadByRows) {
  Context context;
  ValueArray cells(&context, 2, 3);
  for (std::int32_t r = 0; r < 2; ++r)
    for (std::int32_t c = 0; c < 3; ++c) cells.at(r, c).setNumber(r * 10 + c);
  // The boolean replaces the number 0 and is read as 1.
  cells.at(0, 0).setBoolean(1);
  std::int32_t count = -1;
  const auto numbers = ValueMatrix(cells).toDoubles(count);
  ASSERT_NE(numbers, nullptr);
  ASSERT_EQ(count, 6);
  const double expected[] = {1, 1, 2, 10, 11, 12};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(numbers[i], expected[i]) << i;

  // One text cell makes the whole read fail, and the count is reset from 6 to 0.
  cells.at(1, 2).setString(L"x");
  EXPECT_EQ(ValueMatrix(cells).toDoubles(count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST(ValueMatrixTest, FillCopiesIntoEveryCellUnlessATableIndexIsAttached) {
  Context context;
  ValueArray cells(&context, 2, 2);
  Value text(&context);
  text.setString(L"pad");
  ASSERT_TRUE(ValueMatrix(cells).fill(text));
  EXPECT_EQ(cells.at(1, 1).text, L"pad");

  // This pointer does not refer to a real TableIndex, so it must only be tested for null and has
  // to be cleared before cells is destroyed.
  cells.tableCube = reinterpret_cast<TableIndex*>(&cells);
  Value number(&context);
  number.setNumber(1);
  EXPECT_FALSE(ValueMatrix(cells).fill(number));
  EXPECT_EQ(cells.at(0, 0).text, L"pad");
  cells.tableCube = nullptr;
}

}  // namespace
}  // namespace kelvo
