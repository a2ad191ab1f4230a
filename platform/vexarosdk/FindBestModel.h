#pragma once
// The search for the best model: every learner of the settings' learners
// member is fitted on the training data and scored on the validation data
// (the training data when none is given), by the metric that
// "bestLearnerMetric" names: "accuracy" (the default), "specificity",
// "sensitivity", "precision" or "f1" of the success class for
// classification, "r2" (the default), "rmse", "mad", "sse" or "mse" for
// regression (a higher accuracy, specificity, sensitivity, precision, f1
// or r2 is better, a lower error); the fit answers the best learner's
// model (the first on equal scores). A learner is {"algorithm": WORD, "parameters":
// {...}} or just the algorithm word; without learners the search runs over
// decision tree, nearest neighbours and random trees (classification) or
// linear regression, decision tree and nearest neighbours (regression).
// Learners added one by one (addLearner, a copy of the learner's settings)
// replace that default list. The model keeps every fitted learner with its
// scores under each metric; the scoring metric chooses the best, which
// predicts and exports.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/Bagging.h"
#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/OpenCvLearners.h"
#include "platform/vexarosdk/RandomTrees.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "platform/vexarosdk/Supervised.h"

#include <utility>
#include <vector>

namespace Vexaro {

// The learners a search may hold.
enum class LearnerType {
  DecisionTree = 0,
  KNearestNeighbors = 1,
  LinearModel = 2,
  LogisticModel = 3,
  DiscriminantAnalysis = 4,
  NeuralNetwork = 5,
  Bagging = 6,
  Boosting = 7,
  RandomTrees = 8,
  NaiveBayes = 9
};
// Scores of a classification search (a lower misclassification rate is
// better, a higher other score; specificity, sensitivity, precision and f1
// are of the success class) and of a regression search (higher R2, lower
// others).
enum class ClassificationMetricType {
  Accuracy = 0,
  MisclassificationRate = 1,
  Specificity = 2,
  Sensitivity = 3,
  Precision = 4,
  F1 = 5
};
enum class RegressionMetricType { R2 = 0, RMSE = 1, MAD = 2, SSE = 3, MSE = 4 };

// A fitted learner of the search and its score under each metric of its
// kind, in the enumeration's order (the scores of the success class are
// of the search's success class, NaN when it had none).
struct ScoredLearner {
  LearnerType type;
  std::shared_ptr<Supervised::Modelable> model;
  std::vector<double> scores;
};

class BestModel : public Supervised::Modelable, public DataFrameVectorExportable {
 public:
  // At least one learner; the metric an index of the kind's enumeration.
  BestModel(StringVector colNames, WString targetName, bool classifier,
            std::vector<ScoredLearner> learners, WString successClass, double successProbability,
            int metric = 0);

  DataFrame predict(const DataFrame& features) const override;
  // The member learner of the type; a type the search did not fit throws.
  DataFrame predict(LearnerType type, const DataFrame& features) const;
  bool isClassifier() const override { return classifier_; }
  DataFrame posteriorProbabilities(const DataFrame& features) const override {
    return best().posteriorProbabilities(features);
  }
  DataFrame posteriorProbability(const DataFrame& features) const {
    return posteriorProbabilities(features);
  }
  DataFrame posteriorProbability(LearnerType type, const DataFrame& features) const;
  DataFrame coefficients() const override { return best().coefficients(); }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}
  WString toString() const override { return FittedModel::toString(); }
  // Every learner's coefficient table.
  DataFrameVector toDataFrameVector() const override;

  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  const WString& getTargetColName() const { return targetName_; }
  LearnerType getBestLearnerType() const { return learners_[best_].type; }
  int getNumModels() const { return static_cast<int>(learners_.size()); }
  // The display name of the best learner.
  WString getBestLearnerName() const;
  // Per learner: "learner: METRIC value" under the scoring metric.
  StringVector messages() const;
  // "learner" and a column per metric, scored on X and Y's first column.
  DataFrame modelPerformance(const DataFrame& X, const DataFrame& Y) const;
  // The display name of the best learner on X and Y's first column under
  // the scoring metric; with listAll, followed by one line per learner and
  // its score.
  WString findBestLearner(const DataFrame& X, const DataFrame& Y, bool listAll) const;
  // The model holds fitted learners.
  void validate() const;

 protected:
  // A classifier predicts the success class (when set) for a row whose
  // probability of it reaches the success probability.
  const WString& successClass() const { return successClass_; }
  double successProbability() const { return successProbability_; }
  void setSuccess(const WString& className) { successClass_ = className; }
  // A probability outside (0, 1) throws.
  void setSuccessShare(double probability);
  int metric() const { return metric_; }
  // A metric outside the kind's enumeration, or one of the success class
  // without one, throws; the best learner is chosen again under it.
  void setMetric(int metric);

 private:
  WString modelJSON() const override;
  WString modelPMML() const override;
  const Supervised::Modelable& best() const { return *learners_[best_].model; }
  const ScoredLearner& member(LearnerType type) const;
  // The learner of the best score under the metric, the first on ties.
  std::size_t bestUnder(const std::vector<std::vector<double>>& scores) const;

  StringVector colNames_;
  StringVector indexColNames_;
  WString targetName_;
  bool classifier_;
  std::vector<ScoredLearner> learners_;
  int metric_ = 0;
  std::size_t best_ = 0;
  WString successClass_;
  double successProbability_ = 0.5;
};

