#include "kelvomod/runtime/MadeOnFirstUse.h"
#include "kelvomod/runtime/SmallPointerSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelvo {
namespace {

struct Owner {
  int made = 0;
};

// Counts in its owner how often it was made.
struct Part {
  explicit Part(Owner& owner) : owner(&owner) { ++owner.made; }
  Owner* owner;
  int value = 7;
};

// The object is made from its owner on the first use only; it stands for a
// pointer that is set until reset, and an assigned object replaces it.
TEST(MadeOnFirstUse, MakesTheObjectFromItsOwnerOnFirstUseAndReadsLikeAPointer) {
  Owner owner;
  MadeOnFirstUse<Part, Owner> part(owner);
  EXPECT_FALSE(part.made());
  EXPECT_TRUE(static_cast<bool>(part));
  EXPECT_EQ(owner.made, 0);
  EXPECT_EQ(part->value, 7);
  EXPECT_EQ((*part).owner, &owner);
  EXPECT_TRUE(part.made());
  EXPECT_EQ(owner.made, 1);

  part.reset();
  EXPECT_FALSE(part.made());
  EXPECT_FALSE(static_cast<bool>(part));
  part = std::make_unique<Part>(owner);
  EXPECT_TRUE(static_cast<bool>(part));
  EXPECT_EQ(owner.made, 2);
  part = nullptr;
  EXPECT_FALSE(static_cast<bool>(part));
  // A use after a reset makes a fresh object, as a first use does.
  EXPECT_EQ(part->value, 7);
  EXPECT_TRUE(static_cast<bool>(part));
  EXPECT_EQ(owner.made, 3);
}

// Members are found, added once and removed, both while the set is small
// and after it has grown beyond its room in place (also when shrinking back
// to empty and growing again).
TEST(SmallPointerSet, AnswersLikeAHashSetBelowAndBeyondItsRoomInPlace) {
  std::vector<int> items(40);
  int outside = 0;
  for (const std::size_t count : {std::size_t{3}, std::size_t{4}, std::size_t{40}}) {
    SmallPointerSet<int, 4> set;
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < count; ++i) {
        set.insert(&items[i]);
        set.insert(&items[i]);
      }
      for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(set.contains(&items[i]), i < count) << count;
      set.erase(&items[1]);
      set.erase(&outside);
      EXPECT_FALSE(set.contains(&items[1]));
      EXPECT_TRUE(set.contains(&items[0]));
      EXPECT_TRUE(set.contains(&items[2]));
      EXPECT_EQ(set.contains(&items[3]), count > 3);
      for (std::size_t i = 0; i < count; ++i) set.erase(&items[i]);
      for (const int& item : items) EXPECT_FALSE(set.contains(&item));
    }
  }
}

}  // namespace
}  // namespace kelvo
