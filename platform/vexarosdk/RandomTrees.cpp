/*
 * Fits random forests and predicts with them. Fitting turns the frame into one TreeData, then for
 * each learner draws a bootstrap count per row, grows the splits from those counts, adds the drawn
 * rows' targets and weights, builds the pruning sequence and wraps the result as a
 * DecisionTreeModel. The finished model holds the trees twice: by value for rules, importance and
 * JSON, and as shared copies inside the ensemble that predicts. Settings pass through setForest
 * and setTree, whether set one by one or read from Kelvo text, so fit works from checked values.
 */
#include "platform/vexarosdk/RandomTrees.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/RandomSplitTrees.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/SuccessRule.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace Vexaro {
namespace {

constexpr const char* kAlgorithm = "random trees";

// Copies each tree behind a base-class pointer, the form the ensemble takes. The copies are
// independent of the vector passed in, so a later change to one set of trees would not reach the
// other.
std::vector<std::shared_ptr<Supervised::Modelable>> sharedTrees(
    const std::vector<DecisionTreeModel>& trees) {
  std::vector<std::shared_ptr<Supervised::Modelable>> shared;
  for (const DecisionTreeModel& tree : trees)
    shared.push_back(std::make_shared<DecisionTreeModel>(tree));
  return shared;
}

}  // namespace

// colNames and classes are copied into their fields and moved only in the last initializer,
// because the ensemble needs them too. sharedTrees reads trees_ rather than the parameter, which
// has been moved from by then; this relies on trees_ being declared before ensemble_ in the class.
RandomTreesModel::RandomTreesModel(StringVector colNames, WString targetName, StringVector classes,
                                   std::vector<double> priors, std::vector<DecisionTreeModel> trees)
    : colNames_(colNames),
      targetName_(std::move(targetName)),
      classes_(classes),
      priors_(std::move(priors)),
      trees_(std::move(trees)),
      ensemble_(std::move(colNames), std::move(classes), sharedTrees(trees_)) {}

void RandomTreesModel::validate() const {
  if (trees_.empty()) throwBadModelInput("The forest holds no tree.");
  for (const DecisionTreeModel& tree : trees_) tree.validate();
}

// The ensemble's own prediction stands for a regressor and for a classifier without a success
// class. Once a success class is set, the trees' vote shares go through the success rule with
// successProbability_ instead, so the answer need no longer be the class with the most votes.
DataFrame RandomTreesModel::predict(const DataFrame& features) const {
  if (!isClassifier() || successClass_.empty()) return ensemble_.predict(features);
  return predictionsBySuccessRule(posteriorProbabilities(features), classes_, successClass_,
                                  successProbability_);
}

RandomTreesModel& RandomTreesModel::setSuccessClass(const WString& className) {
  successClass_ = checkedSuccessClass(classes_, className);
  return *this;
}

RandomTreesModel& RandomTreesModel::setSuccessProbability(double probability) {
  successProbability_ = checkedSuccessProbability(probability);
  return *this;
}

DataFrame RandomTreesModel::priorProbability() const { return priorFrame(classes_, priors_); }

DataFrameVector RandomTreesModel::toDataFrameVector() const {
  DataFrameVector frames;
  // The overload for one tree returns a vector of exactly one frame, hence the [0]; frame i
  // belongs to tree i.
  for (std::size_t tree = 0; tree < trees_.size(); ++tree)
    frames.push_back(toDataFrameVector(static_cast<int>(tree))[0]);
  return frames;
}

DataFrameVector RandomTreesModel::toDataFrameVector(int tree) const {
  if (tree < 0 || static_cast<std::size_t>(tree) >= trees_.size()) {
    throwBadModelInput("The tree index " + std::to_string(tree) + " lies outside the forest's " +
                       std::to_string(trees_.size()) + " trees.");
  }
  // The rules of the tree the model predicts with: the first of its
  // pruning sequence within the node limits.
  const DecisionTreeModel& chosen = trees_[static_cast<std::size_t>(tree)];
  return {chosen.treeRules(static_cast<int>(chosen.selectedIndex()))};
}

// Averages the trees' shares column by column, matching them by feature name. The names must occur
// in colNames_, which holds for trees from fit because it gives them and the forest the same
// column names.
DataFrame RandomTreesModel::getFeaturesImportance() const {
  std::vector<double> importance(colNames_.size(), 0.0);
  for (const DecisionTreeModel& tree : trees_) {
    const DataFrame shares = tree.getFeaturesImportance();
    const StringVector names = shares(Util::all, L"feature").toStringVector();
    const Vector values = shares(Util::all, L"importance").toDoubleVector();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto col = static_cast<std::size_t>(
          std::find(colNames_.begin(), colNames_.end(), names[i]) - colNames_.begin());
      // Dividing each share by the tree count makes the sum a mean: shares of 0.6 and 0.2 in a
      // forest of two trees add 0.3 and 0.1, giving 0.4. A column that a tree does not list counts
      // as zero for that tree.
      importance[col] += values[i] / static_cast<double>(trees_.size());
    }
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"feature", colNames_));
  frame.append(DataFrameColumn(L"importance", Vector(std::move(importance))));
  return frame;
}

WString RandomTreesModel::modelJSON() const {
  web::json::value document = modelDocument(
      isClassifier() ? Kelvo::ModelType::CLASSIFICATION : Kelvo::ModelType::REGRESSION,
      Kelvo::ModelAlgorithm::RANDOM_TREES, getName(), getModelName(), colNames_);
  document["classes"] = jsonTexts(classes_);
  std::vector<web::json::value> trees;
  // Each tree's JSON text is parsed again so that it nests as an object in the document and not as
  // a quoted string.
  for (const DecisionTreeModel& tree : trees_) trees.push_back(parsedModelDocument(tree.toJSON()));
  document["trees"] = web::json::value::array(std::move(trees));
  return serializedDocument(document);
}

