/*
 * Checks how calls of a code block are numbered. A slot of -1 uses the single count and adds a
 * list, a flag and a key per new call, while slots from 0 on use counts and holds of their own
 * that must be set up beforehand. Both kinds of count can be held or restarted.
 */
#include "kelvomod/runtime/CallCounter.h"

#include "kelvomod/runtime/CodeBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kelvo;

// The first step creates the counter. Numbers start at 1 and entries at 0, so call 3 owns entry 2.
TEST(CallCounter, SingleThreadCallsAreNumberedInOrderWithAListEach) {
  CodeBlock block;
  std::vector<std::int32_t> numbers;
  for (int call = 0; call < 3; ++call) numbers.push_back(CallCounter::step(block, -1));

  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3}));
  ASSERT_TRUE(block.callCounter());
  EXPECT_EQ(block.callCounter()->count, 3);
  EXPECT_EQ(block.callCounter()->callLists, (std::vector<std::vector<std::int32_t>>(3)));
  EXPECT_EQ(block.callCounter()->callFlags, (std::vector<bool>(3, false)));
}

TEST(CallCounter, AHeldCountStaysAndAddsNoEntries) {
  CodeBlock block;
  ASSERT_EQ(CallCounter::step(block, -1), 1);
  block.callCounter()->callLists[0] = {4, 9};
  // While held, step returns the current number 1 and leaves the list {4, 9} alone, so repeated
  // steps refer to the same call.
  block.callCounter()->hold = 1;
  for (int call = 0; call < 3; ++call) EXPECT_EQ(CallCounter::step(block, -1), 1);
  EXPECT_EQ(block.callCounter()->callLists, (std::vector<std::vector<std::int32_t>>{{4, 9}}));
  EXPECT_EQ(block.callCounter()->callFlags.size(), 1u);
}

TEST(CallCounter, ThreadSlotsCountApartAndNeedTheirEntries) {
  CodeBlock block;
  EXPECT_EQ(CallCounter::step(block, 0), 0);  // no counter: no entry, none made
  EXPECT_FALSE(block.callCounter());
  EXPECT_EQ(block.extrasIfMade(), nullptr);

  // Threaded steps do not create the counter, so it is made here with room for two slots before
  // any slot counts.
  block.extras().callCounter = std::make_unique<CallCounter>();
  CallCounter& counter = *block.callCounter();
  counter.threadCounts.assign(2, 0);
  counter.threadHolds.assign(2, 0);
  EXPECT_EQ(CallCounter::step(block, 1), 1);
  EXPECT_EQ(CallCounter::step(block, 1), 2);
  EXPECT_EQ(CallCounter::step(block, 0), 1);
  // Holds slot 1 at its count of 2 without touching slot 0.
  counter.threadHolds[1] = 1;
  EXPECT_EQ(CallCounter::step(block, 1), 2);
  EXPECT_EQ(CallCounter::step(block, 2), 0);  // beyond the slots the counter has
  EXPECT_EQ(counter.count, 0);
  EXPECT_TRUE(counter.callLists.empty());
}

TEST(CallCounter, ReleaseEmptiesTheCallEntries) {
  CodeBlock block;
  CallCounter::step(block, -1);
  CallCounter::step(block, -1);
  block.callCounter()->release();
  EXPECT_TRUE(block.callCounter()->callLists.empty());
  EXPECT_TRUE(block.callCounter()->callFlags.empty());
}

TEST(CallCounter, EachRunOfTheFormulaNumbersItsCallsFromOneAgain) {
  CodeBlock block;
  CallCounter::step(block, -1);
  CallCounter::step(block, -1);
  // The count returns to 0 but the entries remain, so the next two calls reuse entries 0 and 1 and
  // the lists stay at two instead of growing to four.
  block.callCounter()->restart(-1);
  EXPECT_EQ(CallCounter::step(block, -1), 1);
  EXPECT_EQ(CallCounter::step(block, -1), 2);
  EXPECT_EQ(block.callCounter()->callLists.size(), 2u);  // the entries are kept
  EXPECT_EQ(block.callCounter()->callKeys.size(), 2u);
  // One slot, already at 4, which the restart for slot 0 must bring back to 0.
  block.callCounter()->threadCounts = {4};
  block.callCounter()->restart(0);
  EXPECT_EQ(block.callCounter()->threadCounts[0], 0);
  block.callCounter()->restart(7);  // a slot it has no count for: nothing
}
