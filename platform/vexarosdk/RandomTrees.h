#pragma once
// Random trees: "numWeakLearners" (100) decision trees, each grown on a
// bootstrap sample of the training rows ("bootstrapSeed"), each split the
// best over a random choice of "numSelectedFeatures" columns drawn for that
// split ("featureSelectionSeed"; 0: the square root of the column count
// for a classifier, a third for a regressor, at least one;
// RandomSplitTrees.h). Each tree keeps the tree settings (levels; a node
// of fewer than twice the leaf records stays a leaf and no split leaves
// fewer; node and split limits). A classifier predicts the class most
// trees predict, a regressor the trees' mean.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/Bagging.h"
#include "platform/vexarosdk/DecisionTree.h"

namespace Vexaro {

class RandomTreesModel : public Supervised::Modelable, public DataFrameVectorExportable {
 public:
  VEXARO_MODEL_NAMED_AS(RandomTreesModel)
  RandomTreesModel(StringVector colNames, WString targetName, StringVector classes,
                   std::vector<double> priors, std::vector<DecisionTreeModel> trees);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return !classes_.empty(); }
  // The share of the trees' votes for each class.
  DataFrame posteriorProbabilities(const DataFrame& features) const override {
    return ensemble_.posteriorProbabilities(features);
  }
  DataFrame posteriorProbability(const DataFrame& features) const {
    return posteriorProbabilities(features);
  }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}
  WString toString() const override { return FittedModel::toString(); }
  // Every tree's rules (treeRules of its selected tree).
  DataFrameVector toDataFrameVector() const override;
  // One tree's rules; an index outside the trees throws.
  DataFrameVector toDataFrameVector(int tree) const;
  int getNumWeakLearners() const { return static_cast<int>(trees_.size()); }
  // "feature" and "importance": the trees' mean share of error reduction.
  DataFrame getFeaturesImportance() const;
  void validate() const;

  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  const WString& getTargetColName() const { return targetName_; }
  const WString& getSuccessClass() const { return successClass_; }
  double getSuccessProbability() const { return successProbability_; }
  // A class the model does not know throws.
  RandomTreesModel& setSuccessClass(const WString& className);
  // A probability outside (0, 1) throws.
  RandomTreesModel& setSuccessProbability(double probability);
  // "class" and "prior".
  DataFrame priorProbability() const;
  const IntVector& getCategoricalFeaturesOffsets() const { return categoricalOffsets_; }
  const StringVector& getCategoricalFeaturesNames() const { return categoricalNames_; }
  DataFrame getCategoricalFeaturesInfo() const { return CategoricalFeatures().info(); }

 private:
  WString modelJSON() const override;
  // A MiningModel of the trees' TreeModels.
  WString modelPMML() const override { return ensemble_.ensemblePMML(getModelName()); }

  StringVector colNames_;
  StringVector indexColNames_;
  WString targetName_;
  StringVector classes_;
  std::vector<double> priors_;
  std::vector<DecisionTreeModel> trees_;
  BaggedModel ensemble_;
  WString successClass_;
  double successProbability_ = 0.5;
  IntVector categoricalOffsets_;
  StringVector categoricalNames_;
};

struct ForestSettings {
  int numWeakLearners = 100;
  int numSelectedFeatures = 0;
  int bootstrapSeed = 12345;
  int featureSelectionSeed = 12345;
};

class RandomTreesEstimator : public Supervised::Estimatable {
 public:
  RandomTreesModel fit(const DataFrame& X, const DataFrameColumn& y) const;
  RandomTreesModel fit(const DataFrame& X, const DataFrame& Y) const;
  using Supervised::Estimatable::fit;

  int getBootstrapSeed() const { return forest_.bootstrapSeed; }
  int getFeatureSelectionSeed() const { return forest_.featureSelectionSeed; }
  int getMaxNumLevels() const { return tree_.maxNumLevels; }
  int getMaxNumNodes() const { return tree_.maxNumNodes; }
  int getMaxNumSplits() const { return tree_.maxNumSplits; }
  int getMinNumRecordsInLeaves() const { return tree_.minNumRecordsInLeaves; }
  int getNumSelectedFeatures() const { return forest_.numSelectedFeatures; }
  int getNumWeakLearners() const { return forest_.numWeakLearners; }
  const StringVector& getCategoricalFeaturesNames() const { return categorical_.getNames(); }
  const IntVector& getCategoricalFeaturesOffsets() const { return categorical_.getOffsets(); }
  DataFrame getCategoricalFeaturesInfo() const { return categorical_.info(); }
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 protected:
  explicit RandomTreesEstimator(bool classifier) : classifier_(classifier) {}
  // Checked as the tree settings are; the learner count at least 1, the
  // selected features at least 0.
  void setForest(const ForestSettings& forest);
  void setTree(const TreeSettings& tree);
  const ForestSettings& forest() const { return forest_; }
  const TreeSettings& tree() const { return tree_; }
  CategoricalFeatures categorical_;
  PriorProbabilities priors_;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;

  bool classifier_;
  ForestSettings forest_;
  TreeSettings tree_;
};

// The setters every forest estimator shares, answering the concrete class.
template <typename Self>
class ForestSetters : public RandomTreesEstimator {
 public:
  Self& setBootstrapSeed(int seed) { return withForest(&ForestSettings::bootstrapSeed, seed); }
  Self& setFeatureSelectionSeed(int seed) {
    return withForest(&ForestSettings::featureSelectionSeed, seed);
  }
  Self& setNumSelectedFeatures(int count) {
    return withForest(&ForestSettings::numSelectedFeatures, count);
  }
  Self& setNumWeakLearners(int count) {
    return withForest(&ForestSettings::numWeakLearners, count);
  }
  Self& setMaxNumLevels(int levels) { return withTree(&TreeSettings::maxNumLevels, levels); }
  Self& setMaxNumNodes(int nodes) { return withTree(&TreeSettings::maxNumNodes, nodes); }
  Self& setMaxNumSplits(int splits) { return withTree(&TreeSettings::maxNumSplits, splits); }
  Self& setMinNumRecordsInLeaves(int records) {
    return withTree(&TreeSettings::minNumRecordsInLeaves, records);
  }
  Self& setCategoricalFeaturesNames(const StringVector& names) {
    categorical_.setNames(names);
    return static_cast<Self&>(*this);
  }
  Self& setCategoricalFeaturesOffsets(const IntVector& offsets) {
    categorical_.setOffsets(offsets);
    return static_cast<Self&>(*this);
  }

 protected:
  using RandomTreesEstimator::RandomTreesEstimator;

 private:
  Self& withForest(int ForestSettings::*member, int value) {
    ForestSettings changed = forest();
    changed.*member = value;
    setForest(changed);
    return static_cast<Self&>(*this);
  }
  Self& withTree(int TreeSettings::*member, int value) {
    TreeSettings changed = tree();
    changed.*member = value;
    setTree(changed);
    return static_cast<Self&>(*this);
  }
};

namespace Classification::RandomTrees {
using Model = RandomTreesModel;
class Estimator : public ForestSetters<Estimator> {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : ForestSetters(true) {}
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
}  // namespace Classification::RandomTrees

namespace Regression::RandomTrees {
using Model = RandomTreesModel;
class Estimator : public ForestSetters<Estimator> {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : ForestSetters(false) {}
};
}  // namespace Regression::RandomTrees

}  // namespace Vexaro