// Both checks come before the assignment, so a rejected value leaves the old settings in force.
// Zero selected features passes, since fit takes it as a request for the default count.
void RandomTreesEstimator::setForest(const ForestSettings& forest) {
  if (forest.numWeakLearners < 1) throwBadModelInput("numWeakLearners must be at least 1.");
  if (forest.numSelectedFeatures < 0) throwBadModelInput("numSelectedFeatures cannot be negative.");
  forest_ = forest;
}

void RandomTreesEstimator::setTree(const TreeSettings& tree) {
  checkTreeSettings(tree);
  tree_ = tree;
}

RandomTreesModel RandomTreesEstimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  categorical_.requireNone(kAlgorithm);
  const TreeData data = treeData(X, y, classifier_, RowWeights(), priors_);
  const std::size_t cols = data.rows.cols;
  std::size_t selected = static_cast<std::size_t>(forest_.numSelectedFeatures);
  // With 20 columns a classifier gets 4 (the root, 4.47, cut down) and a regressor 6.
  if (selected == 0) {
    selected =
        classifier_ ? static_cast<std::size_t>(std::sqrt(static_cast<double>(cols))) : cols / 3;
  }
  // Keeps the count within the columns there are: a regressor on 2 columns would otherwise get 2 /
  // 3 = 0, and a setting of 50 on 20 columns becomes 20.
  selected = std::clamp<std::size_t>(selected, 1, cols);
  // Two generators keep the row draws and the column draws independent, so changing one seed
  // leaves the other stream as it was. Both live across the whole loop: seeding them inside it
  // would give every tree the same sample.
  std::mt19937 bootstrap(static_cast<std::uint32_t>(forest_.bootstrapSeed));
  std::mt19937 features(static_cast<std::uint32_t>(forest_.featureSelectionSeed));
  std::uniform_int_distribution<std::size_t> anyRow(0, data.rows.rows - 1);
  RandomSplitTrees grower(data);
  // A node needs twice the leaf minimum before a split is tried: with a minimum of 5, a node of 9
  // records cannot yield two leaves of 5.
  const RandomSplitSettings splits{selected, tree_.maxNumLevels, 2.0 * tree_.minNumRecordsInLeaves,
                                   static_cast<double>(tree_.minNumRecordsInLeaves)};
  std::vector<std::uint32_t> records(data.rows.rows);
  std::vector<DecisionTreeModel> trees;
  for (int tree = 0; tree < forest_.numWeakLearners; ++tree) {
    fitStep("tree", static_cast<std::size_t>(tree),
            static_cast<std::size_t>(forest_.numWeakLearners));
    // The vector is reused, so the counts of the previous tree must be cleared first.
    std::fill(records.begin(), records.end(), 0);
    // Draws as many rows as there are, with replacement. For 4 rows, the draws 2, 0, 2, 3 give the
    // counts 1, 0, 2, 1, and row 1 is left out of this tree.
    for (std::size_t draw = 0; draw < data.rows.rows; ++draw) ++records[anyRow(bootstrap)];
    PrunedTree grown(grower.grow(records, splits, features), data.classes.size());
    // grow returns splits only, so the same sample is now run through them. Values are stored
    // column after column, so a row starts at its own index and its next column lies rows.rows
    // further on. A row of weight 0.5 drawn three times enters once with weight 1.5.
    for (std::size_t row = 0; row < data.rows.rows; ++row) {
      if (records[row] == 0) continue;
      grown.addRow(data.rows.values.data() + row, data.rows.rows, data.targets[row],
                   data.weights[row] * records[row]);
    }
    // Must follow the last addRow and precede the move of grown into the model.
    grown.buildSequence();
    trees.emplace_back(data.colNames, data.targetName, data.classes, data.priors, std::move(grown),
                       tree_);
  }
  RandomTreesModel model(data.colNames, data.targetName, data.classes, data.priors,
                         std::move(trees));
  model.setName(getName());
  return model;
}

RandomTreesModel RandomTreesEstimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

std::shared_ptr<Supervised::Modelable> RandomTreesEstimator::internal_fit(
    const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<RandomTreesModel>(fit(X, y));
}

WString RandomTreesEstimator::toKelvo() const {
  web::json::value document = web::json::value::object();
  writeTreeSettings(tree_, document);
  document["numWeakLearners"] = web::json::value::number(forest_.numWeakLearners);
  document["numSelectedFeatures"] = web::json::value::number(forest_.numSelectedFeatures);
  document["bootstrapSeed"] = web::json::value::number(forest_.bootstrapSeed);
  document["featureSelectionSeed"] = web::json::value::number(forest_.featureSelectionSeed);
  // Priors concern classes, so a regressor's text carries none.
  if (classifier_) writePriors(priors_, document);
  categorical_.write(document);
  return serializedDocument(document);
}

// Reads into a copy first, so that a bad value leaves the settings as they
// were.
void RandomTreesEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  RandomTreesEstimator read = *this;
  read.setTree(readTreeSettings(settings, tree_));
  // Starts from the current values and collects all four fields, so that setForest checks them
  // together.
  ForestSettings forest = forest_;
  settings.read(L"numWeakLearners", forest.numWeakLearners);
  settings.read(L"numSelectedFeatures", forest.numSelectedFeatures);
  settings.read(L"bootstrapSeed", forest.bootstrapSeed);
  settings.read(L"featureSelectionSeed", forest.featureSelectionSeed);
  read.setForest(forest);
  readPriors(settings, read.priors_);
  read.categorical_.read(settings.parameters());
  *this = read;
}

}  // namespace Vexaro
