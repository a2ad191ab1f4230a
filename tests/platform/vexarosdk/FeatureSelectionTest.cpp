#include "platform/vexarosdk/FeatureSelection.h"
#include "platform/vexarosdk/FeatureScores.h"

#include "VexaroTestFrames.h"

#include <cmath>

namespace {

using namespace Vexaro;

const std::vector<double> kX1{1, 3, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2};
const std::vector<double> kX2{0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0};
const std::vector<double> kX3{2.5, 3.1, 4.7, 1.2, 5.5, 0.3, 3.9, 2.2, 6.1, 4.4, 1.8, 5.0};

DataFrameColumn numericTarget() {
  return DataFrameColumn(L"y",
                         Vector({1.0, 2.5, 2.0, 4.1, 0.5, 3.3, 2.7, 1.4, 3.9, 4.6, 0.9, 2.2}));
}
DataFrameColumn classTarget() {
  return DataFrameColumn(
      L"c", StringVector({L"p", L"q", L"p", L"q", L"q", L"p", L"q", L"p", L"p", L"q", L"q", L"p"}));
}

struct MetricCase {
  const wchar_t* metric;
  // "c" the two-class target, "y" the numeric one (not categorical).
  const char* target;
  std::vector<double> statistics;
  std::vector<double> pValues;  // NAN: none
};

// The statistic and p-value of every metric for each feature, taken by its
// values, against its peer (reference/univariate-metrics-reference.py).
TEST(FeatureSelectionTest, EveryMetricScoresAsItsPeerDoes) {
  const MetricCase cases[] = {
#include "reference/univariate-metrics-reference.txt"
  };
  for (const MetricCase& c : cases) {
    SCOPED_TRACE(toUtf8(c.metric) + " against " + c.target);
    const bool numeric = c.target == std::string("y");
    const DataFrame X = c.statistics.size() == 1
                            ? vexaro_test::numbers({{L"x2", kX2}})
                            : vexaro_test::numbers({{L"x1", kX1}, {L"x2", kX2}, {L"x3", kX3}});
    FeatureSelection::Estimator estimator;
    estimator.fromKelvoString(L"parameters: {\"metric\": \"" + WString(c.metric) +
                              L"\", \"binningTypeFeatures\": \"none\", \"categoricalTarget\": " +
                              (numeric ? L"false" : L"true") + L"}");
    const DataFrame statistics =
        estimator.fit(X, numeric ? numericTarget() : classTarget()).getStatistics();
    for (std::size_t feature = 0; feature < c.statistics.size(); ++feature) {
      SCOPED_TRACE(feature);
      EXPECT_NEAR(statistics(feature, 1).toDouble(), c.statistics[feature],
                  1e-9 * std::max(1.0, std::fabs(c.statistics[feature])));
      if (std::isnan(c.pValues[feature])) {
        EXPECT_TRUE(statistics(Util::all, std::size_t{2}).isEmptyAt(feature));
      } else {
        EXPECT_NEAR(statistics(feature, 2).toDouble(), c.pValues[feature], 1e-9);
      }
    }
  }
}

struct KendallCase {
  std::vector<double> values, target;
  double tau, pValue;
};

// Kendall's tau-b and its p-value as scipy's kendalltau gives them: exact
// for untied rows up to 33 (and beyond when at most one pair disagrees),
// the tie-corrected normal approximation otherwise
// (reference/kendall-reference.py).
TEST(FeatureSelectionTest, KendallTakesTheExactPValueOfSmallUntiedSamples) {
  const KendallCase cases[] = {
#include "reference/kendall-reference.txt"
  };
  for (const KendallCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.target));
    const FeatureSelection::Score score = FeatureSelection::kendallScore(c.values, c.target);
    EXPECT_NEAR(score.statistic, c.tau, 1e-12);
    EXPECT_NEAR(score.pValue, c.pValue, 1e-10 * c.pValue);
  }
}

// The model's keys reach the estimator: the binning of the features and its
// number of bins change the table, numTopFeatures and usePvalueForSelection
// the selection; the library's own keys still read; what a metric cannot
// score is refused.
TEST(FeatureSelectionTest, ModelKeysConfigureTheSelection) {
  const DataFrame X = vexaro_test::numbers({{L"x1", kX1}, {L"x2", kX2}, {L"x3", kX3}});
  const auto chi2OfX3 = [&](const wchar_t* parameters) {
    FeatureSelection::Estimator estimator;
    estimator.fromKelvoString(parameters);
    return estimator.fit(X, classTarget()).getStatistics()(2, 1).toDouble();
  };
  // By value x3 has twelve groups (chi-square 12); in two equal intervals
  // (0.3 to 3.2, 3.2 to 6.1) the classes share them 3:3 and 3:3.
  EXPECT_DOUBLE_EQ(chi2OfX3(L"parameters: {\"binningTypeFeatures\": \"none\"}"), 12.0);
  EXPECT_DOUBLE_EQ(chi2OfX3(L"parameters: {\"binningTypeFeatures\": \"equal_interval\", "
                            L"\"numBinsFeatures\": 2}"),
                   0.0);
  EXPECT_DOUBLE_EQ(chi2OfX3(L"{\"featureBinningType\": 2}"), 12.0);

  FeatureSelection::Estimator estimator;
  estimator.fromKelvoString(
      L"parameters: {\"metric\": \"pearson\", \"categoricalTarget\": false, \"numTopFeatures\": "
      L"1}");
  EXPECT_EQ(estimator.fit(X, numericTarget()).getColNames(), StringVector({L"x1"}));
  estimator.fromKelvoString(
      L"parameters: {\"metric\": \"chi2\", \"binningTypeFeatures\": \"none\", "
      L"\"numTopFeatures\": 1, \"usePvalueForSelection\": true}");
  // x3 has the largest statistic, x1 the smallest p-value.
  EXPECT_EQ(estimator.fit(X, classTarget()).getColNames(), StringVector({L"x1"}));

  for (const wchar_t* refused :
       {L"parameters: {\"metric\": \"gini\", \"usePvalueForSelection\": true}",
        L"parameters: {\"metric\": \"kendall\", \"binningTypeFeatures\": \"equal\"}"}) {
    SCOPED_TRACE(toUtf8(refused));
    EXPECT_THROW(FeatureSelection::Estimator().fromKelvoString(refused), Exception);
  }
  FeatureSelection::Estimator fisher;
  fisher.fromKelvoString(
      L"parameters: {\"metric\": \"fisher\", \"binningTypeFeatures\": \"none\"}");
  EXPECT_THROW(fisher.fit(X, classTarget()), Exception);  // x1 has three groups
  FeatureSelection::Estimator welch;
  welch.fromKelvoString(L"parameters: {\"metric\": \"welch\"}");
  EXPECT_THROW(welch.fit(X, numericTarget()), Exception);  // twelve classes
}

}  // namespace
