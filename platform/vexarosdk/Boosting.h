#pragma once
// Gradient-boosted trees on XGBoost, for classification (soft-max over the
// classes) and regression (squared error). The fitted model keeps XGBoost's
// own JSON form. Settings: "numWeakLearners" (boosting rounds, 100),
// "learningRate" (0.3), "maxNumLevels" (tree depth, 6), "seed" (fixed
// unless given).

#include "platform/vexarosdk/Supervised.h"

#include <string>

namespace Vexaro {

class BoostedModel : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(BoostedModel)
  BoostedModel(StringVector colNames, StringVector classes, std::string engineText);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return !classes_.empty(); }
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  // Per row: the class probabilities of a classifier, or the one number.
  std::vector<std::vector<double>> rawPredictions(const DataFrame& features) const;

  StringVector colNames_;
  StringVector classes_;  // empty for a regressor
  std::string engineText_;
};

class BoostingEstimator : public Supervised::Estimatable {
 public:
  BoostedModel fit(const DataFrame& X, const DataFrameColumn& y) const;
  using Supervised::Estimatable::fit;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 protected:
  explicit BoostingEstimator(bool classifier) : classifier_(classifier) {}

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X, const DataFrameColumn& y) const override;

  bool classifier_;
  int rounds_ = 100;
  double learningRate_ = 0.3;
  int maxDepth_ = 6;
  int seed_ = 12345;
};

namespace Classification::Boosting {
using Model = BoostedModel;
class Estimator : public BoostingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BoostingEstimator(true) {}
};
}  // namespace Classification::Boosting

namespace Regression::Boosting {
using Model = BoostedModel;
class Estimator : public BoostingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BoostingEstimator(false) {}
};
}  // namespace Regression::Boosting

}  // namespace Vexaro
