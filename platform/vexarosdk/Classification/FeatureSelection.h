#pragma once
// Selection of the predictors of a two-class target by logistic regression:
// the criterion is the (weighted) deviance of the logistic model, the step
// statistic the likelihood-ratio chi-square of the column that enters or
// leaves. "numIterations" bounds the stepwise search.

#include "platform/vexarosdk/SubsetSelection.h"

namespace Vexaro::Classification::FeatureSelection {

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
  int getNumIterations() const { return search_.numIterations; }
  Estimator& setNumIterations(int iterations) {
    search_.setNumIterations(iterations);
    return *this;
  }
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  // The target is Y's first column.
  Model fit(const DataFrame& X, const DataFrame& Y) const;

 private:
  std::unique_ptr<SubsetScorer> scorer(const DataFrame& X, const DataFrameColumn& y,
                                       std::vector<double> weights) const override;
  std::shared_ptr<Transformable> selectionModel(const DataFrame& X,
                                                const DataFrameColumn& y) const override;
};

}  // namespace Vexaro::Classification::FeatureSelection
