#include "dagkelvo/model/LoopOdometer.h"
#include "dagkelvo/model/LoopRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three loops of sizes 2, 5 (override of 4) and 3; at position 1 the first
// has a count of 4, the second none (0), the third -1.
std::vector<OdometerLoop> threeLoops() {
  std::vector<OdometerLoop> loops(3);
  loops[0].baseSize = 2;
  loops[1].baseSize = 4;
  loops[1].overrideSize = 5;
  loops[2].baseSize = 3;
  loops[2].overrideSize = -1;
  const std::int32_t counts[] = {4, 0, -1};
  for (std::size_t i = 0; i < loops.size(); ++i) {
    loops[i].index = 7;
    loops[i].active = true;
    loops[i].positions = {LoopPosition{9, 5, true}, LoopPosition{counts[i], 6, true}};
  }
  return loops;
}

TEST(LoopOdometer, ProductOfSizesOrCountsAtThePosition) {
  const struct {
    std::int32_t position;
    std::int32_t product;
  } cases[] = {
      {-1, 2 * 5 * 3},  // every loop's size, the override where positive
      {0, 9 * 9 * 9},   // every loop's count at position 0
      {1, 4 * 5 * 3},   // a count below 1 takes the loop's size
      {2, 2 * 5 * 3},   // a position no loop has counts 0
  };
  for (const auto& c : cases) {
    LoopOdometer odometer;
    EXPECT_EQ(initLoopOdometer(odometer, threeLoops(), c.position, -1).product, c.product)
        << c.position;
    EXPECT_EQ(odometer.loopCount, 3);
  }
  LoopOdometer empty;
  empty.product = 12;
  EXPECT_EQ(initLoopOdometer(empty, {}, -1, 0).product, 0);
  EXPECT_EQ(empty.loopCount, 0);
}

TEST(LoopOdometer, ResetsTheIndexesItCountsAndMarksTheActiveLoop) {
  const std::vector<OdometerLoop> loops = threeLoops();
  LoopOdometer whole;
  initLoopOdometer(whole, loops, -1, 1);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(whole.loops[i].index, 0);
    EXPECT_EQ(whole.loops[i].active, i == 1) << i;
    EXPECT_EQ(whole.loops[i].positions[1].index, 6);  // positions untouched
  }
  EXPECT_EQ(loops[1].index, 7);  // the caller's list is copied, not changed

  LoopOdometer atOne;
  initLoopOdometer(atOne, loops, 1, 2);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(atOne.loops[i].index, 7);
    EXPECT_TRUE(atOne.loops[i].active);
    EXPECT_EQ(atOne.loops[i].positions[1].index, 0);
    EXPECT_EQ(atOne.loops[i].positions[1].active, i == 2) << i;
    EXPECT_EQ(atOne.loops[i].positions[0].index, 5);
  }
  // An active index outside the list marks nothing.
  LoopOdometer outside;
  initLoopOdometer(outside, loops, -1, 3);
  for (const OdometerLoop& loop : outside.loops) EXPECT_FALSE(loop.active);
}

TEST(LoopRecords, ReleaseEmptiesEveryLevelAndTheList) {
  std::vector<LoopRecord> records(2);
  for (LoopRecord& r : records) {
    r.loopCount = 2;
    r.texts = {L"i", L"j"};
    r.textLists = {{L"a", L"b"}, {L"c"}};
    r.textTables = {{{L"x"}}, {}};
    r.counts = {3, 4};
  }
  releaseLoopRecord(records[0]);
  EXPECT_EQ(records[0].loopCount, 0);
  EXPECT_TRUE(records[0].texts.empty());
  EXPECT_TRUE(records[0].textLists.empty());
  EXPECT_TRUE(records[0].textTables.empty());
  EXPECT_TRUE(records[0].counts.empty());
  EXPECT_EQ(records[1].loopCount, 2);
  releaseLoopRecords(records);
  EXPECT_TRUE(records.empty());
}

}  // namespace
