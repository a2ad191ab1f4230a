/*
 * Exercises a pool that hands out small records of two sizes from larger blocks. Each test takes
 * records, writes to them or compares their addresses, and gives them back with the size they were
 * taken with. The live-record and block counts show when memory is held, and the last record
 * returned releases every block. Tests of reuse therefore keep one record live while others go
 * back.
 */
#include "kelvomod/numeric/memory/RecordPool.h"

#include "support/SamplingDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#ifdef KELVO_TEST_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace kelvo {
namespace {

// The sizes of a formula's code block and code segment.
constexpr std::size_t kBlockBytes = 88;
constexpr std::size_t kSegmentBytes = 48;

// The size is kept beside the address because give() has to be told it again.
struct Taken {
  unsigned char* record;
  std::size_t bytes;
};

TEST(RecordPool, RecordsOfBothSizesAreDisjointAlignedAndKeepTheirBytes) {
  RecordPool pool;
  // Enough records to go through several blocks, up to huge-page ones.
  std::vector<Taken> taken;
  // Each round adds one record, so i is also its index in taken; the byte check below relies on
  // this to recompute the fill value.
  for (std::size_t i = 0; taken.size() < 60000; ++i) {
    const std::size_t bytes = i % 3 == 0 ? kSegmentBytes : kBlockBytes;
    auto* record = static_cast<unsigned char*>(pool.take(bytes));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(record) % alignof(void*), 0u);
    std::memset(record, static_cast<int>(i % 251), bytes);
    taken.push_back({record, bytes});
  }
  EXPECT_EQ(pool.liveRecords(), taken.size());
  // 20,000 segments and 40,000 code blocks need 4,480,000 bytes. The six blocks from 32 KiB to 1
  // MiB hold only 2,064,384, so a seventh is certain.
  EXPECT_GE(pool.blockCount(), 7u);  // 32 KiB doubling up to 2 MiB, then 2 MiB

  std::vector<Taken> sorted = taken;
  std::sort(sorted.begin(), sorted.end(),
            [](const Taken& a, const Taken& b) { return a.record < b.record; });
  // In address order, records are disjoint if each starts no earlier than the end of the one
  // before it.
  for (std::size_t i = 1; i < sorted.size(); ++i)
    ASSERT_GE(static_cast<std::size_t>(sorted[i].record - sorted[i - 1].record),
              sorted[i - 1].bytes);
  for (std::size_t i = 0; i < taken.size(); ++i)
    ASSERT_EQ(taken[i].record[taken[i].bytes - 1], static_cast<unsigned char>(i % 251)) << i;
  for (const Taken& t : taken) pool.give(t.record, t.bytes);
}

TEST(RecordPool, ARecordGivenBackIsHandedOutAgainForItsSize) {
  RecordPool pool;
  // Stays live so that the two returns below do not empty the pool and free its blocks.
  void* kept = pool.take(kBlockBytes);
  void* block = pool.take(kBlockBytes);
  void* segment = pool.take(kSegmentBytes);
  pool.give(block, kBlockBytes);
  pool.give(segment, kSegmentBytes);
  // Taken in the opposite order to a plain last-in, first-out list of both sizes, so each size
  // must find its own record.
  EXPECT_EQ(pool.take(kSegmentBytes), segment);
  EXPECT_EQ(pool.take(kBlockBytes), block);
  EXPECT_EQ(pool.liveRecords(), 3u);
  for (void* record : {kept, block}) pool.give(record, kBlockBytes);
  pool.give(segment, kSegmentBytes);
}

TEST(RecordPool, TheLastRecordGivenBackFreesEveryBlock) {
  RecordPool pool;
  // The second round shows that a pool which has freed everything can grow again from nothing.
  for (int round = 0; round < 2; ++round) {
    std::vector<void*> records;
    while (pool.blockCount() < 3) records.push_back(pool.take(kBlockBytes));
    void* segment = pool.take(kSegmentBytes);
    for (void* record : records) pool.give(record, kBlockBytes);
    EXPECT_EQ(pool.blockCount(), 3u);  // the segment is still live
    pool.give(segment, kSegmentBytes);
    EXPECT_EQ(pool.liveRecords(), 0u);
    EXPECT_EQ(pool.blockCount(), 0u);
  }
}

TEST(RecordPool, ThreadsTakeAndGiveAtOnce) {
  RecordPool pool;
  constexpr int kThreads = 4;
  constexpr int kRecordsPerThread = 5000;
  std::vector<std::vector<void*>> taken(kThreads);
  std::vector<std::thread> threads;
  // The outer vector has its full size before any thread starts, so each reference to taken[t]
  // stays valid and the pool is the only object the threads share.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&pool, &mine = taken[t], t] {
      for (int i = 0; i < kRecordsPerThread; ++i) {
        void* record = pool.take(kBlockBytes);
        std::memset(record, t, kBlockBytes);
        mine.push_back(record);
        // Rounds 0, 3, ..., 4998 return 1,667 records, so each thread keeps 3,333 and 13,332 are
        // live after the joins.
        if (i % 3 == 0) {  // give some back while the others take
          pool.give(mine.back(), kBlockBytes);
          mine.pop_back();
        }
      }
    });
  for (std::thread& thread : threads) thread.join();

  std::set<void*> distinct;
  std::size_t live = 0;
  for (int t = 0; t < kThreads; ++t)
    for (void* record : taken[t]) {
      // A record handed to two threads at once could carry the other thread's number here.
      EXPECT_EQ(*static_cast<unsigned char*>(record), t);
      distinct.insert(record);
      ++live;
    }
  EXPECT_EQ(distinct.size(), live);
  EXPECT_EQ(pool.liveRecords(), live);
  for (const auto& mine : taken)
    for (void* record : mine) pool.give(record, kBlockBytes);
  EXPECT_EQ(pool.liveRecords(), 0u);
}

#ifdef KELVO_TEST_ADDRESS_SANITIZER
TEST(RecordPool, UnderTheAddressSanitizerOnlyTheRecordsHandedOutMayBeUsed) {
  RecordPool pool;
  auto* kept = static_cast<char*>(pool.take(kBlockBytes));
  auto* given = static_cast<char*>(pool.take(kBlockBytes));
  EXPECT_EQ(__asan_region_is_poisoned(kept, kBlockBytes), nullptr);
  EXPECT_TRUE(__asan_address_is_poisoned(given + kBlockBytes));  // not cut yet
  // kept is still live, so the block remains and the poisoning of the returned record can be
  // examined.
  pool.give(given, kBlockBytes);
  EXPECT_TRUE(__asan_address_is_poisoned(given));
  EXPECT_EQ(pool.take(kBlockBytes), given);
  EXPECT_EQ(__asan_region_is_poisoned(given, kBlockBytes), nullptr);
  pool.give(given, kBlockBytes);
  pool.give(kept, kBlockBytes);
}
#endif

}  // namespace
}  // namespace kelvo
