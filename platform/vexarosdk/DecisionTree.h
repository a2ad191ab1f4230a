#pragma once
// Decision trees for classification and regression: OpenCV's ml module
// grows the tree (Gini or variance splits), which is then pruned by cost
// complexity. The model keeps the whole pruning sequence and predicts with
// the selected tree: the grown tree (limited to "maxNumSplits" decision
// nodes and "maxNumNodes" nodes) until validation rows prune it or select
// chooses another. A classifier's leaf shares weigh the training classes by
// their priors; a regressor's leaf answers its weighted mean.
//
// Settings: "maxNumLevels" (10), "maxNumLevelsTreeDiagram" (5),
// "maxNumNodes" and "maxNumSplits" (0: no limit), "minNumRecordsInLeaves"
// (2), "prunedTreeType" and "prunedTreeNumDecisionNodes" (the tree that a
// fit with validation rows selects), "successClass", "successProbability"
// (0.5), "weights", the prior and categorical settings.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Vector.h"
#include "platform/vexarosdk/FitSettings.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/PriorProbabilities.h"
#include "platform/vexarosdk/PrunedTree.h"
#include "platform/vexarosdk/Supervised.h"

#include <type_traits>

namespace Vexaro {

// Which tree of the pruning sequence a model predicts with: the grown
// tree, the cost-complexity subtree of least validation error, the
// smallest cost-complexity subtree within one standard error of that least
// error, or the largest tree of the sequence (its weakest links pruned one
// at a time) with at most the set number of decision nodes.
enum class TreeType { FullGrown = 0, MinimumError = 1, BestPruned = 2, UserSpecified = 3 };

struct TreeSettings {
  int maxNumLevels = 10;
  int maxNumLevelsTreeDiagram = 5;
  int maxNumNodes = 0;
  int maxNumSplits = 0;
  int minNumRecordsInLeaves = 2;
  TreeType prunedTreeType = TreeType::MinimumError;
  int prunedTreeNumDecisionNodes = 1;
  WString successClass;
  double successProbability = 0.5;
};

// A tree of threshold splits as a JSON member of a model document, and
// read back ("nodes": field, threshold, left, right, score of each).
web::json::value treeDocument(const PmmlTree& tree);
PmmlTree treeOfDocument(const web::json::value& member, const WString& functionName,
                        StringVector colNames, StringVector classes);

class DecisionTreeModel : public Supervised::Modelable, public DataFrameVectorExportable {
 public:
  VEXARO_MODEL_NAMED_AS(DecisionTreeModel)
  // classes empty for a regressor; priors one per class.
  DecisionTreeModel(StringVector colNames, WString targetName, StringVector classes,
                    std::vector<double> priors, PrunedTree tree, TreeSettings settings);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return !classes_.empty(); }
  // The selected tree's leaf shares of each class.
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  DataFrame posteriorProbability(const DataFrame& features) const {
    return posteriorProbabilities(features);
  }
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}
  WString toString() const override { return FittedModel::toString(); }
  // The training log, the pruning log and the importance of the features.
  DataFrameVector toDataFrameVector() const override;
  // The tree holds a root and its statistics.
  void validate() const;

  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  const WString& getTargetColName() const { return targetName_; }
  const WString& getSuccessClass() const { return settings_.successClass; }
  double getSuccessProbability() const { return settings_.successProbability; }
  // A class the model does not know throws.
  DecisionTreeModel& setSuccessClass(const WString& className);
  // A probability outside (0, 1) throws.
  DecisionTreeModel& setSuccessProbability(double probability);
  // "class" and "prior".
  DataFrame priorProbability() const;

  const IntVector& getCategoricalFeaturesOffsets() const { return categoricalOffsets_; }
  const StringVector& getCategoricalFeaturesNames() const { return categoricalNames_; }
  DataFrame getCategoricalFeaturesInfo() const { return CategoricalFeatures().info(); }

  // "feature" and "importance": each column's share of the selected tree's
  // error reduction.
  DataFrame getFeaturesImportance() const;
  // Per tree of the sequence: "tree", "decisionNodes", "complexity",
  // "trainingError".
  DataFrame getTrainingLog() const;
  // The training log with "validationError" and "standardError" after a
  // prune; an empty frame before.
  DataFrame getPruningLog() const;
  // Per leaf of the tree (an index of the sequence): "leaf", "rule",
  // "prediction", "records" (weight).
  DataFrame treeRules(int tree) const;
  // The index in the pruning sequence of the tree the model predicts with.
  std::size_t selectedIndex() const { return selected_; }
  // The selected tree as indented text, down to maxNumLevelsTreeDiagram.
  WString treeToString() const { return treeToString(static_cast<int>(selected_)); }
  WString treeToString(int tree) const;
  // Scores every tree of the sequence on the validation rows and selects
  // the estimator's pruned tree type.
  void prune(const DataFrame& X, const DataFrameColumn& y);
  void prune(const DataFrame& X, const DataFrame& Y);
  // MinimumError and BestPruned need a prune first.
  void select(TreeType type);
  // An index of the pruning sequence.
  void select(int tree);

 private:
  WString modelJSON() const override;
  WString modelPMML() const override;
  // Per row, the selected tree's leaf.
  std::vector<std::size_t> leaves(const DataFrame& features) const;
  // A leaf's class shares under the priors.
  std::vector<double> classShares(std::size_t node) const;
  // The leaf's class index under the success rule, or its mean.
  double leafAnswer(std::size_t node) const;
  WString answerText(std::size_t node) const;
  std::size_t checkedTree(int tree) const;
  // The selected tree alone, its leaves scored.
  PmmlTree selectedTree() const;

  StringVector colNames_;
  StringVector indexColNames_;
  WString targetName_;
  StringVector classes_;
  std::vector<double> priors_;
  std::vector<double> trainingShares_;
  PrunedTree tree_;
  TreeSettings settings_;
  std::size_t selected_ = 0;
  std::size_t grown_ = 0;
  std::vector<double> validationErrors_;  // per tree, after a prune
  std::vector<double> validationSpreads_;
  IntVector categoricalOffsets_;
  StringVector categoricalNames_;
};

