#pragma once
// The search for the best model: every learner of the settings' learners
// member is fitted on the training data and scored on the validation data
// (the training data when none is given), by accuracy for classification
// and by r2 for regression; the fit answers the best learner's model (the
// first on equal scores). A learner is {"algorithm": WORD, "parameters":
// {...}} or just the algorithm word; without learners the search runs over
// decision tree, nearest neighbours and random trees (classification) or
// linear regression, decision tree and nearest neighbours (regression).

#include "platform/vexarosdk/Supervised.h"

#include <utility>
#include <vector>

namespace Vexaro {

class BestModelEstimator : public Supervised::Estimatable {
 public:
  // Each learner's algorithm word and parameters text.
  using Learners = std::vector<std::pair<WString, WString>>;

  const Learners& getLearners() const { return learners_; }
  WString toKelvo() const override;
  // A learner this library cannot fit, or bad parameters for it, throw.
  void fromKelvoString(const WString& text) override;

 protected:
  explicit BestModelEstimator(bool classifier);

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;
  std::shared_ptr<Supervised::Modelable> validated_fit(const DataFrame& X, const DataFrameColumn& y,
                                                       const DataFrame& validX,
                                                       const DataFrame& validY) const override;

  bool classifier_;
  Learners learners_;
};

namespace Classification::FindBestModel {
class Estimator : public BestModelEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BestModelEstimator(true) {}
};
}  // namespace Classification::FindBestModel

namespace Regression::FindBestModel {
class Estimator : public BestModelEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BestModelEstimator(false) {}
};
}  // namespace Regression::FindBestModel

}  // namespace Vexaro
