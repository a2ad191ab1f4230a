#pragma once
// Boosting. A tree base learner boosts on XGBoost (gbtree, as deep as the
// base tree's maxNumLevels, its splits sought over histogram bins), a
// logistic or linear one too (gblinear): classification by soft-max over
// the classes, or the logistic objective of two classes; regression by
// squared error. Any other base learner
// (discriminant analysis, nearest neighbours, naive Bayes, a network)
// boosts as BoostedEnsemble.h tells: SAMME for classification, residuals
// for regression. Settings: "numWeakLearners" (rounds, 100),
// "learningRate" (XGBoost's step size eta, SAMME's learning rate; 0.3),
// "maxNumLevels" (tree depth, 6), "booster" ("gbtree" or "gblinear"),
// "method" (XGBoost's classification objective), "seed" (fixed unless
// given), and the base learner as the member "weakLearner" (a decision
// tree, logistic or linear model choosing the XGBoost booster).

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/BoostedEnsemble.h"
#include "platform/vexarosdk/Supervised.h"
#include "platform/vexarosdk/WeakLearner.h"

#include <memory>
#include <string>

namespace Vexaro {

namespace Classification {
namespace DecisionTree {
class Estimator;
}
namespace DiscriminantAnalysis {
class Estimator;
}
namespace LogisticModel {
class Estimator;
}
namespace KNearestNeighbors {
class Estimator;
}
namespace NaiveBayes {
class Estimator;
}
namespace NeuralNetwork {
class Estimator;
}
}  // namespace Classification
namespace Regression {
namespace DecisionTree {
class Estimator;
}
namespace KNearestNeighbors {
class Estimator;
}
namespace LinearModel {
class Estimator;
}
namespace NeuralNetwork {
class Estimator;
}
}  // namespace Regression

class BoostedModel : public Supervised::Modelable, public DataFrameVectorExportable {
 public:
  VEXARO_MODEL_NAMED_AS(BoostedModel)
  // classes empty for a regressor; binary: the engine answers one
  // probability (of the second class) per row.
  // The engine text: XGBoost's JSON model, or a boosted ensemble's text.
  BoostedModel(StringVector colNames, StringVector classes, std::string engineText, int rounds,
               bool binary, WString targetName = L"");
  BoostedModel(StringVector colNames, BoostedEnsemble ensemble, WString targetName);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return !classes_.empty(); }
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  DataFrame posteriorProbability(const DataFrame& features) const {
    return posteriorProbabilities(features);
  }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}
  WString toString() const override { return FittedModel::toString(); }
  // One frame per booster the engine keeps: a tree's nodes ("node",
  // "feature", "threshold", "yes", "no", "leaf", "cover"; NaN where a
  // node has none), or the linear booster's "feature" and "weight" rows
  // (one weight column per class); of an ensemble, each learner's
  // coefficient table.
  DataFrameVector toDataFrameVector() const override;
  // The trees (or the learner) of one boosting round; a linear booster, or
  // a round outside the fit, throws.
  DataFrameVector toDataFrameVector(int round) const;
  int getNumWeakLearners() const { return rounds_; }
  // The engine text holds a booster or an ensemble.
  void validate() const;

  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  const WString& getTargetColName() const { return targetName_; }
  const WString& getSuccessClass() const { return successClass_; }
  double getSuccessProbability() const { return successProbability_; }
  // A class the model does not know throws.
  BoostedModel& setSuccessClass(const WString& className);
  // A probability outside (0, 1) throws.
  BoostedModel& setSuccessProbability(double probability);

 private:
  WString modelJSON() const override;
  // A MiningModel: an ensemble's learners as segments (a weighted majority
  // vote, or the start plus the steps' weighted sum); XGBoost's trees as
  // segments summing to each class's margin (or to the prediction), then
  // the logistic or soft-max link; a linear booster as a regression model.
  WString modelPMML() const override;
  WString xgboostPmml() const;
  // Per row: the class probabilities of a classifier, or the one number.
  std::vector<std::vector<double>> rawPredictions(const DataFrame& features) const;
  // The engine's JSON dump of each booster.
  std::vector<std::string> dumps() const;
  DataFrame boosterFrame(const std::string& dump) const;

  StringVector colNames_;
  StringVector indexColNames_;
  StringVector classes_;  // empty for a regressor
  std::string engineText_;
  std::shared_ptr<const BoostedEnsemble> ensemble_;  // none on XGBoost
  int rounds_;
  bool binary_;
  WString targetName_;
  WString successClass_;
  double successProbability_ = 0.5;
};

