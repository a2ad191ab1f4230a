#include "kelvomod/runtime/LayerOwned.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using kelvo::LayerOwned;

namespace {

// A base without a virtual destructor, as the context sees an object it
// does not know: only the deleter taken at the hand-over can run the made
// class's destructor.
struct Seen {
  int* deletions = nullptr;
};

struct Made : Seen {
  explicit Made(int* count) { deletions = count; }
  ~Made() { ++*deletions; }
};

}  // namespace

TEST(LayerOwned, DeletesWithTheDeleterOfTheClassHandedOver) {
  int deletions = 0;
  {
    LayerOwned<Seen> owned;
    EXPECT_TRUE(owned == nullptr);
    owned = std::make_unique<Made>(&deletions);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->deletions, &deletions);
    owned = std::make_unique<Made>(&deletions);  // the first one goes
    EXPECT_EQ(deletions, 1);
    owned.reset();
    EXPECT_EQ(deletions, 2);
    EXPECT_FALSE(owned);
    owned = std::make_unique<Made>(&deletions);
  }
  EXPECT_EQ(deletions, 3);  // the owner's end deletes the last one
}

TEST(LayerOwned, AMoveHandsOverTheObjectAndItsDeleter) {
  int deletions = 0;
  LayerOwned<Seen> first = std::make_unique<Made>(&deletions);
  Seen* object = first.get();
  LayerOwned<Seen> second = std::move(first);
  EXPECT_TRUE(first == nullptr);
  EXPECT_EQ(second.get(), object);
  LayerOwned<Seen> third;
  third = std::move(second);
  EXPECT_EQ(deletions, 0);
  Seen* released = third.release();
  third.reset();
  EXPECT_EQ(deletions, 0);  // a released object is the caller's
  delete static_cast<Made*>(released);
  EXPECT_EQ(deletions, 1);
}
