#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "kelvomod/numeric/linalg/IndexSort.h"

namespace kelvo {
namespace {

// keys[1..n] from a 0-based list; the sorted index, 1-based.
std::vector<std::int32_t> sortedIndex(const std::vector<double>& values, std::int32_t* status = nullptr) {
  std::vector<double> keys(values.size() + 1);
  for (std::size_t i = 0; i < values.size(); ++i) keys[i + 1] = values[i];
  std::vector<std::int32_t> index(values.size() + 1, -1);
  const std::int32_t result = quickSortIndex(static_cast<std::int32_t>(values.size()), keys.data(), index.data());
  if (status) *status = result;
  return std::vector<std::int32_t>(index.begin() + 1, index.end());
}

TEST(QuickSortIndex, ShortInputsSortByInsertionKeepingTies) {
  EXPECT_EQ(sortedIndex({2, 1, 2, 1}), (std::vector<std::int32_t>{2, 4, 1, 3}));
  EXPECT_EQ(sortedIndex({5}), (std::vector<std::int32_t>{1}));
  std::int32_t status = 0;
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
    std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
    for (std::size_t i = 0; i < index.size(); ++i) {
      ASSERT_GE(index[i], 1);
      ASSERT_LE(index[i], n);
      EXPECT_FALSE(seen[static_cast<std::size_t>(index[i])]);
      seen[static_cast<std::size_t>(index[i])] = true;
      if (i > 0) {
        EXPECT_LE(values[static_cast<std::size_t>(index[i - 1] - 1)],
                  values[static_cast<std::size_t>(index[i] - 1)]);
      }
    }
  }
}

TEST(QuickSortIndex, NanKeysStayInsideTheArray) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values;
  for (int i = 0; i < 40; ++i) values.push_back(i % 3 == 0 ? nan : 40.0 - i);
  std::int32_t status = 0;
  const std::vector<std::int32_t> index = sortedIndex(values, &status);
  EXPECT_EQ(status, 1);
  for (std::int32_t i : index) {
    EXPECT_GE(i, 1);
    EXPECT_LE(i, 40);
  }
}

}  // namespace
}  // namespace kelvo
