#pragma once
// Naive Bayes over categorical features: every column's values are
// categories (numbers by their text). A class's probability is its share of
// the training rows times, per column, the share of its rows with the
// row's category; with Laplace smoothing ("laplaceSmoothing", on) each count
// gains "smoothingAlpha" (1) and each class total alpha times the column's
// number of categories. A category never seen in training throws.

#include "platform/vexarosdk/Supervised.h"

#include <vector>

namespace Vexaro::Classification::NaiveBayes {

// Per column: its categories in order of first appearance and the count of
// each category within each class (counts[class][category]).
struct CategoryCounts {
  StringVector categories;
  std::vector<std::vector<double>> counts;
};

class Model : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // Throws when the parts do not match (column and class counts).
  Model(StringVector colNames, StringVector classes, std::vector<double> classCounts,
        std::vector<CategoryCounts> columns, double alpha);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return true; }
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  // Per row, the posterior probability of each class.
  std::vector<std::vector<double>> posteriors(const DataFrame& features) const;

  StringVector colNames_;
  StringVector classes_;
  std::vector<double> classCounts_;
  std::vector<CategoryCounts> columns_;
  double alpha_;  // 0 without smoothing
};

class Estimator : public Supervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  using Supervised::Estimatable::fit;

  bool getLaplaceSmoothing() { return laplace_; }
  Estimator& setLaplaceSmoothing(bool laplace) {
    laplace_ = laplace;
    return *this;
  }
  double getSmoothingAlpha() { return alpha_; }
  // alpha must be positive.
  Estimator& setSmoothingAlpha(double alpha);
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X, const DataFrameColumn& y) const override;

  bool laplace_ = true;
  double alpha_ = 1.0;
};

}  // namespace Vexaro::Classification::NaiveBayes
