#include "VexaroTestFrames.h"

#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/Clustering/LloydIterations.h"
#include "platform/vexarosdk/RandomTrees.h"

#include <cstdint>
#include <regex>
#include <set>
#include <string>

namespace {

using namespace Vexaro;

// The reference values below come from reference/fits-reference.py
// (scikit-learn 1.2; its output is reference/fits-reference.txt), which
// builds the same data by the same formulas.

NumericRows columnMajor(std::size_t rows, std::size_t cols, const std::vector<double>& rowMajor) {
  NumericRows data{rows, cols, std::vector<double>(rows * cols)};
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t col = 0; col < cols; ++col)
      data.values[col * rows + row] = rowMajor[row * cols + col];
  }
  return data;
}

// 90 points in two columns about three centres.
NumericRows threeGroups() {
  std::vector<double> points;
  for (int i = 0; i < 90; ++i) {
    const int g = i % 3;
    points.push_back(3 * g + ((37 * i) % 23 - 11) / 5.0);
    points.push_back(3 * (g % 2) + ((53 * i) % 19 - 9) / 5.0);
  }
  return columnMajor(90, 2, points);
}

// From the start that gives row i the cluster 7 i mod 4, Lloyd's steps end
// where scikit-learn's KMeans (lloyd, one start, no tolerance) ends when
// given the means of that start.
TEST(FitsTest, KMeansStepsAsScikitLearnsLloydFromTheSameStart) {
  std::vector<int> start;
  for (int i = 0; i < 90; ++i) start.push_back((7 * i) % 4);
  const Clustering::LloydFit fit = Clustering::lloydIterations(threeGroups(), start, 4, 100);
  const std::vector<int> expected{
      0, 2, 3, 1, 2, 2, 1, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 0, 1, 3,
      0, 2, 3, 0, 2, 3, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 2, 3, 0, 2, 3, 1, 2, 3, 0, 2, 3,
      0, 1, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 1, 2, 3, 0, 1, 3, 0, 1, 3, 0, 2, 3, 0, 2, 3, 1, 2, 3};
  EXPECT_EQ(fit.labels, expected);
  EXPECT_NEAR(fit.withinSS, 203.795908045977, 1e-9);
  EXPECT_GT(fit.iterations, 3);

  // Stopped after the first means, the rows keep the start's clusters.
  const Clustering::LloydFit cut = Clustering::lloydIterations(threeGroups(), start, 4, 2);
  EXPECT_EQ(cut.labels, start);
  EXPECT_EQ(cut.iterations, 2);
}

// A cluster that the start leaves empty takes a row, so every cluster has
// rows; a start that is already a fixed point stops at once.
TEST(FitsTest, KMeansFillsEmptyClustersAndStopsAtAFixedPoint) {
  const Clustering::LloydFit filled =
      Clustering::lloydIterations(threeGroups(), std::vector<int>(90, 0), 3, 100);
  std::vector<int> sizes(3, 0);
  for (int label : filled.labels) ++sizes[static_cast<std::size_t>(label)];
  for (int size : sizes) EXPECT_GT(size, 0);

  const NumericRows pairs = columnMajor(4, 1, {0.0, 1.0, 10.0, 11.0});
  const Clustering::LloydFit fixed = Clustering::lloydIterations(pairs, {0, 0, 1, 1}, 2, 100);
  EXPECT_EQ(fixed.labels, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(fixed.iterations, 2);
  EXPECT_DOUBLE_EQ(fixed.withinSS, 1.0);
}

// 2000 rows of 20 columns in [-1, 1), the class 1 where x1 + x5 - x9 +
// x14 + x18 > 0: 5 of the 20 columns inform it. The first 1500 rows train.
struct FiveOfTwenty {
  DataFrame trainX, testX;
  StringVector trainY, testY;
};

FiveOfTwenty fiveOfTwenty() {
  std::uint64_t state = 7;
  std::vector<std::vector<double>> columns(20);
  std::vector<WString> labels;
  for (int row = 0; row < 2000; ++row) {
    std::vector<double> x(20);
    for (double& value : x) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      value = 2.0 * static_cast<double>(state >> 11) * 0x1p-53 - 1.0;
    }
    for (std::size_t col = 0; col < 20; ++col) columns[col].push_back(x[col]);
    labels.push_back(x[1] + x[5] - x[9] + x[14] + x[18] > 0 ? L"1" : L"0");
  }
  FiveOfTwenty data;
  for (std::size_t col = 0; col < 20; ++col) {
    const auto middle = columns[col].begin() + 1500;
    const WString name = L"x" + std::to_wstring(col);
    data.trainX.append(
        DataFrameColumn(name, Vector(std::vector<double>(columns[col].begin(), middle))));
    data.testX.append(
        DataFrameColumn(name, Vector(std::vector<double>(middle, columns[col].end()))));
  }
  data.trainY = StringVector(std::vector<WString>(labels.begin(), labels.begin() + 1500));
  data.testY = StringVector(std::vector<WString>(labels.begin() + 1500, labels.end()));
  return data;
}

double heldOutAccuracy(const Supervised::Modelable& model, const FiveOfTwenty& data) {
  const DataFrame predicted = model.predict(data.testX);
  std::size_t right = 0;
  for (std::size_t row = 0; row < data.testY.size(); ++row)
    right += predicted(row, 0).toString() == data.testY[row] ? 1 : 0;
  return static_cast<double>(right) / static_cast<double>(data.testY.size());
}

// scikit-learn's RandomForestClassifier (100 trees, depth 10) reaches
// 0.898 to 0.93 held out over five seeds; a forest that drew its columns
// once per tree would leave most trees without most informative columns
// (this forest reaches 0.914).
TEST(FitsTest, ForestChoosesColumnsAtEachSplitAndMatchesScikitLearnsAccuracy) {
  const FiveOfTwenty data = fiveOfTwenty();
  Classification::RandomTrees::Estimator forest;
  forest.fromKelvoString(L"{\"numWeakLearners\": 100, \"maxNumLevels\": 10}");
  const RandomTreesModel model = forest.fit(data.trainX, DataFrameColumn(L"y", data.trainY));
  EXPECT_GE(heldOutAccuracy(model, data), 0.88);
  // One tree alone splits on more columns than the four drawn at a split.
  const DataFrame rules = model.toDataFrameVector(0)[0];
  std::set<WString> columns;
  const std::wregex column(L"x[0-9]+");
  for (std::size_t row = 0; row < rules.getNumRows(); ++row) {
    const std::wstring rule = rules(row, std::size_t{1}).toString();
    for (std::wsregex_iterator at(rule.begin(), rule.end(), column), end; at != end; ++at)
      columns.insert(at->str());
  }
  EXPECT_GT(columns.size(), 4u);
}

// scikit-learn's HistGradientBoostingClassifier with the booster's rounds,
// depth and step (leaves of any size, L2 weight 1) reaches 0.932 held out
// (this booster 0.936).
TEST(FitsTest, BoostedTreesMatchScikitLearnsHistogramBoostingAccuracy) {
  const FiveOfTwenty data = fiveOfTwenty();
  Classification::Boosting::Estimator booster;
  booster.fromKelvoString(L"{\"numWeakLearners\": 100, \"maxNumLevels\": 6}");
  const BoostedModel model = booster.fit(data.trainX, DataFrameColumn(L"y", data.trainY));
  EXPECT_GE(heldOutAccuracy(model, data), 0.91);
}

}  // namespace