// The training data of one tree: numeric rows with their column names,
// per row the target (a class index of classes, or a number) and weight,
// and the classes' priors (a classifier only).
struct TreeData {
  NumericRows rows;
  StringVector colNames;
  WString targetName;
  std::vector<double> targets;
  std::vector<double> weights;
  StringVector classes;
  std::vector<double> priors;
};

// X and y as tree data: numeric rows, at least two classes of a
// classifier, one target per row.
TreeData treeData(const DataFrame& X, const DataFrameColumn& y, bool classifier,
                  const RowWeights& weights, const PriorProbabilities& priors);
// A tree grown on the data, with its pruning sequence.
DecisionTreeModel grownTreeModel(const TreeData& data, const TreeSettings& settings);

// The tree settings in range (levels and leaf records at least 1, limits
// and decision nodes at least 0, a known tree type, a success probability
// in (0, 1)); any other throws.
void checkTreeSettings(const TreeSettings& settings);
// The tree settings and the priors as members of Kelvo settings, and read
// back (checked; absent members keep their current values).
void writeTreeSettings(const TreeSettings& settings, web::json::value& document);
TreeSettings readTreeSettings(const KelvoSettings& text, const TreeSettings& current);
void writePriors(const PriorProbabilities& priors, web::json::value& document);
void readPriors(const KelvoSettings& text, PriorProbabilities& priors);

class DecisionTreeEstimator : public Supervised::Estimatable {
 public:
  DecisionTreeModel fit(const DataFrame& X, const DataFrameColumn& y) const;
  DecisionTreeModel fit(const DataFrame& X, const DataFrame& Y) const;
  // Fits on the training rows, then prunes on the validation rows (when
  // validX has rows) and selects the pruned tree type.
  DecisionTreeModel fit(const DataFrame& trainX, const DataFrame& validX,
                        const DataFrameColumn& trainY, const DataFrameColumn& validY) const;
  DecisionTreeModel fit(const DataFrame& trainX, const DataFrame& validX, const DataFrame& trainY,
                        const DataFrame& validY) const;
  using Supervised::Estimatable::fit;