class BoostingEstimator : public Supervised::Estimatable {
 public:
  BoostedModel fit(const DataFrame& X, const DataFrameColumn& y) const;
  BoostedModel fit(const DataFrame& X, const DataFrame& Y) const;
  using Supervised::Estimatable::fit;
  int getNumWeakLearners() const { return rounds_; }
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 protected:
  explicit BoostingEstimator(bool classifier);
  // At least one round.
  void setRounds(int rounds);
  // In (0, 1].
  void setStep(double step);
  void setSeed(int seed) { seed_ = seed; }
  int seed() const { return seed_; }
  double step() const { return learningRate_; }
  // A tree base as deep as the tree; a linear base; any other learner.
  void setTreeBase(int maxDepth);
  void setLinearBase();
  void setEnsembleBase(const WString& algorithm, const Supervised::Estimatable& learner);
  // 0: soft-max over the classes; 1: the logistic objective (two classes).
  void setObjective(int method);
  int objective() const { return method_; }

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;
  BoostedModel xgboostFit(const DataFrame& X, const DataFrameColumn& y) const;

  bool classifier_;
  bool ensemble_ = false;  // the weak learner boosts outside XGBoost
  WeakLearner learner_;
  int rounds_ = 100;
  double learningRate_ = 0.3;
  int maxDepth_ = 6;
  WString booster_ = L"gbtree";
  int method_ = 0;
  int seed_ = 12345;
};

namespace Classification::Boosting {
using Model = BoostedModel;
enum class MethodType { SoftProbability = 0, Logistic = 1 };
class Estimator : public BoostingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BoostingEstimator(true) {}
  MethodType getMethod() const { return static_cast<MethodType>(objective()); }
  // A value outside the enumeration throws.
  Estimator& setMethod(MethodType method) {
    setObjective(static_cast<int>(method));
    return *this;
  }
  Estimator& setNumWeakLearners(int rounds) {
    setRounds(rounds);
    return *this;
  }
  int getResamplingSeed() const { return seed(); }
  Estimator& setResamplingSeed(int seed) {
    setSeed(seed);
    return *this;
  }
  Estimator& setBaseEstimator(const DecisionTree::Estimator& learner);
  Estimator& setBaseEstimator(const DiscriminantAnalysis::Estimator& learner);
  Estimator& setBaseEstimator(const LogisticModel::Estimator& learner);
  Estimator& setBaseEstimator(const KNearestNeighbors::Estimator& learner);
  Estimator& setBaseEstimator(const NaiveBayes::Estimator& learner);
  Estimator& setBaseEstimator(const NeuralNetwork::Estimator& learner);
};
}  // namespace Classification::Boosting

namespace Regression::Boosting {
using Model = BoostedModel;
class Estimator : public BoostingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : BoostingEstimator(false) {}
  Estimator& setNumWeakLearners(int rounds) {
    setRounds(rounds);
    return *this;
  }
  double getStepSize() const { return step(); }
  Estimator& setStepSize(double step) {
    setStep(step);
    return *this;
  }
  Estimator& setBaseEstimator(const DecisionTree::Estimator& learner);
  Estimator& setBaseEstimator(const KNearestNeighbors::Estimator& learner);
  Estimator& setBaseEstimator(const LinearModel::Estimator& learner);
  Estimator& setBaseEstimator(const NeuralNetwork::Estimator& learner);
};
}  // namespace Regression::Boosting

}  // namespace Vexaro
