/*
 * Checks how the exports create, read, write and delete two small record types. Values must
 * round-trip through the exported accessors, and null records must be tolerated without a report.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ObjectLifetimeExports.h"

#include <gtest/gtest.h>

class ObjectLifetimeExports : public RecordingCallbacks {};

TEST_F(ObjectLifetimeExports, RankParamStartsAtZeroAndItsFieldsReadBackWhatWasWritten) {
  Vexaro::Binning::RankParam* rank = CSharp_new_Vexaro_Binning_RankParam();
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_start_get(rank), 0.0);
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_step_get(rank), 0.0);
  CSharp_Vexaro_Binning_RankParam_start_set(rank, 2.5);
  CSharp_Vexaro_Binning_RankParam_step_set(rank, -0.25);
  // Reading the member directly shows that the setter wrote to the record itself; a matching
  // getter and setter alone would not prove that.
  EXPECT_EQ(rank->start, 2.5);
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_start_get(rank), 2.5);
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_step_get(rank), -0.25);
  CSharp_delete_Vexaro_Binning_RankParam(rank);
}

// The getters give 0.0 for null and the other calls do nothing. Both report lists are checked
// last, so they cover every call above.
TEST_F(ObjectLifetimeExports, NullRecordsReadAsZeroAndAreNeitherWrittenNorReported) {
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_start_get(nullptr), 0.0);
  EXPECT_EQ(CSharp_Vexaro_Binning_RankParam_step_get(nullptr), 0.0);
  CSharp_Vexaro_Binning_RankParam_start_set(nullptr, 1.0);
  CSharp_delete_Vexaro_Binning_RankParam(nullptr);
  CSharp_delete_Vexaro_SortType(nullptr);
  Vexaro::SortType* sort = CSharp_new_Vexaro_SortType();
  EXPECT_NE(sort, nullptr);
  CSharp_delete_Vexaro_SortType(sort);
  EXPECT_TRUE(reports().exceptions.empty());
  EXPECT_TRUE(reports().argumentNull.empty());
}
