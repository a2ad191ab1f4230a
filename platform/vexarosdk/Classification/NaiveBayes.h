#pragma once
// Naive Bayes over categorical features: every column's values are
// categories (numbers by their text). A class's probability is its prior
// (by default its share of the training rows) times, per column, the share of its rows with the
// row's category; with Laplace smoothing ("laplaceSmoothing", on) each count
// gains "smoothingAlpha" (1) and each class total alpha times the column's
// number of categories. A category never seen in training throws.

#include "platform/vexarosdk/Classification/ClassifierModel.h"
#include "platform/vexarosdk/PriorProbabilities.h"
#include "platform/vexarosdk/WeightedFitting.h"

#include <vector>

namespace Vexaro::Classification::NaiveBayes {

// Per column: its categories in order of first appearance and the count of
// each category within each class (counts[class][category]).
struct CategoryCounts {
  StringVector categories;
  std::vector<std::vector<double>> counts;
};

class Model : public ClassifierModel {
 public:
  VEXARO_CLASSIFIER_AS(Model)
  // Throws when the parts do not match (column and class counts).
  Model(ClassifierFacts facts, std::vector<double> classCounts, std::vector<CategoryCounts> columns,
        double alpha);

  // The class frequencies, then each column's conditional probabilities.
  DataFrameVector toDataFrameVector() const override;
  // "class" and "count" of the training rows.
  DataFrame getClassFrequency() const;
  // Per column (a frame named by it): "category" and one column per class
  // holding the training counts.
  DataFrameVector getDataFrequency() const;
  // The frame of one column; an unknown column throws.
  DataFrame getDataFrequency(const WString& colName) const;
  // As getDataFrequency, holding the smoothed probability of each category
  // within each class.
  DataFrameVector getPriorConditionalProbability() const;
  DataFrame getPriorConditionalProbability(const WString& colName) const;
  // Per row, one column per class: log(prior) + the sum of the log
  // conditional probabilities of the row's categories.
  DataFrame getLogDensity(const DataFrame& features) const;

 private:
  WString modelJSON() const override;
  // A NaiveBayesModel whose counts give this model's priors and smoothed
  // probabilities.
  WString modelPMML() const override;
  // The (smoothed) probability of a column's category within class c.
  double conditionalProbability(std::size_t col, std::size_t category, std::size_t c) const;
  // "smoothingAlpha": what the model was fitted with (not read back).
  void writeSettings(web::json::value& document) const override;
  std::vector<std::vector<double>> classProbabilities(const DataFrame& features) const override;
  // Per row, the log density of each class.
  std::vector<std::vector<double>> logDensities(const DataFrame& features) const;
  std::size_t columnIndex(const WString& colName) const;
  // The frame of one column: counts, or probabilities when smoothed.
  DataFrame columnTable(std::size_t col, bool probabilities) const;

  std::vector<double> classCounts_;
  std::vector<CategoryCounts> columns_;
  double alpha_;  // 0 without smoothing
};

class Estimator : public Supervised::Estimatable, public WeightedFitting {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  // The target is Y's first column.
  Model fit(const DataFrame& X, const DataFrame& Y) const;
  using Supervised::Estimatable::fit;
  // The counts (and the training shares of the classes) weigh each row by
  // its weight.
  Model fit(const DataFrame& X, const DataFrameColumn& y, const std::vector<double>& weights) const;
  std::shared_ptr<Supervised::Modelable> weightedFit(
      const DataFrame& X, const DataFrameColumn& y,
      const std::vector<double>& weights) const override;

  bool getLaplaceSmoothing() { return laplace_; }
  Estimator& setLaplaceSmoothing(bool laplace) {
    laplace_ = laplace;
    return *this;
  }
  double getSmoothingAlpha() { return alpha_; }
  // alpha must be positive.
  Estimator& setSmoothingAlpha(double alpha);
  VEXARO_PRIOR_PROBABILITIES_AS(Estimator)
  WString toKelvo() const override;
  // Settings: "laplaceSmoothing", "smoothingAlpha", "priorProbMethod" and
  // "priorProbs".
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;

  bool laplace_ = true;
  double alpha_ = 1.0;
  PriorProbabilities priors_;
};

}  // namespace Vexaro::Classification::NaiveBayes
