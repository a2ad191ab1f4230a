#pragma once
// A multi-layer perceptron kept as its trainer's text (NetworkTrainer.h),
// so that it copies and exports as text; and the tree splits that the
// decision trees grow on OpenCV's ml module.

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
  // The network's outputs per row: one per class, or the one number.
  std::vector<std::vector<double>> engineOutputs(const DataFrame& features) const;

 private:
  WString modelJSON() const override;
  // The engine's raw outputs: a class index or a number per row.
  std::vector<double> rawPredictions(const DataFrame& features) const;

  OpenCvLearner learner_;
  StringVector colNames_;
  StringVector classes_;  // empty for a regressor
  std::string engineText_;
};

// The splits of a single tree grown on the rows (Gini splits of class
// indices when classifier, else variance splits of the numbers), at most
// maxDepth deep and splitting nodes of at least minSplit rows; node 0 is
// the root, the statistics are left empty.
std::vector<TreeNode> grownTreeSplits(const NumericRows& rows, const std::vector<double>& targets,
                                      const std::vector<double>& weights, bool classifier, int maxDepth,
                                      int minSplit);

}  // namespace Vexaro
