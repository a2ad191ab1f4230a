#pragma once
// Multi-layer perceptrons on OpenCV's ml
// module, for classification and for regression. A fitted model keeps the
// engine's own serialised form, so it copies and exports as text.
//
// Settings: "numHiddenLayers" (layers of
// ten neurons, 1), "hiddenLayerActivation" ("tanh", "relu" or "linear"),
// "numEpochs" (1000), "seed" (fixed unless given).

#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/PrunedTree.h"
#include "platform/vexarosdk/Supervised.h"

#include <string>

namespace Vexaro {

enum class OpenCvLearner { NeuralNetwork };

class OpenCvModel : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(OpenCvModel)
  OpenCvModel(OpenCvLearner learner, StringVector colNames, StringVector classes, std::string engineText);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return !classes_.empty(); }
  // For a classifier: 1 for the predicted class, 0 for the others.
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  // The engine's raw outputs: a class index or a number per row.
  std::vector<double> rawPredictions(const DataFrame& features) const;

  OpenCvLearner learner_;
  StringVector colNames_;
  StringVector classes_;  // empty for a regressor
  std::string engineText_;
};

class OpenCvEstimator : public Supervised::Estimatable {
 public:
  OpenCvModel fit(const DataFrame& X, const DataFrameColumn& y) const;
  using Supervised::Estimatable::fit;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 protected:
  OpenCvEstimator(OpenCvLearner learner, bool classifier) : learner_(learner), classifier_(classifier) {}

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X, const DataFrameColumn& y) const override;

  OpenCvLearner learner_;
  bool classifier_;
  int hiddenLayers_ = 1;
  WString activation_ = L"tanh";
  int epochs_ = 1000;
  int seed_ = 12345;
};

// The splits of a single tree grown on the rows (Gini splits of class
// indices when classifier, else variance splits of the numbers), at most
// maxDepth deep and splitting nodes of at least minSplit rows; node 0 is
// the root, the statistics are left empty.
std::vector<TreeNode> grownTreeSplits(const NumericRows& rows, const std::vector<double>& targets,
                                      const std::vector<double>& weights, bool classifier, int maxDepth,
                                      int minSplit);

#define VEXARO_OPENCV_ESTIMATOR(Space, Learner, Classifier)              \
  namespace Space {                                                      \
  using Model = OpenCvModel;                                             \
  class Estimator : public OpenCvEstimator {                             \
   public:                                                               \
    VEXARO_ESTIMATOR_AS(Estimator)                                       \
    Estimator() : OpenCvEstimator(OpenCvLearner::Learner, Classifier) {} \
  };                                                                     \
  }

VEXARO_OPENCV_ESTIMATOR(Classification::NeuralNetwork, NeuralNetwork, true)
VEXARO_OPENCV_ESTIMATOR(Regression::NeuralNetwork, NeuralNetwork, false)

#undef VEXARO_OPENCV_ESTIMATOR

}  // namespace Vexaro