  int getMaxNumLevels() const { return settings_.maxNumLevels; }
  int getMaxNumLevelsTreeDiagram() const { return settings_.maxNumLevelsTreeDiagram; }
  int getMaxNumNodes() const { return settings_.maxNumNodes; }
  int getMaxNumSplits() const { return settings_.maxNumSplits; }
  int getMinNumRecordsInLeaves() const { return settings_.minNumRecordsInLeaves; }
  const Vector& getWeights() const { return weights_.get(); }
  const StringVector& getCategoricalFeaturesNames() const { return categorical_.getNames(); }
  const IntVector& getCategoricalFeaturesOffsets() const { return categorical_.getOffsets(); }
  DataFrame getCategoricalFeaturesInfo() const { return categorical_.info(); }

  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 protected:
  explicit DecisionTreeEstimator(bool classifier) : classifier_(classifier) {}
  // Sets one tree setting; a value out of range (see checkTreeSettings)
  // throws and changes nothing.
  template <typename Value>
  void setTreeSetting(Value TreeSettings::*member, std::type_identity_t<Value> value) {
    TreeSettings changed = settings_;
    changed.*member = value;
    checkTreeSettings(changed);
    settings_ = changed;
  }
  const TreeSettings& settings() const { return settings_; }
  RowWeights weights_;
  CategoricalFeatures categorical_;
  PriorProbabilities priors_;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;
  std::shared_ptr<Supervised::Modelable> validated_fit(const DataFrame& X, const DataFrameColumn& y,
                                                       const DataFrame& validX,
                                                       const DataFrame& validY) const override;

  bool classifier_;
  TreeSettings settings_;
};

// The setters every tree estimator shares, answering the concrete class.
template <typename Self>
class TreeEstimatorSetters : public DecisionTreeEstimator {
 public:
  Self& setMaxNumLevels(int levels) {
    setTreeSetting(&TreeSettings::maxNumLevels, levels);
    return self();
  }
  Self& setMaxNumLevelsTreeDiagram(int levels) {
    setTreeSetting(&TreeSettings::maxNumLevelsTreeDiagram, levels);
    return self();
  }
  Self& setMaxNumNodes(int nodes) {
    setTreeSetting(&TreeSettings::maxNumNodes, nodes);
    return self();
  }
  Self& setMaxNumSplits(int splits) {
    setTreeSetting(&TreeSettings::maxNumSplits, splits);
    return self();
  }
  Self& setMinNumRecordsInLeaves(int records) {
    setTreeSetting(&TreeSettings::minNumRecordsInLeaves, records);
    return self();
  }
  Self& setWeights(const Vector& weights) {
    weights_.set(weights);
    return self();
  }
  Self& setCategoricalFeaturesNames(const StringVector& names) {
    categorical_.setNames(names);
    return self();
  }
  Self& setCategoricalFeaturesOffsets(const IntVector& offsets) {
    categorical_.setOffsets(offsets);
    return self();
  }

 protected:
  using DecisionTreeEstimator::DecisionTreeEstimator;
  Self& self() { return static_cast<Self&>(*this); }
};

namespace Classification::DecisionTree {
using Model = DecisionTreeModel;
using TreeType = ::Vexaro::TreeType;
class Estimator : public TreeEstimatorSetters<Estimator> {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : TreeEstimatorSetters(true) {}
  const WString& getSuccessClass() const { return settings().successClass; }
  Estimator& setSuccessClass(const WString& className) {
    setTreeSetting(&TreeSettings::successClass, className);
    return self();
  }
  double getSuccessProbability() const { return settings().successProbability; }
  Estimator& setSuccessProbability(double probability) {
    setTreeSetting(&TreeSettings::successProbability, probability);
    return self();
  }
  PriorProbMethodType getPriorProbMethod() const { return priors_.getPriorProbMethod(); }
  Estimator& setPriorProbMethod(PriorProbMethodType method) {
    priors_.setPriorProbMethod(method);
    return *this;
  }
  double getPriorProb(const WString& className) const { return priors_.getPriorProb(className); }
  Estimator& setPriorProb(const WString& className, double prior) {
    priors_.setPriorProb(className, prior);
    return *this;
  }
};
}  // namespace Classification::DecisionTree

namespace Regression::DecisionTree {
using Model = DecisionTreeModel;
using TreeType = ::Vexaro::TreeType;
class Estimator : public TreeEstimatorSetters<Estimator> {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : TreeEstimatorSetters(false) {}
  TreeType getPrunedTreeType() const { return settings().prunedTreeType; }
  Estimator& setPrunedTreeType(TreeType type) {
    setTreeSetting(&TreeSettings::prunedTreeType, type);
    return self();
  }
  int getPrunedTreeNumDecisionNodes() const { return settings().prunedTreeNumDecisionNodes; }
  Estimator& setPrunedTreeNumDecisionNodes(int nodes) {
    setTreeSetting(&TreeSettings::prunedTreeNumDecisionNodes, nodes);
    return self();
  }
};
}  // namespace Regression::DecisionTree

}  // namespace Vexaro
