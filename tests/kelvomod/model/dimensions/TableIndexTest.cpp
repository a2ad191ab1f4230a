/*
 * Checks how a TableIndex turns the current positions of several dimensions or index sets into one
 * linear position, and that position into a table row. The fixture supplies two dimensions and a
 * small record table; a test builds or binds the index, moves the positions, and then asks for the
 * linear position or the row. A separate test covers the registry that hands out indexes by name.
 * The positions here are set and read with -1 as the last argument, and the same -1 must be used
 * on both sides.
 */
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/model/dimensions/TableIndexRegistry.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;

namespace {

class TableIndexTest : public ::testing::Test {
 protected:
  TableIndexTest() {
    region.setElementNames({L"North", L"South"});
    year.setElementNames({L"2020", L"2021", L"2022"});
  }
  // A header row and one row per record of (region, year) texts.
  ValueArray& recordTable(const std::vector<std::vector<const wchar_t*>>& records) {
    // The extra row is the header. Each call replaces the previous table, so a reference returned
    // by an earlier call must not be used afterwards.
    table =
        std::make_unique<ValueArray>(&context, static_cast<std::int32_t>(records.size()) + 1, 2);
    table->at(0, 0).setString(L"Region");
    table->at(0, 1).setString(L"Year");
    for (std::size_t r = 0; r < records.size(); ++r)
      for (std::int32_t c = 0; c < 2; ++c)
        if (records[r][c]) table->at(static_cast<std::int32_t>(r) + 1, c).setString(records[r][c]);
    return *table;
  }

