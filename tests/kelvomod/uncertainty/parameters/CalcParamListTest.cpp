/*
 * Checks the helpers that read a list of parameter values in three ways: one element by position
 * and type, a series of points, and the lowest and highest number. The tests share a row of mixed
 * cells, because the helpers differ in how they treat a cell of another type. Results come back
 * through reference arguments, so the tests also show when these are overwritten and when they are
 * left alone.
 */
#include "kelvomod/uncertainty/parameters/CalcParamList.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// A row of a number, a text, a boolean and an empty cell.
class CalcParamListTest : public ::testing::Test {
 protected:
  CalcParamListTest() {
    list.makeArray(1, 4);
    list.array->at(0, 0).setNumber(3);
    list.array->at(0, 1).setString(L"x");
    list.array->at(0, 2).setBoolean(1);
  }
  Context context;
  Value list{&context};
};

TEST_F(CalcParamListTest, ElementsAreTakenByTypeAndWrapped) {
  double number = -1;
  std::wstring text;
  bool boolean = false;
  // Positions count from 1 and wrap around the four cells: 5 leads back to the first, and 7 to the
  // third, the boolean.
  EXPECT_TRUE(calcParamElementAt(list, 5, number, text, boolean, calcparamtype::number));
  EXPECT_EQ(number, 3);
  EXPECT_TRUE(calcParamElementAt(list, 2, number, text, boolean, calcparamtype::text));
  EXPECT_EQ(text, L"x");
  EXPECT_TRUE(calcParamElementAt(list, 7, number, text, boolean, calcparamtype::boolean));
  EXPECT_TRUE(boolean);
  // Types must match exactly: a boolean is not taken as a number, nor a number as a text.
  EXPECT_FALSE(calcParamElementAt(list, 3, number, text, boolean, calcparamtype::number));
  EXPECT_FALSE(calcParamElementAt(list, 1, number, text, boolean, calcparamtype::text));
  Value scalar(&context);
  scalar.setNumber(1);
  // A single value is refused even when its type matches, since it is not an array.
  EXPECT_FALSE(calcParamElementAt(scalar, 1, number, text, boolean, calcparamtype::number));
}

TEST_F(CalcParamListTest, PointsFollowTheFirstElementsType) {
  std::vector<double> numbers;
  std::vector<std::wstring> texts;
  std::vector<std::uint8_t> booleans;
  calcParamPoints(list, 5, numbers, texts, booleans);
  ASSERT_EQ(numbers.size(), 5u);
  EXPECT_EQ(numbers[0], 3);
  EXPECT_TRUE(std::isnan(numbers[1]));  // a text
  EXPECT_EQ(numbers[2], 1);             // a boolean keeps its number
  EXPECT_EQ(numbers[3], 0);             // an empty cell
  EXPECT_EQ(numbers[4], 3);
  EXPECT_TRUE(texts.empty());

  // The first cell now decides for texts. The numbers of the earlier call are cleared, and the
  // boolean in the third cell becomes an empty text instead of being converted.
  list.array->at(0, 0).setString(L"first");
  calcParamPoints(list, 3, numbers, texts, booleans);
  EXPECT_TRUE(numbers.empty());
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"first", L"x", L""}));
}

TEST_F(CalcParamListTest, BoundsOverTheScalarElements) {
  double lower = -9;
  double upper = -9;
  calcParamBounds(list, lower, upper);
  EXPECT_EQ(lower, 0);  // the empty cell and the boolean count by their numbers
  EXPECT_EQ(upper, 3);

  Value texts(&context);
  texts.makeArray(1, 1);
  texts.array->at(0, 0).setString(L"only");
  // With no number to count, both bounds become 0, which replaces the 3 left in upper by the call
  // before.
  calcParamBounds(texts, lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 0);

  // A value that is not an array leaves the outputs as they were, so the 5 survives.
  lower = upper = 5;
  calcParamBounds(texts.array->at(0, 0), lower, upper);
  EXPECT_EQ(lower, 5);
}

}  // namespace
