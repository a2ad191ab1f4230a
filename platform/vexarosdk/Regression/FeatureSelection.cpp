/*
 * Scores column subsets for a least squares feature selection. The estimator hands its base class
 * a scorer, which refits a linear model for each subset it is asked about and returns the weighted
 * residual sum of squares; fit wraps the outcome of the search in a Model labelled with that
 * criterion.
 */
#include "platform/vexarosdk/Regression/FeatureSelection.h"

#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/Regression/LinearModel.h"

#include <cmath>
#include <limits>

namespace Vexaro::Regression::FeatureSelection {
namespace {

// Keeps references to X and y, so both must outlive the scorer. The linear estimator is set up
// once with the weights and the intercept choice, then reused for every subset.
class LeastSquaresScorer : public SubsetScorer {
 public:
  LeastSquaresScorer(const DataFrame& X, const DataFrameColumn& y, std::vector<double> weights,
                     bool fitIntercept)
      : X_(X),
        y_(y),
        target_(numericValues(y, "target")),
        weights_(std::move(weights)),
        fitIntercept_(fitIntercept) {
    fit_.setFitIntercept(fitIntercept);
    fit_.setWeights(Vector(weights_));
  }

  double criterion(const std::vector<std::size_t>& columns) const override {
    std::vector<double> fitted(target_.size(), 0.0);
    // No linear model is fitted without columns. With an intercept the best constant is the
    // weighted mean: targets 1 and 4 with weights 1 and 2 give 9 / 3 = 3 and a criterion of 4 + 2
    // = 6. Without one the fitted values stay zero.
    if (columns.empty()) {
      if (fitIntercept_) {
        double sum = 0.0, total = 0.0;
        for (std::size_t row = 0; row < target_.size(); ++row) {
          sum += weights_[row] * target_[row];
          total += weights_[row];
        }
        fitted.assign(target_.size(), sum / total);
      }
    } else {
      const DataFrame subset = subsetColumns(X_, columns);
      fitted = numericValues(fit_.fit(subset, y_).predict(subset)(Util::all, std::size_t{0}),
                             "predictions");
    }
    double rss = 0.0;
    for (std::size_t row = 0; row < target_.size(); ++row) {
      rss += weights_[row] * (target_[row] - fitted[row]) * (target_[row] - fitted[row]);
    }
    return rss;
  }

  // Divides the drop in the criterion by the larger model's residual variance. With 13 rows, 2
  // columns and an intercept, freedom is 10; criteria of 30 and 20 then give 10 / (20 / 10) = 5.
  double stepStatistic(double smaller, double larger, std::size_t largerSize) const override {
    const double freedom =
        static_cast<double>(target_.size() - largerSize) - (fitIntercept_ ? 1.0 : 0.0);
    // This test comes first: a model with no freedom left fits exactly whatever its columns are
    // worth, so it scores 0 and not the infinity of a true perfect fit.
    if (freedom <= 0.0) return 0.0;
    if (larger <= 0.0) return std::numeric_limits<double>::infinity();
    return (smaller - larger) / (larger / freedom);
  }

 private:
  const DataFrame& X_;
  const DataFrameColumn& y_;
  std::vector<double> target_;
  std::vector<double> weights_;
  bool fitIntercept_;
  LinearModel::Estimator fit_;
};

}  // namespace

std::unique_ptr<SubsetScorer> Estimator::scorer(const DataFrame& X, const DataFrameColumn& y,
                                                std::vector<double> weights) const {
  return std::make_unique<LeastSquaresScorer>(X, y, std::move(weights), search_.fitIntercept);
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  Model model(X.getColNames(), Kelvo::ModelAlgorithm::FS_LINEAR, L"RSS", search(X, y));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

std::shared_ptr<Transformable> Estimator::selectionModel(const DataFrame& X,
                                                         const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

}  // namespace Vexaro::Regression::FeatureSelection
