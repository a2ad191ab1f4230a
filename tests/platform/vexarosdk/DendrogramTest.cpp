/*
 * Builds dendrograms from a hierarchical clustering of the six two-group points and checks their
 * axis labels, leaf members and line segments. Leaves are numbered from 1 along the axis, and a
 * full tree has one leaf per row. A truncated tree stops at a chosen number of leaves, which then
 * stand for several rows. Heights are compared with the model's own merge history.
 */
#include "platform/vexarosdk/Clustering/Dendrogram.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Clustering/Hierarchical.h"

#include <algorithm>

namespace {

using namespace Vexaro;

// Sets no linkage, so the tree rests on the estimator's default.
Clustering::Hierarchical::Model wardOnTwoGroups() {
  return Clustering::Hierarchical::Estimator().fit(vexaro_test::twoGroups());
}

TEST(DendrogramTest, DrawsEveryMergeOverAllPoints) {
  const Clustering::Hierarchical::Model model = wardOnTwoGroups();
  const Clustering::Hierarchical::Dendrogram dendrogram = model.dendrogram();
  const DataFrame& labels = dendrogram.getAxisLabels();
  ASSERT_EQ(labels.getNumRows(), 6u);
  std::vector<int> rows;
  for (std::size_t leaf = 0; leaf < 6; ++leaf) {
    EXPECT_EQ(labels(leaf, 0).toInt(), static_cast<int>(leaf) + 1);
    // The label text of a full tree is the row number counted from 1, and it must agree with the
    // leaf's single member.
    rows.push_back(std::stoi(labels(leaf, 1).toString()));
    EXPECT_EQ(dendrogram.getDendrogramLeafMembers(static_cast<int>(leaf) + 1).items(),
              std::vector<int>{rows.back()});
  }
  // Each group of three sits together on the axis.
  EXPECT_EQ(std::is_partitioned(rows.begin(), rows.end(),
                                [&](int row) { return (row <= 3) == (rows[0] <= 3); }),
            true);
  const DataFrame& segments = dendrogram.getDendrogramSegments();
  // Five merges draw three segments apiece, two legs and a bar, giving 15. Segment 13 is thus the
  // middle one of the last merge, and columns 1 and 3 hold the heights of its two ends, equal for
  // a level bar.
  ASSERT_EQ(segments.getNumRows(), 15u);
  // The last bar joins the two groups at the last merge's height.
  const DataFrame history = model.getMergingHistory();
  EXPECT_DOUBLE_EQ(segments(13, 1).toDouble(), history(4, 2).toDouble());
  EXPECT_DOUBLE_EQ(segments(13, 3).toDouble(), history(4, 2).toDouble());
  // There are six leaves, so 7 lies outside the valid numbers 1 to 6.
  EXPECT_THROW(dendrogram.getDendrogramLeafMembers(7), Exception);
}

TEST(DendrogramTest, TruncatedDendrogramsShowTheClustersOfTheEarlierMerges) {
  Clustering::Hierarchical::Model model = wardOnTwoGroups();
  model.setNumDendrogramLeaves(2);
  const Clustering::Hierarchical::Dendrogram dendrogram = model.dendrogram();
  ASSERT_EQ(dendrogram.getAxisLabels().getNumRows(), 2u);
  // A leaf that stands for several rows is labelled with their count in brackets.
  EXPECT_EQ(dendrogram.getAxisLabels()(0, 1).toString(), L"(3)");
  std::vector<int> members = dendrogram.getDendrogramLeafMembers(1).items();
  const std::vector<int> other = dendrogram.getDendrogramLeafMembers(2).items();
  // The sorted union must be exactly 1 to 6, which catches a row that is missing as well as one
  // that sits in both leaves.
  members.insert(members.end(), other.begin(), other.end());
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Two leaves leave one merge to draw, hence three segments.
  EXPECT_EQ(dendrogram.getDendrogramSegments().getNumRows(), 3u);
  EXPECT_EQ(dendrogram.toDataFrameVector().size(), 2u);
  EXPECT_THROW(model.setNumDendrogramLeaves(7), Exception);
}

}  // namespace
