#include "kelvomod/runtime/ThreadSpareBlock.h"

#include <gtest/gtest.h>

#include <thread>

namespace kelvo {
namespace {

// A size of this test's own, so that no other user shares its spare.
using Block = ThreadSpareBlock<88>;

// The block given back is the next one taken; while it is out a new one is
// made; of two given back the second is freed; each thread keeps its own.
TEST(ThreadSpareBlock, HandsTheLastFreedBlockToTheNextTaker) {
  void* first = Block::take();
  Block::give(first);
  EXPECT_EQ(Block::take(), first);
  void* second = Block::take();
  EXPECT_NE(second, first);
  Block::give(first);
  Block::give(second);
  EXPECT_EQ(Block::take(), first);
  Block::give(first);
  std::thread([first] {
    void* other = Block::take();
    EXPECT_NE(other, first);
    Block::give(other);
    EXPECT_EQ(Block::take(), other);
    Block::give(other);
  }).join();
  EXPECT_EQ(Block::take(), first);
  Block::give(first);
}

}  // namespace
}  // namespace kelvo
