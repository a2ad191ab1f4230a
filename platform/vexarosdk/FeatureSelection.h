#pragma once
// Univariate feature selection: each feature is scored against the target
// column by a metric, and the model keeps the "numTopFeatures" best (all
// when 0): by the statistic (the correlations and Welch's t by its size),
// or by the p-value when "usePValueForSelection". For the table metrics,
// numeric features and a numeric target that is not categorical are binned
// first ("numFeatureBins", "numTargetBins", 5, by equal intervals or equal
// counts, or not at all: each value its own group); text features and the
// features named categorical are taken by their values (FeatureScores.h):
// - chi-square, mutual information, Cramér's V, gain ratio, Gini gain and
//   Fisher's exact test (two groups by two classes) of the feature-by-target
//   table;
// - F: the one-way analysis of variance of a numeric feature's values
//   grouped by the target's classes, or for a numeric target that is not
//   categorical the F test of its regression on the feature;
// - Pearson's, Spearman's and Kendall's correlations of a numeric feature's
//   values with a numeric target's;
// - Welch's t of a numeric feature's values between a two-class target's
//   classes (the first class seen minus the second).

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/vexarosdk/FeatureScores.h"
#include "platform/vexarosdk/FitSettings.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::FeatureSelection {

enum BinningType : int { EqualIntervalBinning = 0, EqualCountBinning = 1, NoBinning = 2 };
enum MetricType : int {
  ChiSquareMetric = 0,
  FStatisticMetric = 1,
  MutualInformationMetric = 2,
  KendallMetric = 3,
  SpearmanMetric = 4,
  PearsonMetric = 5,
  WelchMetric = 6,
  FisherMetric = 7,
  CramersVMetric = 8,
  GainRatioMetric = 9,
  GiniMetric = 10
};

// The metrics that score from the feature's values, not from a count table.
inline bool byValues(MetricType metric) {
  return metric == FStatisticMetric || metric == KendallMetric || metric == SpearmanMetric ||
         metric == PearsonMetric || metric == WelchMetric;
}

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // statistics and pValues (NaN where none) per feature of colNames.
  Model(StringVector colNames, MetricType metric, std::vector<double> statistics,
        std::vector<double> pValues, CategoricalFeatures categorical);
  DataFrame getCategoricalFeaturesInfo() const { return categorical_.info(); }
  const StringVector& getCategoricalFeaturesNames() const { return categorical_.getNames(); }
  const IntVector& getCategoricalFeaturesOffsets() const { return categorical_.getOffsets(); }

  // The selected features' columns of data.
  DataFrame transform(const DataFrame& data) const override;
  // The selected features.
  StringVector getColNames() const;
  StringVector getIndexColNames() const { return {}; }
  // "feature", "statistic", "pValue", "rank" for every feature.
  DataFrame getStatistics() const;
  // The rows of getStatistics of the selected features, best first.
  DataFrame getTopFeaturesInfo() const;
  const WString& getMetricFullName() const { return metricFullName_; }
  int getNumTopFeatures() const { return numTopFeatures_; }
  // Below 0 or above the number of features throws.
  Model& setNumTopFeatures(int count);
  bool getUsePValueForSelection() const { return usePValue_; }
  // Throws for a metric without p-values.
  Model& setUsePValueForSelection(bool usePValue);
  // The statistics and the selected features.
  DataFrameVector toDataFrameVector() const;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  WString modelJSON() const override;
  // Feature positions, best first.
  std::vector<std::size_t> ranking() const;
  double strength(std::size_t feature) const;
  std::vector<std::size_t> selected() const;
  DataFrame statisticsRows(const std::vector<std::size_t>& features) const;

  StringVector colNames_;
  MetricType metric_;
  WString metricFullName_;
  std::vector<double> statistics_;
  std::vector<double> pValues_;
  CategoricalFeatures categorical_;
  int numTopFeatures_ = 0;
  bool usePValue_ = false;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& target) const;
  using Unsupervised::Estimatable::fit;
  bool isValid(const DataFrame& X, const DataFrameColumn& target) const;
  DataFrame getCategoricalFeaturesInfo() const { return categorical_.info(); }
  const StringVector& getCategoricalFeaturesNames() const { return categorical_.getNames(); }
  const IntVector& getCategoricalFeaturesOffsets() const { return categorical_.getOffsets(); }
  Estimator& setCategoricalFeaturesNames(const StringVector& names) {
    categorical_.setNames(names);
    return *this;
  }
  // A negative position throws.
  Estimator& setCategoricalFeaturesOffsets(const IntVector& offsets) {
    categorical_.setOffsets(offsets);
    return *this;
  }
  bool getCategoricalTarget() const { return categoricalTarget_; }
  Estimator& setCategoricalTarget(bool categorical) {
    categoricalTarget_ = categorical;
    return *this;
  }
  BinningType getFeatureBinnningType() const { return featureBinning_; }
  // Values outside the enumerations and bins below 2 throw.
  Estimator& setFeatureBinnningType(BinningType type);
  BinningType getTargetBinnningType() const { return targetBinning_; }
  Estimator& setTargetBinnningType(BinningType type);
  MetricType getMetric() const { return metric_; }
  Estimator& setMetric(MetricType metric);
  int getNumFeatureBins() const { return numFeatureBins_; }
  Estimator& setNumFeatureBins(int bins);
  int getNumTargetBins() const { return numTargetBins_; }
  Estimator& setNumTargetBins(int bins);
  int getNumTopFeatures() const { return numTopFeatures_; }
  bool getUsePValueForSelection() const { return usePValue_; }
  // The metric's name ("Chi-square", "F statistic", "Mutual information",
  // "Kendall's tau" ...); another value throws.
  static WString getMetricName(MetricType metric);
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  // Throws: a feature selection needs a target column.
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X,
                                              const DataFrameColumn& column) const override;
  Score tableScore(const CountTable& cells) const;
  Score valueScore(const DataFrameColumn& feature, bool byValue,
                   const DataFrameColumn& target) const;

  CategoricalFeatures categorical_;
  bool categoricalTarget_ = true;
  BinningType featureBinning_ = EqualIntervalBinning;
  BinningType targetBinning_ = EqualIntervalBinning;
  MetricType metric_ = ChiSquareMetric;
  int numFeatureBins_ = 5;
  int numTargetBins_ = 5;
  int numTopFeatures_ = 0;
  bool usePValue_ = false;
};

}  // namespace Vexaro::FeatureSelection
