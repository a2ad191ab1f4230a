/*
 * Covers lookup by name in the two registries, then the index sets themselves, and last the
 * odometer that steps several sets together. Registries hand out pointers to the objects they
 * keep, so repeated lookups are compared by address. An index set keeps a current position, from 0
 * or -1 for none, and the odometer moves exactly that field.
 */
#include "kelvomod/model/dimensions/DataObjectRegistry.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/dimensions/MultiIndex.h"
#include "kelvomod/runtime/Context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace kelvo;

namespace {

TEST(IndexSetRegistry, FindsSetsByTheirLowerCasedName) {
  IndexSetRegistry registry;
  bool existed = true;
  IndexSet* region = registry.findOrCreate(L"Region", 0, 0, 1, &existed);
  EXPECT_FALSE(existed);
  EXPECT_EQ(region->sort, 1);
  // The set already exists, so the other arguments are ignored: keepBound stays 0 and the name
  // keeps its first spelling.
  EXPECT_EQ(registry.findOrCreate(L"REGION", 1, 1, 0, &existed), region);
  EXPECT_TRUE(existed);
  EXPECT_EQ(region->name, L"Region");
  EXPECT_EQ(region->keepBound, 0);
  EXPECT_EQ(registry.find(L"region"), region);
  EXPECT_EQ(registry.find(L"Other"), nullptr);
  EXPECT_EQ(registry.find(nullptr), nullptr);
  EXPECT_EQ(registry.sets().size(), 1u);
}

// A lookup tries the text as given and then in lower case, while stored names keep their spelling.
// So "SALES" becomes "sales" and misses "Sales", but "COSTS" finds "costs".
TEST(DataObjectRegistry, RefusesANameTwiceAndFindsByExactOrLowerCasedName) {
  Context context;
  DataObjectRegistry registry;
  DataObject* sales = registry.create(L"Sales", &context);
  ASSERT_NE(sales, nullptr);
  EXPECT_EQ(sales->data.context, &context);
  EXPECT_EQ(registry.create(L"Sales", &context), nullptr);
  EXPECT_EQ(registry.find(L"Sales"), sales);
  EXPECT_EQ(registry.find(L"SALES"), nullptr);
  DataObject* lower = registry.create(L"costs", &context);
  EXPECT_EQ(registry.find(L"Costs"), lower);
  EXPECT_EQ(registry.find(L"COSTS"), lower);
  EXPECT_EQ(registry.find(nullptr), nullptr);
}

TEST(IndexSet, SetsElementTextsAndRefusesRepeatsAndOtherLengths) {
  IndexSet plain(L"s", 0, 0, 0);
  ASSERT_TRUE(plain.setElementNames({L"b", L"a", L"c"}));
  EXPECT_EQ(plain.elementNames, (std::vector<std::wstring>{L"b", L"a", L"c"}));
  // With sort set to 1 the texts are ordered by code point, which puts capital B (66) before a
  // (97).
  IndexSet sorted(L"t", 0, 0, 1);
  ASSERT_TRUE(sorted.setElementNames({L"b", L"a", L"c", L"B"}));
  EXPECT_EQ(sorted.elementNames,
            (std::vector<std::wstring>{L"B", L"a", L"b", L"c"}));  // by code point

  IndexSet repeated(L"r", 0, 0, 0);
  // Repeats are judged with case, so A and a may stand together. A refused call also empties the
  // set, including the texts it had before.
  ASSERT_TRUE(repeated.setElementNames({L"A", L"a"}));
  EXPECT_EQ(repeated.count, 2);
  EXPECT_FALSE(repeated.setElementNames({L"a", L"a"}));
  EXPECT_EQ(repeated.count, 0);
  EXPECT_TRUE(repeated.elementNames.empty());

  // Three texts are already set, so four are refused. That refusal clears the set, which is why
  // the same call succeeds next.
  EXPECT_FALSE(plain.setElementNames({L"w", L"x", L"y", L"z"}));
  EXPECT_EQ(plain.count, 0);
  EXPECT_TRUE(
      plain.setElementNames({L"w", L"x", L"y", L"z"}));  // a set without texts takes any number
  EXPECT_TRUE(plain.setElementNames({L"x", L"y", L"z", L"w"}));
}

// selectPosition takes positions from 1, but every select returns them from 0, with -1 for no
// match. The flag decides whether the current position moves; if it is set and nothing matches,
// the current position becomes -1.
TEST(IndexSet, SelectsPositionsNumbersAndNames) {
  IndexSet set(L"s", 0, 0, 0);
  set.setElementNames({L"North", L"South", L"East"});
  EXPECT_EQ(set.selectName(L"NORTH", false, -1), 0);
  EXPECT_EQ(set.selectName(L"east", true, -1), 2);
  EXPECT_EQ(set.currentPosition, 2);
  EXPECT_EQ(set.selectName(L"West", true, -1), -1);
  EXPECT_EQ(set.currentPosition, -1);
  EXPECT_EQ(set.selectPosition(0, false, -1), -1);
  EXPECT_EQ(set.selectPosition(4, false, -1), -1);
  EXPECT_EQ(set.selectPosition(3, false, -1), 2);
  EXPECT_EQ(set.selectNumber(1, false, -1), -1);  // no element numbers
  // The second element has no number. NaN equals nothing, so searching for NaN must not find it.
  set.elementNumbers = {1.5, std::nan(""), 3};
  EXPECT_EQ(set.selectNumber(3, false, -1), 2);
  EXPECT_EQ(set.selectNumber(std::nan(""), false, -1), -1);
  // Slot 1 gets its own current position, and the single-threaded one stays at -1.
  set.prepareThreads(2);
  EXPECT_EQ(set.selectPosition(2, true, 1), 1);
  EXPECT_EQ(set.currentPositionFor(1), 1);
  EXPECT_EQ(set.currentPosition, -1);
}

TEST(MultiIndex, StepsThroughEveryCombinationFirstSetFastest) {
  IndexSet two(L"two", 0, 0, 0);
  IndexSet three(L"three", 0, 0, 0);
  two.setElementNames({L"a", L"b"});
  three.setElementNames({L"x", L"y", L"z"});
  MultiIndex odometer;
  ASSERT_TRUE(odometer.init({&two, &three}, -1));
  EXPECT_EQ(odometer.total, 6);
  std::vector<std::pair<std::int32_t, std::int32_t>> seen;
  // A do loop fits because init already stands on the first combination. When advance returns
  // false, both sets have wrapped to 0.
  do seen.emplace_back(two.currentPosition, three.currentPosition);
  while (odometer.advance());
  EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                      {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
  EXPECT_EQ(two.currentPosition, 0);
  EXPECT_EQ(three.currentPosition, 0);

  MultiIndex empty;
  empty.init({}, -1);
  // No sets still make one combination, the empty one, unlike DimIndexCursor, which counts 0.
  EXPECT_EQ(empty.total, 1);
  EXPECT_EQ(empty.count, 0);
  EXPECT_FALSE(empty.advance());
}

TEST(MultiIndex, ATotalBeyond32BitsIsRefused) {
  IndexSet big(L"big", 0, 0, 0);
  big.count = 70000;  // counts as a creator outside these records sets them
  MultiIndex odometer;
  // The same set is listed twice, giving 70000 x 70000 = 4,900,000,000, and the total is left at
  // 0.
  EXPECT_FALSE(odometer.init({&big, &big}, -1));
  EXPECT_EQ(odometer.total, 0);
}

}  // namespace
