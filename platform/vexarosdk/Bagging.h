#pragma once
// Bagging: "numWeakLearners" (10) copies of a weak learner, each fitted on
// a bootstrap sample of the training rows (seeded, "seed" fixed unless
// given). A classifier predicts the class most of the learners predict
// (on equal votes the class seen first in training), a regressor the mean
// of their predictions. The weak learner is the decision tree unless the
// settings hold a weak-learner member {"wlAlgorithm": WORD, "parameters":
// {...}}; its parameters configure every copy.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/Classification/ClassifierModel.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/Classification/NaiveBayes.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/OpenCvLearners.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "platform/vexarosdk/Supervised.h"
#include "platform/vexarosdk/WeakLearner.h"

#include <memory>
#include <vector>

namespace Vexaro {

class BaggedModel : public Supervised::Modelable, public DataFrameVectorExportable {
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
  WString toString() const override { return FittedModel::toString(); }
  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  // Every learner's coefficient table, in the learners' order.
  DataFrameVector toDataFrameVector() const override;
  // The coefficient table of one learner; an index outside the learners
  // throws.
  DataFrameVector toDataFrameVector(int learner) const;
  // A MiningModel named modelName whose segments are the learners' own
  // PMML models: a majority vote of a classifier's, the mean of a
  // regressor's. A learner without a PMML form throws Unsupported.
  WString ensemblePMML(const WString& modelName) const;

 private:
  WString modelJSON() const override;
  WString modelPMML() const override { return ensemblePMML(getModelName()); }
  // votes[row][class] over the learners.
  std::vector<std::vector<double>> votes(const DataFrame& features) const;

  StringVector colNames_;
  StringVector indexColNames_;
  StringVector classes_;
  std::vector<std::shared_ptr<Supervised::Modelable>> learners_;
};

class BaggingEstimator : public Supervised::Estimatable {
 public:
  BaggedModel fit(const DataFrame& X, const DataFrameColumn& y) const;
  // The target is Y's first column.
  BaggedModel fit(const DataFrame& X, const DataFrame& Y) const;
  using Supervised::Estimatable::fit;
  int getNumWeakLearners() const { return numLearners_; }
  int getBootstrapSeed() const { return seed_; }
  const WString& getWeakLearnerAlgorithm() const { return learner_.algorithm(); }
  WString toKelvo() const override;
  // A weak learner this library cannot fit, or bad parameters for it, throw.
  void fromKelvoString(const WString& text) override;

 protected:
  explicit BaggingEstimator(bool classifier);
  // At least one learner.
  void setLearnerCount(int count);
  void setSeed(int seed) { seed_ = seed; }
  // The weak learner becomes a copy of learner's settings: the estimator
  // keeps no reference to it.
  void setWeakLearner(const WString& algorithm, const Supervised::Estimatable& learner);

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;

  bool classifier_;
  int numLearners_ = 10;
  int seed_ = 12345;
  WeakLearner learner_;
};

// Inside a concrete bagging estimator: the learner count and seed setters
// answering the estimator.
#define VEXARO_BAGGING_SETTERS_AS(Self) \
  Self& setNumWeakLearners(int count) { \
    setLearnerCount(count);             \
    return *this;                       \
  }                                     \
  Self& setBootstrapSeed(int seed) {    \
    setSeed(seed);                      \
    return *this;                       \
  }

namespace Classification::Bagging {

// The bagged classifier: the ensemble's vote shares are its class
// probabilities; its priors are the classes' training shares.
class Model : public ClassifierModel {
 public:
  VEXARO_CLASSIFIER_AS(Model)
  Model(ClassifierFacts facts, BaggedModel ensemble);

  int getNumWeakLearners() const { return ensemble_.getNumWeakLearners(); }
  DataFrameVector toDataFrameVector() const override { return ensemble_.toDataFrameVector(); }
  DataFrameVector toDataFrameVector(int learner) const {
    return ensemble_.toDataFrameVector(learner);
  }

 private:
  WString modelJSON() const override;
  WString modelPMML() const override { return ensemble_.ensemblePMML(getModelName()); }
  std::vector<std::vector<double>> classProbabilities(const DataFrame& features) const override;

  BaggedModel ensemble_;
};

class Estimator : public BaggingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BaggingEstimator(true) {}
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  // The target is Y's first column.
  Model fit(const DataFrame& X, const DataFrame& Y) const;
  using Supervised::Estimatable::fit;
  VEXARO_BAGGING_SETTERS_AS(Estimator)
  Estimator& setBaseEstimator(const DecisionTree::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::DECISION_TREE, learner);
    return *this;
  }
  Estimator& setBaseEstimator(const DiscriminantAnalysis::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::DISCRIMINANT_ANALYSIS, learner);
    return *this;
  }
  Estimator& setBaseEstimator(const LogisticModel::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::LOGISTIC_REGRESSION, learner);
    return *this;
  }
  Estimator& setBaseEstimator(const KNearestNeighbors::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::NEAREST_NEIGHBORS, learner);
    return *this;
  }
  Estimator& setBaseEstimator(const NaiveBayes::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::NAIVE_BAYES, learner);
    return *this;
  }
  Estimator& setBaseEstimator(const NeuralNetwork::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::NEURAL_NETWORK, learner);
    return *this;
  }
};

}  // namespace Classification::Bagging

namespace Regression::Bagging {
using Model = BaggedModel;
class Estimator : public BaggingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BaggingEstimator(false) {}
  VEXARO_BAGGING_SETTERS_AS(Estimator)
  Estimator& setBaseEstimator(const DecisionTree::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::DECISION_TREE, learner);
    return *this;
  }
  Estimator& setBaseEstimator(const KNearestNeighbors::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::NEAREST_NEIGHBORS, learner);
    return *this;
  }
  Estimator& setBaseEstimator(const LinearModel::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::LINEAR_REGRESSION, learner);
    return *this;
  }
  Estimator& setBaseEstimator(const NeuralNetwork::Estimator& learner) {
    setWeakLearner(Kelvo::ModelAlgorithm::NEURAL_NETWORK, learner);
    return *this;
  }
};
}  // namespace Regression::Bagging

}  // namespace Vexaro
