#pragma once
// Bagging: "numWeakLearners" (10) copies of a weak learner, each fitted on
// a bootstrap sample of the training rows (seeded, "seed" fixed unless
// given). A classifier predicts the class most of the learners predict
// (on equal votes the class seen first in training), a regressor the mean
// of their predictions. The weak learner is the decision tree unless the
// settings hold a weak-learner member {"wlAlgorithm": WORD, "parameters":
// {...}}; its parameters configure every copy.

#include "platform/vexarosdk/Supervised.h"

#include <memory>
#include <vector>

namespace Vexaro {

class BaggedModel : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(BaggedModel)
  // classes: the training classes of a classifier, empty for a regressor;
  // every learner must be of that kind.
  BaggedModel(StringVector colNames, StringVector classes,
              std::vector<std::shared_ptr<Supervised::Modelable>> learners);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return !classes_.empty(); }
  // The share of the learners' votes for each class.
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  int getNumWeakLearners() const { return static_cast<int>(learners_.size()); }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  // votes[row][class] over the learners.
  std::vector<std::vector<double>> votes(const DataFrame& features) const;

  StringVector colNames_;
  StringVector classes_;
  std::vector<std::shared_ptr<Supervised::Modelable>> learners_;
};

class BaggingEstimator : public Supervised::Estimatable {
 public:
  BaggedModel fit(const DataFrame& X, const DataFrameColumn& y) const;
  using Supervised::Estimatable::fit;
  int getNumWeakLearners() const { return numLearners_; }
  const WString& getWeakLearnerAlgorithm() const { return learnerAlgorithm_; }
  WString toKelvo() const override;
  // A weak learner this library cannot fit, or bad parameters for it, throw.
  void fromKelvoString(const WString& text) override;

 protected:
  explicit BaggingEstimator(bool classifier);

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;

  bool classifier_;
  int numLearners_ = 10;
  int seed_ = 12345;
  WString learnerAlgorithm_;
  WString learnerParameters_ = L"{}";
};

namespace Classification::Bagging {
using Model = BaggedModel;
class Estimator : public BaggingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BaggingEstimator(true) {}
};
}  // namespace Classification::Bagging

namespace Regression::Bagging {
using Model = BaggedModel;
class Estimator : public BaggingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BaggingEstimator(false) {}
};
}  // namespace Regression::Bagging

}  // namespace Vexaro