// The display name of a learner type; an unknown type throws.
WString learnerTypeName(LearnerType type);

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
  // Every learner fitted on X and y and scored on the validation frames
  // (X and y when validX has no rows).
  BestModel search(const DataFrame& X, const DataFrameColumn& y, const DataFrame& validX,
                   const DataFrame& validY) const;
  // The first learner added replaces the default list; the estimator keeps
  // a copy of the learner's settings, never the learner.
  void addLearnerCopy(const WString& algorithm, const Supervised::Estimatable& learner);
  // The success rule that a classifier's model starts with.
  const WString& successClass() const { return successClass_; }
  double successProbability() const { return successProbability_; }
  void setSuccess(const WString& className) { successClass_ = className; }
  // A probability outside (0, 1) throws.
  void setSuccessShare(double probability);

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;
  std::shared_ptr<Supervised::Modelable> validated_fit(const DataFrame& X, const DataFrameColumn& y,
                                                       const DataFrame& validX,
                                                       const DataFrame& validY) const override;

  bool classifier_;
  bool added_ = false;
  Learners learners_;
  int metric_ = 0;  // the learners' scoring metric
  WString successClass_;
  double successProbability_ = 0.5;
};

// The fit forms of a search whose model is Model.
template <typename Model>
class BestModelSearch : public BestModelEstimator {
 public:
  Model fit(const DataFrame& X, const DataFrameColumn& y) const {
    return Model(search(X, y, {}, {}));
  }
  Model fit(const DataFrame& X, const DataFrame& Y) const {
    return fit(X, Supervised::targetColumn(Y));
  }
  Model fit(const DataFrame& trainX, const DataFrame& validX, const DataFrameColumn& trainY,
            const DataFrameColumn& validY) const {
    DataFrame scoreY;
    if (!validX.empty()) scoreY.append(validY);
    return Model(search(trainX, trainY, validX, scoreY));
  }
  Model fit(const DataFrame& trainX, const DataFrame& validX, const DataFrame& trainY,
            const DataFrame& validY) const {
    return Model(search(trainX, Supervised::targetColumn(trainY), validX,
                        validX.empty() ? DataFrame() : validY));
  }
  using Supervised::Estimatable::fit;

 protected:
  using BestModelEstimator::BestModelEstimator;
};

namespace Classification::FindBestModel {
class Model : public BestModel {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  explicit Model(BestModel found) : BestModel(std::move(found)) {}
  ClassificationMetricType getScoringMetric() const {
    return static_cast<ClassificationMetricType>(metric());
  }
  Model& setScoringMetric(ClassificationMetricType type) {
    setMetric(static_cast<int>(type));
    return *this;
  }
  static WString getScoringMetricString(ClassificationMetricType type);
  const WString& getSuccessClass() const { return successClass(); }
  double getSuccessProbability() const { return successProbability(); }
  Model& setSuccessClass(const WString& className) {
    setSuccess(className);
    return *this;
  }
  Model& setSuccessProbability(double probability) {
    setSuccessShare(probability);
    return *this;
  }
};

class Estimator : public BestModelSearch<Model> {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BestModelSearch(true) {}
  Estimator& addLearner(const DecisionTree::Estimator& learner);
  Estimator& addLearner(const KNearestNeighbors::Estimator& learner);
  Estimator& addLearner(const LogisticModel::Estimator& learner);
  Estimator& addLearner(const DiscriminantAnalysis::Estimator& learner);
  Estimator& addLearner(const NeuralNetwork::Estimator& learner);
  Estimator& addLearner(const Bagging::Estimator& learner);
  Estimator& addLearner(const Boosting::Estimator& learner);
  Estimator& addLearner(const RandomTrees::Estimator& learner);
  const WString& getSuccessClass() const { return successClass(); }
  double getSuccessProbability() const { return successProbability(); }
  Estimator& setSuccessClass(const WString& className) {
    setSuccess(className);
    return *this;
  }
  Estimator& setSuccessProbability(double probability) {
    setSuccessShare(probability);
    return *this;
  }
};
}  // namespace Classification::FindBestModel

namespace Regression::FindBestModel {
class Model : public BestModel {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  explicit Model(BestModel found) : BestModel(std::move(found)) {}
  RegressionMetricType getScoringMetric() const {
    return static_cast<RegressionMetricType>(metric());
  }
  Model& setScoringMetric(RegressionMetricType type) {
    setMetric(static_cast<int>(type));
    return *this;
  }
  static WString getScoringMetricString(RegressionMetricType type);
};

class Estimator : public BestModelSearch<Model> {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BestModelSearch(false) {}
  Estimator& addLearner(const DecisionTree::Estimator& learner);
  Estimator& addLearner(const KNearestNeighbors::Estimator& learner);
  Estimator& addLearner(const LinearModel::Estimator& learner);
  Estimator& addLearner(const NeuralNetwork::Estimator& learner);
  Estimator& addLearner(const Bagging::Estimator& learner);
  Estimator& addLearner(const Boosting::Estimator& learner);
  Estimator& addLearner(const RandomTrees::Estimator& learner);
};
}  // namespace Regression::FindBestModel

}  // namespace Vexaro
