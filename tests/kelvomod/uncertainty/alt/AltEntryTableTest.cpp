#include "kelvomod/uncertainty/alt/AltEntryTable.h"

#include "kelvomod/uncertainty/frame/DistributionMember.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kelvo {
namespace {

// The function ids and registered type codes of the 27 entries, the
// extreme-value entry under both of its ids.
TEST(AltEntryTableTest, EveryIdRegistersItsFamilysTypeCode) {
  const struct {
    std::int32_t id;
    std::int32_t type;
    std::int32_t pairs;
  } expected[] = {{9321, 4, 4},  {9327, 7, 2},  {9328, 8, 1},  {9329, 15, 1}, {9322, 17, 1},
                  {9334, 32, 2}, {9335, 33, 2}, {9416, 65, 3}, {9417, 66, 3}, {9323, 18, 2},
                  {9342, 67, 2}, {9330, 25, 2}, {9331, 26, 2}, {9343, 71, 2}, {9332, 28, 2},
                  {9333, 29, 3}, {9324, 30, 2}, {9325, 36, 2}, {9337, 38, 2}, {9336, 37, 2},
                  {9338, 39, 2}, {9339, 40, 3}, {9326, 41, 3}, {9340, 43, 1}, {9346, 47, 1},
                  {9345, 48, 3}, {9344, 50, 2}, {9341, 52, 2}};
  EXPECT_EQ(altEntries().size(), std::size(expected));
  for (const auto& e : expected) {
    const AltEntry* row = findAltEntry(e.id);
    ASSERT_TRUE(row) << e.id;
    EXPECT_EQ(row->typeCode, e.type) << e.id;
    EXPECT_EQ(row->pairCount, e.pairs) << e.id;
    EXPECT_TRUE(row->solve) << e.id;
    // The family's plain function registers the same kind and builds its
    // class from at least the natural parameters.
    EXPECT_EQ(row->family().distKind, e.type) << e.id;
    EXPECT_GE(row->family().parameterCount, row->pairCount) << e.id;
  }
  EXPECT_FALSE(findAltEntry(1325));
}

TEST(AltEntryTableTest, NamesWriteSlotsOfTheEntry) {
  for (const AltEntry& row : altEntries()) {
    const std::int32_t slots = row.givenOnlyCount + row.pairCount;
    std::set<std::int32_t> named;
    std::set<std::wstring> words;
    for (const AltName& n : row.names) {
      if (!n.name) continue;
      EXPECT_GE(n.slot, 0) << row.id;
      EXPECT_LT(n.slot, slots) << row.id;
      named.insert(n.slot);
      EXPECT_TRUE(words.insert(n.name).second) << row.id;
    }
    // Every slot has a name.
    EXPECT_EQ(static_cast<std::int32_t>(named.size()), slots) << row.id;
    for (const AltName& a : row.aliases) {
      if (!a.name) continue;
      EXPECT_TRUE(named.count(a.slot)) << row.id;
      EXPECT_TRUE(words.insert(a.name).second) << row.id;
    }
  }
}

}  // namespace
}  // namespace kelvo
