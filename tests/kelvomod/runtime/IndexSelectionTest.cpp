/*
 * Checks a selection of 1-based positions that is filled from one flag per position and then read
 * in two ways. A walk starts with first and goes on with next until 0, while positionOf gives a
 * position's ordinal within the selection, or 0 when it is not selected. Partial, full, empty and
 * long selections are covered.
 */
#include "kelvomod/runtime/IndexSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kelvo;

namespace {

// Flags for positions 1..n; element 0 is never read.
std::vector<std::uint8_t> flags(std::initializer_list<std::uint8_t> positions) {
  // The filler in element 0 is nonzero, so reading it by mistake would look like a set flag:
  // flags({0, 1}) gives 0xFF, 0, 1.
  std::vector<std::uint8_t> f(positions.size() + 1, 0xFF);
  std::copy(positions.begin(), positions.end(), f.begin() + 1);
  return f;
}

std::vector<std::int32_t> walk(IndexSelection& s) {
  std::vector<std::int32_t> out;
  for (std::int32_t p = s.first(); p != 0; p = s.next()) out.push_back(p);
  return out;
}

}  // namespace

TEST(IndexSelection, SomeFlagsListTheirPositions) {
  IndexSelection s;
  const auto f = flags({0, 1, 0, 1});
  ASSERT_TRUE(s.setFromFlags(4, f));
  EXPECT_EQ(s.denseCount, 0);
  EXPECT_EQ(s.count(), 2);
  EXPECT_EQ(walk(s), (std::vector<std::int32_t>{2, 4}));
  // Ordinals count from 1 among the selected positions, so 4 is the second. Unselected 3 and 1 and
  // out-of-range 5, 0 and -2 give 0.
  const struct {
    std::int32_t position, ordinal;
  } cases[] = {{2, 1}, {4, 2}, {3, 0}, {1, 0}, {5, 0}, {0, 0}, {-2, 0}};
  for (const auto& c : cases) EXPECT_EQ(s.positionOf(c.position), c.ordinal) << c.position;
}

TEST(IndexSelection, EveryFlagMakesADenseSelection) {
  IndexSelection s;
  const auto f = flags({1, 1, 1});
  ASSERT_TRUE(s.setFromFlags(3, f));
  EXPECT_EQ(s.denseCount, 3);
  EXPECT_TRUE(s.positions.empty());
  EXPECT_EQ(walk(s), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(s.positionOf(3), 3);
  EXPECT_EQ(s.positionOf(4), 0);
  EXPECT_EQ(s.positionOf(0), 0);
}

TEST(IndexSelection, NoFlagEmptiesTheSelection) {
  IndexSelection s;
  // The first fill leaves 1, 3 and 5 selected, so the failing call below has to clear old content.
  const auto some = flags({1, 0, 1, 0, 1});
  ASSERT_TRUE(s.setFromFlags(5, some));
  const auto none = flags({0, 0});
  EXPECT_FALSE(s.setFromFlags(2, none));
  EXPECT_EQ(s.count(), 0);
  EXPECT_EQ(s.first(), 0);
  EXPECT_EQ(s.next(), 0);
  EXPECT_EQ(s.positionOf(1), 0);
  // A length beyond the flags given reads only the flags there are.
  const auto shortFlags = flags({1});
  ASSERT_TRUE(s.setFromFlags(3, shortFlags));
  EXPECT_EQ(walk(s), (std::vector<std::int32_t>{1}));
}

TEST(IndexSelection, PositionOfFindsEveryListedPositionOfALongSelection) {
  std::vector<std::uint8_t> f(1001, 0);
  // Sets 3, 10, 17 and so on up to 997, which makes 143 positions.
  for (std::size_t i = 3; i <= 1000; i += 7) f[i] = 1;
  IndexSelection s;
  ASSERT_TRUE(s.setFromFlags(1000, f));
  std::int32_t ordinal = 0;
  for (std::int32_t p = 1; p <= 1000; ++p)
    EXPECT_EQ(s.positionOf(p), f[static_cast<std::size_t>(p)] ? ++ordinal : 0) << p;
  EXPECT_EQ(ordinal, s.count());
}
