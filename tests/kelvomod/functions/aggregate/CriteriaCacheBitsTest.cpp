/*
 * Sets and reads the flag of the running call, where call n owns flag n - 1, and checks that a
 * missing record or entry is left alone.
 */
#include "kelvomod/functions/aggregate/CriteriaCacheBits.h"

#include "kelvomod/runtime/CallCounter.h"
#include "kelvomod/runtime/CodeBlock.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(CriteriaCacheBits, TheRunningCallsBitIsSetAndRead) {
  CodeBlock block;
  // 33 steps make call 33 the running one, so flag 32 is the one set.
  for (int k = 0; k < 33; ++k) CallCounter::step(block, -1);
  CallCounter* record = block.callCounter();
  EXPECT_FALSE(testIndexBit(record, -1));
  setIndexBit(record, -1);  // call 33
  EXPECT_TRUE(testIndexBit(record, -1));
  EXPECT_TRUE(record->callFlags[32]);
  EXPECT_FALSE(record->callFlags[0]);
  record->restart(-1);
  CallCounter::step(block, -1);  // call 1 of the next run
  EXPECT_FALSE(testIndexBit(record, -1));
}

TEST(CriteriaCacheBits, NoRecordOrEntryChangesNothing) {
  EXPECT_FALSE(testIndexBit(nullptr, -1));
  setIndexBit(nullptr, -1);
  CallCounter record;
  // Five calls are counted but one flag is stored: setting must neither grow nor change the
  // vector.
  record.threadCounts = {5};
  record.callFlags = {false};
  setIndexBit(&record, 0);  // call 5 has no bit
  setIndexBit(&record, 3);  // no such slot
  EXPECT_EQ(record.callFlags, (std::vector<bool>{false}));
  EXPECT_FALSE(testIndexBit(&record, 0));
}