  // Declared before the table, which is given its address, so that the table is destroyed first.
  Context context;
  Dimension region{1, dimensionkind::parametric, 2, L"Region"};
  Dimension year{2, dimensionkind::parametric, 3, L"Year"};
  std::unique_ptr<ValueArray> table;
  TableIndex index;
};

TEST_F(TableIndexTest, RecordsAreFoundByTheirLinearPosition) {
  ASSERT_TRUE(index.buildFromRecords(&context, {&region, &year},
                                     recordTable({{L"North", L"2020"}, {L"South", L"2021"}}),
                                     L"Sales"));
  EXPECT_EQ(index.recordCount, 2);
  EXPECT_EQ(index.elementCount, 6);
  EXPECT_EQ(index.valueHeader, L"Sales");
  region.putIndex(1, -1);
  year.putIndex(1, -1);
  // Positions count from zero and the first dimension moves fastest: South is 1 and 2021 is 1, so
  // 1 + 2 * 1 = 3, where 2 is the number of regions.
  EXPECT_EQ(index.linearIndex(-1), 3);
  // Row 0 holds the headers, so the second record lies in row 2.
  EXPECT_EQ(index.rowOf(-1), 2);
  year.putIndex(2, -1);
  // South with 2022 is position 1 + 2 * 2 = 5, which no record fills, so there is no row to give.
  EXPECT_EQ(index.rowOf(-1), -1);
}

TEST_F(TableIndexTest, BadRecordsFailTheBuild) {
  // The two records differ only in case, so they name the same combination and the second is a
  // duplicate.
  EXPECT_FALSE(index.buildFromRecords(&context, {&region, &year},
                                      recordTable({{L"South", L"2021"}, {L"south", L"2021"}}),
                                      nullptr));
  // East is not an element of the region dimension.
  EXPECT_FALSE(index.buildFromRecords(&context, {&region, &year}, recordTable({{L"East", L"2021"}}),
                                      nullptr));
  // The year of this record is missing.
  EXPECT_FALSE(index.buildFromRecords(&context, {&region, &year},
                                      recordTable({{L"North", nullptr}}), nullptr));
  // One dimension is given for a table with two key columns.
  EXPECT_FALSE(
      index.buildFromRecords(&context, {&region}, recordTable({{L"North", L"2020"}}), nullptr));
  Dimension single(3, dimensionkind::parametric, 1, L"One");
  single.setElementNames({L"only"});
  ValueArray one(&context, 2, 1);
  one.at(1, 0).setString(L"only");
  // The width agrees and the record names the only element, yet the build is still refused.
  EXPECT_FALSE(index.buildFromRecords(&context, {&single}, one, nullptr));
}

TEST_F(TableIndexTest, WithoutRecordsTheRowFollowsTheHeader) {
  ASSERT_TRUE(index.buildFromRecords(&context, {&region, &year}, recordTable({}), nullptr));
  region.putIndex(1, -1);
  // With no records the row comes from the position itself: South is position 1 while the year has
  // not been moved, and the header shifts that to row 2.
  EXPECT_EQ(index.rowOf(-1), 2);
}

TEST_F(TableIndexTest, RowColumnModeLinksTheSets) {
  IndexSet rows(L"rows", 0, 0, 0);
  TableIndex fresh;
  // At least one of the two sets is required. The failed call leaves the context unset, so the
  // index can still be bound afterwards.
  EXPECT_FALSE(fresh.bindRowColumn(&context, nullptr, nullptr));
  EXPECT_EQ(fresh.context, nullptr);
  ASSERT_TRUE(fresh.bindRowColumn(&context, &rows, nullptr));
  EXPECT_EQ(fresh.rowSet, &rows);
  EXPECT_EQ(fresh.rowOf(-1), -1);
}

TEST_F(TableIndexTest, SelectByValuesPositionsTheIndexSets) {
  IndexSet regions(L"region", 0, 0, 0);
  ASSERT_TRUE(regions.setElementNames({L"North", L"South"}));
  IndexSet years(L"year", 0, 0, 0);
  // Years are matched as numbers and regions as texts, so this set gets numbers and its count is
  // filled in by hand.
  years.elementNumbers = {2020, 2021, 2022};
  years.count = 3;
  index.indexSets = {&regions, &years};
  Symbol r(L"r"), y(L"y"), extra(L"x");
  r.value.setString(L"north");
  y.value.setNumber(2021);
  // Symbols pair with the index sets by order. The text north finds North without regard to case,
  // and 2021 is found at position 1.
  ASSERT_TRUE(index.selectByValues({&r, &y}, -1));
  EXPECT_EQ(regions.currentPositionFor(-1), 0);
  EXPECT_EQ(years.currentPositionFor(-1), 1);
  EXPECT_EQ(index.linearIndex(-1), 2);
  y.value.setNumber(2019);
  // 2019 is not among the years, so the selection as a whole fails.
  EXPECT_FALSE(index.selectByValues({&r, &y}, -1));
  EXPECT_FALSE(index.selectByValues({&r, &y, &extra}, -1));

  index.clearMarks(-1);
  // Marking reports whether the mark is new: the second call for the same set returns false. All
  // sets count as fixed only once both carry a mark.
  EXPECT_TRUE(index.markFixed(&regions, -1));
  EXPECT_FALSE(index.markFixed(&regions, -1));
  EXPECT_FALSE(index.allFixed(-1));
  EXPECT_TRUE(index.markFixed(&years, -1));
  EXPECT_TRUE(index.allFixed(-1));
  IndexSet other(L"other", 0, 0, 0);
  // A set that does not belong to this index cannot be marked.
  EXPECT_FALSE(index.markAggregated(&other, -1));
  index.clearMarks(-1);
  EXPECT_FALSE(index.allFixed(-1));
}

TEST(TableIndexRegistryTest, NamesAreRegisteredOnce) {
  TableIndexRegistry registry;
  EXPECT_NE(registry.create(L"t"), nullptr);
  EXPECT_EQ(registry.create(L"t"), nullptr);
  // A null name is not held to the uniqueness rule, so unnamed indexes can be created repeatedly.
  EXPECT_NE(registry.create(nullptr), nullptr);
  EXPECT_NE(registry.create(nullptr), nullptr);
}

}  // namespace
