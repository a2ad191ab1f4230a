/*
 * Exercises the exported k-means and hierarchical clustering functions on eight points in the
 * plane, plus a long line of numbers for the iteration limit. Each test creates an estimator, fits
 * a model, reads results through further exports and deletes these raw handles itself, while
 * frames and texts handed over to the caller go into unique_ptrs. The setters checked here answer
 * with the estimator they were given, or with null when they refuse a value. Null arguments and
 * exceptions collect in separate lists behind reports(), which grow during a test.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ClusteringExports.h"
#include "bindings/csharp/generated/SamplingScalingExports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace Vexaro;

namespace {

// Rows 0, 1 and 7 lie near the origin, the other five further out. Their means are the expected
// centres: 3.5 / 3 = 1.1667 in both columns, and 19.5 / 5 = 3.9 with 25.5 / 5 = 5.1.
DataFrame clusterPoints() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"u", Vector{1, 1.5, 3, 5, 3.5, 4.5, 3.5, 1}));
  frame.append(DataFrameColumn(L"v", Vector{1, 2, 4, 7, 5, 5, 4.5, 0.5}));
  return frame;
}

}  // namespace

class ClusteringExports : public RecordingCallbacks {};

// The expected values come from tests/bindings/csharp/reference/
// kmeans-reference.py, which tries every partition with NumPy.
TEST_F(ClusteringExports, KMeansFindsTheBestPartition) {
  auto* estimator = CSharp_new_Vexaro_Clustering_KMeans_Estimator__SWIG_0();
  EXPECT_EQ(CSharp_Vexaro_Clustering_KMeans_Estimator_setNumClusters(estimator, 2), estimator);
  EXPECT_EQ(CSharp_Vexaro_Clustering_KMeans_Estimator_setNumStarts(estimator, 3), estimator);
  // A null frame yields no model and is listed under argumentNull, so the exceptions are still
  // empty further down.
  EXPECT_EQ(CSharp_Vexaro_Clustering_KMeans_Estimator_fit(estimator, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
  const DataFrame points = clusterPoints();
  auto* model = CSharp_Vexaro_Clustering_KMeans_Estimator_fit(estimator, &points);
  ASSERT_TRUE(model);
  const std::unique_ptr<DataFrame> centres(
      CSharp_Vexaro_Clustering_KMeans_Model_getClusterCenters(model));
  expectNumbersNear(frameColumn(*centres, L"u"), {1.1666666666666667, 3.9}, 1e-12);
  expectNumbersNear(frameColumn(*centres, L"v"), {1.1666666666666667, 5.1}, 1e-12);
  const std::unique_ptr<DataFrame> metrics(
      CSharp_Vexaro_Clustering_KMeans_Model_getFittingMetrics(model));
  // The near group contributes 1.333 and the far one 7.9, together 9.233. The total of 52.25 is
  // taken around the common mean (2.875, 3.625).
  expectNumbersNear(frameColumn(*metrics, L"withinSS"), {9.233333333333333}, 1e-12);
  expectNumbersNear(frameColumn(*metrics, L"totalSS"), {52.25}, 1e-12);
  const std::unique_ptr<DataFrame> between(
      CSharp_Vexaro_Clustering_KMeans_Model_getInterClusterDistances(model));
  // The column named 2 holds the distances to the second centre: sqrt(2.733^2 + 3.933^2) = 4.790
  // from the first, and 0 from itself.
  expectNumbersNear(frameColumn(*between, L"2"), {4.789803985782948, 0}, 1e-12);
  const std::unique_ptr<DataFrame> summary(
      CSharp_Vexaro_Clustering_KMeans_Model_getClustersSummary(model));
  // Counts must match exactly, hence the tolerance of 0. Their order also pins the group of three
  // as the first cluster.
  expectNumbersNear(frameColumn(*summary, L"size"), {3, 5}, 0);
  const std::unique_ptr<DataFrame> distances(
      CSharp_Vexaro_Clustering_KMeans_Model_getRecordToClusterDistance(model, &points));
  ASSERT_EQ(distances->getNumRows(), 8u);
  // Two calls give the same address: the list belongs to the model and must not be deleted by the
  // caller.
  EXPECT_EQ(CSharp_Vexaro_Clustering_KMeans_Model_getIndexColNames(model),
            CSharp_Vexaro_Clustering_KMeans_Model_getIndexColNames(model));
  EXPECT_TRUE(reports().exceptions.empty());
  // More clusters than rows cannot be fitted.
  CSharp_Vexaro_Clustering_KMeans_Estimator_setNumClusters(estimator, 9);
  EXPECT_EQ(CSharp_Vexaro_Clustering_KMeans_Estimator_fit(estimator, &points), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Clustering_KMeans_Model(model);
  CSharp_delete_Vexaro_Clustering_KMeans_Estimator(estimator);
}

// Every start is reported; the kept one is the start of least within sum of
// squares, the best partition of kmeans-reference.py. A limit of two
// iterations stops a long one-dimensional run short of a fixed point.
TEST_F(ClusteringExports, KMeansReportsItsStartsAndConvergence) {
  auto* estimator = CSharp_new_Vexaro_Clustering_KMeans_Estimator__SWIG_0();
  // The number of clusters is left at its default. The expected sum of 9.233 is that of two
  // clusters, so a different default would fail here.
  CSharp_Vexaro_Clustering_KMeans_Estimator_setNumStarts(estimator, 4);
  const DataFrame points = clusterPoints();
  auto* model = CSharp_Vexaro_Clustering_KMeans_Estimator_fit(estimator, &points);
  ASSERT_TRUE(model);
  const std::unique_ptr<DataFrameVector> starts(
      CSharp_Vexaro_Clustering_KMeans_Model_getRandomCentersSummary(model));
  ASSERT_TRUE(starts);
  ASSERT_EQ(starts->size(), 4u);
  double least = 1e300;
  for (const DataFrame& start : *starts) {
    EXPECT_EQ(start.getColNames(), (StringVector{L"cluster", L"u", L"v", L"size", L"withinSS"}));
    const std::vector<double> sizes = frameColumn(start, L"size").items();
    // The sizes within each start have to add up to the eight rows.
    EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0.0), 8.0);
    const std::vector<double> within = frameColumn(start, L"withinSS").items();
    least = std::min(least, std::accumulate(within.begin(), within.end(), 0.0));
  }
  // The minimum is taken because the order and quality of the starts are left open; it is enough
  // that one of the four reaches the best partition.
  EXPECT_NEAR(least, 9.233333333333333, 1e-12);
  EXPECT_EQ(CSharp_Vexaro_Clustering_KMeans_Model_getIsConverged(model), 1u);
  const int used = CSharp_Vexaro_Clustering_KMeans_Model_getNumUsedIterations(model);
  EXPECT_GE(used, 2);
  EXPECT_LE(used, 100);
  CSharp_delete_Vexaro_Clustering_KMeans_Model(model);

  std::vector<double> line;
  // The remainders lie between 0 and 396 in a scattered but repeatable order: 19 gives 361, 20
  // gives 3, 21 gives 44. The largest square, 399 * 399 = 159201, fits easily into an int.
  for (int i = 0; i < 400; ++i) line.push_back(i * i % 397);
  DataFrame spread;
  spread.append(DataFrameColumn(L"u", Vector(line)));
  CSharp_Vexaro_Clustering_KMeans_Estimator_setNumClusters(estimator, 12);
  CSharp_Vexaro_Clustering_KMeans_Estimator_setNumStarts(estimator, 1);
  CSharp_Vexaro_Clustering_KMeans_Estimator_setMaxIterations(estimator, 2);
  auto* cut = CSharp_Vexaro_Clustering_KMeans_Estimator_fit(estimator, &spread);
  ASSERT_TRUE(cut);
  EXPECT_EQ(CSharp_Vexaro_Clustering_KMeans_Model_getIsConverged(cut), 0u);
  // Running into the limit is no error: the model is returned, the count equals the limit and no
  // exception is recorded.
  EXPECT_EQ(CSharp_Vexaro_Clustering_KMeans_Model_getNumUsedIterations(cut), 2);
  EXPECT_TRUE(reports().exceptions.empty());
  CSharp_delete_Vexaro_Clustering_KMeans_Model(cut);
  CSharp_delete_Vexaro_Clustering_KMeans_Estimator(estimator);
}

TEST_F(ClusteringExports, KMeansPmmlTakesTheScalersRescaling) {
  const DataFrame points = clusterPoints();
  auto* estimator = CSharp_new_Vexaro_Clustering_KMeans_Estimator__SWIG_0();
  // The model learns on the raw points and the scaler is fitted separately on the same ones. That
  // suffices here, as the PMML is only searched for the rescaling element and its numbers are not
  // compared.
  auto* model = CSharp_Vexaro_Clustering_KMeans_Estimator_fit(estimator, &points);
  auto* scalerEstimator = CSharp_new_Vexaro_Scaler_Estimator__SWIG_0();
  auto* scaler = CSharp_Vexaro_Scaler_Estimator_fit(scalerEstimator, &points);
  ASSERT_TRUE(model && scaler);
  const std::unique_ptr<WString> pmml(
      CSharp_Vexaro_Clustering_KMeans_Model_iToPMML__SWIG_2(model, scaler));
  ASSERT_TRUE(pmml);
  EXPECT_NE(pmml->find(L"NormContinuous"), std::wstring::npos);
  // The folder does not exist, so a call that reaches the writing step throws. The two calls with
  // a null argument leave the exceptions empty, and only the complete call adds one.
  const WString path(L"/nonexistent-folder/model.pmml");
  CSharp_Vexaro_Clustering_KMeans_Model_iToPMML__SWIG_4(model, nullptr, scaler);
  CSharp_Vexaro_Clustering_KMeans_Model_iToPMML__SWIG_4(model, &path, nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::WString const & type is null",
                                      "Vexaro::Scaler::Model const & type is null"}));
  EXPECT_TRUE(reports().exceptions.empty());
  CSharp_Vexaro_Clustering_KMeans_Model_iToPMML__SWIG_4(model, &path, scaler);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Scaler_Model(scaler);
  CSharp_delete_Vexaro_Scaler_Estimator(scalerEstimator);
  CSharp_delete_Vexaro_Clustering_KMeans_Model(model);
  CSharp_delete_Vexaro_Clustering_KMeans_Estimator(estimator);
}

TEST_F(ClusteringExports, DendrogramOutlivesItsModel) {
  const DataFrame points = clusterPoints();
  auto* estimator = CSharp_new_Vexaro_Clustering_Hierarchical_Estimator__SWIG_0();
  EXPECT_EQ(CSharp_Vexaro_Clustering_Hierarchical_Estimator_setLinkage(estimator, 1), estimator);
  // A refused code returns null and leaves the earlier setting in place, so the linkage is still 1
  // and the estimator can be fitted below.
  EXPECT_EQ(CSharp_Vexaro_Clustering_Hierarchical_Estimator_setLinkage(estimator, 9), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Clustering_Hierarchical_Estimator_getLinkage(estimator), 1);
  EXPECT_EQ(CSharp_Vexaro_Clustering_Hierarchical_Estimator_setDissimilarity(estimator, 4),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  auto* model = CSharp_Vexaro_Clustering_Hierarchical_Estimator_fit(estimator, &points);
  ASSERT_TRUE(model);
  const std::unique_ptr<DataFrame> history(
      CSharp_Vexaro_Clustering_Hierarchical_Model_getMergingHistory(model));
  // Joining eight points into one cluster takes seven merges.
  ASSERT_EQ(history->getNumRows(), 7u);
  auto* dendrogram = CSharp_Vexaro_Clustering_Hierarchical_Model_dendrogram(model);
  // The model is deleted before the dendrogram is first read, so the reads below succeed only if
  // the dendrogram does not lean on the model.
  CSharp_delete_Vexaro_Clustering_Hierarchical_Model(model);
  ASSERT_TRUE(dendrogram);
  // The labels are not deleted here, unlike the leaf members below, so they have to be read before
  // the dendrogram goes.
  const DataFrame* labels =
      CSharp_Vexaro_Clustering_Hierarchical_Dendrogram_getAxisLabels(dendrogram);
  ASSERT_EQ(labels->getNumRows(), 8u);
  // Leaf positions and record numbers both count from 1. The members arrive in tree order, so they
  // are sorted before the check that each of the eight records turns up exactly once.
  std::vector<int> all;
  for (int position = 1; position <= 8; ++position) {
    const std::unique_ptr<IntVector> members(
        CSharp_Vexaro_Clustering_Hierarchical_Dendrogram_getDendrogramLeafMembers(dendrogram,
                                                                                  position));
    ASSERT_TRUE(members);
    all.insert(all.end(), members->items().begin(), members->items().end());
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(
      CSharp_Vexaro_Clustering_Hierarchical_Dendrogram_getDendrogramLeafMembers(dendrogram, 9),
      nullptr);
  // The two refused setters plus position 9, one past the last leaf.
  EXPECT_EQ(reports().exceptions.size(), 3u);
  CSharp_delete_Vexaro_Clustering_Hierarchical_Dendrogram(dendrogram);
  CSharp_delete_Vexaro_Clustering_Hierarchical_Estimator(estimator);
}
