/*
 * Fits k-means and hierarchical clusterings to six points in two groups of three and compares them
 * with values computed in R. The k-means model is reached through the shared interface and the
 * JSON report, while the hierarchical model is read directly through its merge history and cut
 * again at other cluster counts. Cluster numbers are compared as they stand, so both methods must
 * give number 1 to the group whose rows come first. The last test gathers settings, data and
 * export requests that must throw.
 */
#include "platform/vexarosdk/Clustering/Hierarchical.h"
#include "platform/vexarosdk/Clustering/KMeans.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;
using vexaro_test::twoGroups;

// Reads the cluster numbers from the first column of a prediction frame, in row order.
std::vector<int> clusterColumn(const DataFrame& frame) {
  std::vector<int> clusters;
  for (std::size_t row = 0; row < frame.getNumRows(); ++row)
    clusters.push_back(frame(row, 0).toInt());
  return clusters;
}

// The silhouette and the within sum of squares were computed in R (dist,
// kmeans) on the same points.
TEST(ClusteringTest, KMeansFindsTheTwoGroups) {
  // The setting arrives inside a "parameters" object here, while the refusal test passes it at the
  // top level.
  Clustering::KMeans::Estimator estimator;
  estimator.fromKelvoString(L"{\"parameters\": {\"numClusters\": 2}}");
  // The engine fits through the interface, which answers a shared model.
  const Unsupervised::Clustering::Estimatable& engineView = estimator;
  const std::shared_ptr<Unsupervised::Clustering::Clusterable> model = engineView.fit(twoGroups());
  const web::json::value report = vexaro_test::parsedReport(Kelvo::Reporter::clustering(
      vexaro_test::plainExports({L"clusters", L"totalWithinSS", L"silhouette", L"centers"}),
      L"fit1", nullptr, model, twoGroups()));
  const std::vector<int> expected{1, 1, 1, 2, 2, 2};
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(report.at("clusters").at(row).at(0).as_integer(), expected[row]);
  }
  // Each group adds 4/3 to the sum of squares. The centre checked below is the second cluster's
  // first coordinate, the mean of three values that sum to 31.
  EXPECT_NEAR(report.at("totalWithinSS").as_double(), 8.0 / 3.0, 1e-12);
  EXPECT_NEAR(report.at("silhouette").as_double(), 0.91962222811548511, 1e-12);
  EXPECT_NEAR(report.at("centers").at(1).at(0).as_double(), 31.0 / 3.0, 1e-12);

  // Called on the concrete estimator, fit returns the model by value. The new point (9, 9) was not
  // in the training data and lies much nearer to the second centre.
  Clustering::KMeans::Model byValue = Clustering::KMeans::Estimator(estimator).fit(twoGroups());
  EXPECT_EQ(clusterColumn(byValue.predict(vexaro_test::numbers({{L"a", {9}}, {L"b", {9}}}))),
            std::vector<int>{2});
}

// Merge heights from R's hclust (ward.D2, single, complete, average).
TEST(ClusteringTest, HierarchicalLinkagesMergeAsRDoes) {
  using Clustering::Hierarchical::LinkageType;
  struct Case {
    LinkageType linkage;
    std::vector<double> heights;
  };
  // Six points need five merges. Within a group the third point lies 1 and 1.4142 from the first
  // pair: single linkage takes the smaller, complete the larger, average 1.2071, and Ward the
  // square root of 5/3, or 1.2910. The last height joins the groups.
  const Case cases[] = {
      {LinkageType::Ward, {1, 1, 1.2909944487358058, 1.2909944487358058, 24.494897427831781}},
      {LinkageType::Single, {1, 1, 1, 1, 13.45362404707371}},
      {LinkageType::Complete, {1, 1, 1.4142135623730951, 1.4142135623730951, 14.866068747318506}},
      {LinkageType::Average, {1, 1, 1.2071067811865475, 1.2071067811865475, 14.16568147412012}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Clustering::Hierarchical::Estimator::getLinkageString(c.linkage).size());
    Clustering::Hierarchical::Estimator estimator;
    estimator.setLinkage(c.linkage).setNumClusters(2);
    Clustering::Hierarchical::Model model = estimator.fit(twoGroups());
    EXPECT_EQ(clusterColumn(model.predict()), (std::vector<int>{1, 1, 1, 2, 2, 2}));
    const DataFrame history = model.getMergingHistory();
    // The comparison below reads column 2, the merge height, for each row, so the row count has to
    // match first.
    ASSERT_EQ(history.getNumRows(), c.heights.size());
    for (std::size_t m = 0; m < c.heights.size(); ++m)
      EXPECT_NEAR(history(m, 2).toDouble(), c.heights[m], 1e-12);
    // Changing the cluster count cuts the same tree again without another fit. Six clusters leave
    // each row alone, numbered in row order, and one cluster takes them all.
    EXPECT_EQ(clusterColumn(model.setNumClusters(6).predict()),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(clusterColumn(model.setNumClusters(1).predict()), (std::vector<int>(6, 1)));
  }
}

TEST(ClusteringTest, RefusesBadSettingsAndData) {
  Clustering::KMeans::Estimator kmeans;
  // The setter accepts 7; the refusal comes from fit, where the six rows are known.
  kmeans.setNumClusters(7);
  EXPECT_THROW(kmeans.fit(twoGroups()), Exception);
  EXPECT_THROW(kmeans.fit(DataFrame()), Exception);
  EXPECT_THROW(kmeans.fromKelvoString(L"{\"numClusters\": 0}"), Exception);
  EXPECT_THROW(kmeans.fromKelvoString(L"{\"numClusters\": \"two\"}"), Exception);
  Clustering::Hierarchical::Estimator hierarchical;
  EXPECT_THROW(hierarchical.fromKelvoString(L"{\"linkage\": \"centroids\"}"), Exception);
  // The estimator must still fit after the refused linkage text. The model knows its six points,
  // so here the setter itself refuses 7.
  Clustering::Hierarchical::Model model = hierarchical.fit(twoGroups());
  EXPECT_THROW(model.setNumClusters(7), Exception);
  EXPECT_THROW(Kelvo::Reporter::clustering(
                   vexaro_test::plainExports({L"dendrogram"}), L"r", nullptr,
                   std::make_shared<Clustering::Hierarchical::Model>(model), twoGroups()),
               Exception);
}

}  // namespace
