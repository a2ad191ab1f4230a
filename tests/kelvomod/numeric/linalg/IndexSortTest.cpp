/*
 * Exercises sorts that work on 1-based arrays, where slot 0 is padding and the count passed
 * excludes it. Two of them leave the keys in place and deliver an index of positions, one moves a
 * companion array along with its keys, and one merges in place of the input. The checks cover
 * order, completeness of the index, ties, NaN keys and empty input, with fixed random seeds so
 * that a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kelvomod/numeric/linalg/IndexSort.h"

namespace kelvo {
namespace {

// keys[1..n] from a 0-based list; the sorted index, 1-based.
std::vector<std::int32_t> sortedIndex(const std::vector<double>& values,
                                      std::int32_t* status = nullptr) {
  // One slot more than there are values: value i goes to keys[i + 1] and keys[0] is padding.
  std::vector<double> keys(values.size() + 1);
  for (std::size_t i = 0; i < values.size(); ++i) keys[i + 1] = values[i];
  // Filled with -1, which is no valid position, so an entry the sort never wrote fails the range
  // checks of the callers.
  std::vector<std::int32_t> index(values.size() + 1, -1);
  const std::int32_t result =
      quickSortIndex(static_cast<std::int32_t>(values.size()), keys.data(), index.data());
  if (status) *status = result;
  return std::vector<std::int32_t>(index.begin() + 1, index.end());
}

TEST(QuickSortIndex, ShortInputsSortByInsertionKeepingTies) {
  // The ones stand at positions 2 and 4 and the twos at 1 and 3; equal keys keep their input
  // order, which gives 2, 4, 1, 3.
  EXPECT_EQ(sortedIndex({2, 1, 2, 1}), (std::vector<std::int32_t>{2, 4, 1, 3}));
  EXPECT_EQ(sortedIndex({5}), (std::vector<std::int32_t>{1}));
  std::int32_t status = 0;
  // An empty input is a success with status 1, not an error.
  EXPECT_TRUE(sortedIndex({}, &status).empty());
  EXPECT_EQ(status, 1);
}

TEST(QuickSortIndex, OrdersLongInputsWithoutMovingTheKeys) {
  std::mt19937 random(7);
  for (int n : {8, 9, 100, 5000}) {
    std::vector<double> values(static_cast<std::size_t>(n));
    for (double& v : values) v = static_cast<double>(random() % 50);  // many ties
    std::int32_t status = 0;
    const std::vector<std::int32_t> index = sortedIndex(values, &status);
    ASSERT_EQ(status, 1);
    // Entries within 1..n and none seen twice make the n results a permutation. The range is
    // asserted first because the entry then subscripts this vector.
    std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
    for (std::size_t i = 0; i < index.size(); ++i) {
      ASSERT_GE(index[i], 1);
      ASSERT_LE(index[i], n);
      EXPECT_FALSE(seen[static_cast<std::size_t>(index[i])]);
      seen[static_cast<std::size_t>(index[i])] = true;
      if (i > 0) {
        // The index is 1-based and values is 0-based, hence the - 1. Equal neighbours pass, so the
        // order among ties is not checked here.
        EXPECT_LE(values[static_cast<std::size_t>(index[i - 1] - 1)],
                  values[static_cast<std::size_t>(index[i] - 1)]);
      }
    }
  }
}

TEST(QuickSortIndex, NanKeysStayInsideTheArray) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values;
  // NaN stands at 0, 3, ..., 39, which is 14 of the 40 keys. Comparisons with NaN are false, so no
  // order is expected, just positions within the array.
  for (int i = 0; i < 40; ++i) values.push_back(i % 3 == 0 ? nan : 40.0 - i);
  std::int32_t status = 0;
  const std::vector<std::int32_t> index = sortedIndex(values, &status);
  EXPECT_EQ(status, 1);
  for (std::int32_t i : index) {
    EXPECT_GE(i, 1);
    EXPECT_LE(i, 40);
  }
}

TEST(QuickSortIndexByText, OrdersByCharacterCodeWithPrefixesFirst) {
  const std::vector<std::wstring> keys = {L"", L"ab", L"a", L"B", L"b"};
  std::vector<std::int32_t> index(keys.size(), -1);
  ASSERT_TRUE(quickSortIndexByText(4, keys.data(), index.data()));
  // 'B' is 66 and 'a' is 97, so capitals come first, and a prefix such as "a" precedes "ab". The
  // leading -1 shows that slot 0 is not written.
  EXPECT_EQ(index, (std::vector<std::int32_t>{-1, 3, 2, 1, 4}));  // B, a, ab, b

  std::mt19937 random(11);
  // Slots 1 to 300 get texts of 0 to 3 characters from 'A' to 'h', so empty texts, duplicates and
  // both cases can occur.
  std::vector<std::wstring> many(301);
  for (std::size_t i = 1; i < many.size(); ++i)
    for (int c = 0, length = static_cast<int>(random() % 4); c < length; ++c)
      many[i].push_back(static_cast<wchar_t>(L'A' + random() % 40));
  std::vector<std::int32_t> order(many.size());
  ASSERT_TRUE(quickSortIndexByText(300, many.data(), order.data()));
  for (std::size_t i = 2; i < order.size(); ++i)
    EXPECT_LE(many[static_cast<std::size_t>(order[i - 1])],
              many[static_cast<std::size_t>(order[i])]);
}

TEST(QuickSortPaired, CarriesTheCompanionAlong) {
  std::mt19937 random(5);
  for (int n : {1, 7, 8, 500}) {
    std::vector<double> keys(static_cast<std::size_t>(n) + 1);
    std::vector<double> companion(keys.size());
    for (int i = 1; i <= n; ++i) {
      keys[static_cast<std::size_t>(i)] = static_cast<double>(random() % 1000);
      // The companion is the negated key, so a key moved without its partner breaks the equality
      // below. Partners of equal keys are alike and cannot be told apart.
      companion[static_cast<std::size_t>(i)] = -keys[static_cast<std::size_t>(i)];
    }
    ASSERT_TRUE(quickSortPaired(n, keys.data(), companion.data()));
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(companion[static_cast<std::size_t>(i)], -keys[static_cast<std::size_t>(i)]);
      if (i > 1) {
        EXPECT_LE(keys[static_cast<std::size_t>(i - 1)], keys[static_cast<std::size_t>(i)]);
      }
    }
  }
}

TEST(MergeSortAscending, SortsEveryElementAndKeepsTies) {
  std::vector<double> three = {0, 3, 1, 2};
  // The count is 3 although the vector has 4 slots; the leading 0 must stay where it is.
  mergeSortAscending(3, three.data());
  EXPECT_EQ(three, (std::vector<double>{0, 1, 2, 3}));
  std::vector<double> one = {0, 4};
  mergeSortAscending(1, one.data());
  EXPECT_EQ(one[1], 4);
  // Ties keep their order: -0.0 and 0.0 compare equal but stay told apart.
  std::vector<double> ties = {0, 1, 0.0, -0.0, 0.0, -1, -0.0};
  mergeSortAscending(6, ties.data());
  EXPECT_EQ(ties[1], -1);
  // The zeros enter as +, -, +, - in slots 2, 3, 4 and 6 and must leave in that order in slots 2
  // to 5, behind the -1.
  EXPECT_FALSE(std::signbit(ties[2]));
  EXPECT_TRUE(std::signbit(ties[3]));
  EXPECT_FALSE(std::signbit(ties[4]));
  EXPECT_TRUE(std::signbit(ties[5]));
  EXPECT_EQ(ties[6], 1);
  std::mt19937 random(3);
  std::vector<double> many(1001);
  for (std::size_t i = 1; i < many.size(); ++i) many[i] = static_cast<double>(random() % 100);
  std::vector<double> expected(many.begin() + 1, many.end());
  std::sort(expected.begin(), expected.end());
  mergeSortAscending(1000, many.data());
  // Equal keys here are identical numbers, so std::sort gives the same result although it does not
  // keep ties in order.
  EXPECT_EQ(std::vector<double>(many.begin() + 1, many.end()), expected);
}

}  // namespace
}  // namespace kelvo
