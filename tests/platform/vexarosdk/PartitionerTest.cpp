/*
 * Splits twenty numbered rows into training, validation and test parts, at random by ratio or with
 * oversampling of a rare class, and checks the sizes and contents. Because a row's id is also its
 * row number, the checks can trace a row in a part back to its source row, its label or its target
 * value.
 */
#include "platform/vexarosdk/Partitioner.h"

#include "VexaroTestFrames.h"

#include <set>

namespace {

using namespace Vexaro;

DataFrame partitionedRowsData() {
  std::vector<double> ids;
  for (int i = 0; i < 20; ++i) ids.push_back(i);
  return vexaro_test::numbers({{L"id", ids}});
}

// Every row lands in exactly one part.
void expectRowsSplitOnce(const DataFrameVector& parts) {
  // Both containers are needed. If one row were lost and another doubled, the multiset would still
  // hold 20 ids, but the set only 19.
  std::multiset<int> ids;
  for (const DataFrame& part : parts) {
    for (std::size_t row = 0; row < part.getNumRows(); ++row)
      ids.insert(static_cast<int>(part(row, 0).toDouble()));
  }
  ASSERT_EQ(ids.size(), 20u);
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 20u);
}

TEST(PartitionerTest, RandomPartsTakeTheirSharesOfTheRows) {
  Partitioner partitioner;
  partitioner.fromKelvoString(
      L"{\"partitionRatio\": {\"training\": 0.5, \"validation\": 0.3, \"test\": 0.2}}");
  const DataFrameVector parts = partitioner.partition(partitionedRowsData());
  ASSERT_EQ(parts.size(), 3u);
  // Of 20 rows, the ratios 0.5, 0.3 and 0.2 give 10, 6 and 4.
  EXPECT_EQ(parts[0].getNumRows(), 10u);
  EXPECT_EQ(parts[1].getNumRows(), 6u);
  EXPECT_EQ(parts[2].getNumRows(), 4u);
  EXPECT_EQ(parts[2].getName(), L"test");
  expectRowsSplitOnce(parts);
  const DataFrame labelled = partitioner.transform(partitionedRowsData());
  EXPECT_EQ(labelled.getColNames(), StringVector({L"id", L"Partition"}));
  // The id of the first validation row serves as the row index here, so transform must repeat the
  // split that partition made.
  EXPECT_EQ(labelled(static_cast<std::size_t>(parts[1](0, 0).toDouble()), 1).toString(),
            L"validation");

  Partitioner unbalanced;
  // A single ratio is accepted by the setter; the ratios as a whole are judged when partition
  // runs.
  unbalanced.setPartitionRatio(L"test", 0.5);
  EXPECT_THROW(unbalanced.partition(partitionedRowsData()), Exception);
  EXPECT_THROW(unbalanced.setPartitionRatio(L"holdout", 0.1), Exception);
  EXPECT_THROW(unbalanced.fromKelvoString(L"{\"partitionRatio\": {\"training\": 2}}"), Exception);
}

TEST(PartitionerTest, OversamplingBalancesTheRareClassInTraining) {
  StringVector target;
  // Ids 0, 5, 10 and 15 are the "yes" rows, so divisibility by five marks a rare row in the parts
  // below.
  for (int i = 0; i < 20; ++i) target.push_back(i % 5 == 0 ? L"yes" : L"no");
  Oversampling::Partitioner partitioner;
  partitioner.setTarget(DataFrameColumn(L"t", target));
  const DataFrameVector parts = partitioner.partition(partitionedRowsData());
  ASSERT_EQ(parts.size(), 2u);
  // Half of the four "yes" rows, and as many "no" rows.
  ASSERT_EQ(parts[0].getNumRows(), 4u);
  int rare = 0;
  for (std::size_t row = 0; row < 4; ++row)
    rare += static_cast<int>(parts[0](row, 0).toDouble()) % 5 == 0 ? 1 : 0;
  EXPECT_EQ(rare, 2);
  expectRowsSplitOnce(parts);

  partitioner.setSuccessClass(L"maybe");
  EXPECT_THROW(partitioner.partition(partitionedRowsData()), Exception);
  // With all twenty rows "no" there is no second class to balance against.
  partitioner.setTarget(DataFrameColumn(L"t", StringVector(20, L"no")));
  partitioner.setSuccessClass(L"");
  EXPECT_THROW(partitioner.partition(partitionedRowsData()), Exception);
}

}  // namespace
