#pragma once
// Selection of the predictors of a numeric target by least squares: the
// criterion is the (weighted) residual sum of squares of the linear model,
// the step statistic the partial F of the column that enters or leaves.

#include "platform/vexarosdk/SubsetSelection.h"

namespace Vexaro::Regression::FeatureSelection {

class Model : public SubsetSelectionModel {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  using SubsetSelectionModel::SubsetSelectionModel;
  Model& setNumTopFeatures(int size) {
    assignNumTopFeatures(size);
    return *this;
  }
};

class Estimator : public SubsetSelectionEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  VEXARO_SUBSET_SELECTION_SETTERS_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  // The target is Y's first column.
  Model fit(const DataFrame& X, const DataFrame& Y) const;

 private:
  std::unique_ptr<SubsetScorer> scorer(const DataFrame& X, const DataFrameColumn& y,
                                       std::vector<double> weights) const override;
  std::shared_ptr<Transformable> selectionModel(const DataFrame& X,
                                                const DataFrameColumn& y) const override;
};

}  // namespace Vexaro::Regression::FeatureSelection
