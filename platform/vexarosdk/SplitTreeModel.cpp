/*
 * Checks a stored decision tree once, when the model is built, then predicts by walking each row
 * from node 0 down to a leaf. Labels, numbers and class shares are all read off the leaf that this
 * walk returns, so prediction relies on the constructor's checks and does not repeat them. A
 * negative field marks a node as a leaf.
 */
#include "platform/vexarosdk/SplitTreeModel.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>
#include <cwchar>

namespace Vexaro {
namespace {

// The whole text must parse to a finite number: "1.5x" fails because parsing stops at the x, and
// "inf" parses but is refused.
bool isNumberText(const WString& text, double& value) {
  wchar_t* end = nullptr;
  value = std::wcstod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

SplitTreeModel::SplitTreeModel(PmmlTree tree) : tree_(std::move(tree)) {
  const auto count = static_cast<int>(tree_.nodes.size());
  std::vector<int> reached(tree_.nodes.size(), 0);
  bool consistent = count > 0 && (isClassifier() || tree_.functionName == L"regression");
  for (const PmmlTreeNode& node : tree_.nodes) {
    if (node.field < 0) {
      double value = 0.0;
      consistent =
          consistent && (isClassifier() || isNumberText(node.score, value)) &&
          (node.shares.empty() || (isClassifier() && node.shares.size() == tree_.classes.size()));
      continue;
    }
    consistent = consistent && node.field < static_cast<int>(tree_.colNames.size()) &&
                 node.left > 0 && node.left < count && node.right > 0 && node.right < count;
    // The child indexes must be known to be in range before they are used to count below.
    if (!consistent) break;
    ++reached[static_cast<std::size_t>(node.left)];
    ++reached[static_cast<std::size_t>(node.right)];
  }
  // Node 0 cannot be a child, and one parent for each other node means a walk from node 0 never
  // meets a node twice, so it must end at a leaf.
  for (int node = 1; consistent && node < count; ++node)
    consistent = reached[static_cast<std::size_t>(node)] == 1;
  if (!consistent) throwBadModelInput("The tree's splits do not form a tree over its columns.");
  // Without a class list the labels come from the leaves in node order, so scores b, a, b give the
  // classes b, a.
  if (isClassifier() && tree_.classes.empty()) {
    for (const PmmlTreeNode& node : tree_.nodes) {
      if (node.field < 0 && std::find(tree_.classes.begin(), tree_.classes.end(), node.score) ==
                                tree_.classes.end()) {
        tree_.classes.push_back(node.score);
      }
    }
  }
}

std::vector<const PmmlTreeNode*> SplitTreeModel::leaves(const DataFrame& features) const {
  const NumericRows data = numericRows(modelColumns(features, tree_.colNames), "data to predict");
  std::vector<const PmmlTreeNode*> found;
  for (std::size_t row = 0; row < data.rows; ++row) {
    const PmmlTreeNode* node = &tree_.nodes[0];
    while (node->field >= 0) {
      // A value equal to the threshold goes left.
      const bool low = data.at(row, static_cast<std::size_t>(node->field)) <= node->threshold;
      node = &tree_.nodes[static_cast<std::size_t>(low ? node->left : node->right)];
    }
    found.push_back(node);
  }
  return found;
}

DataFrame SplitTreeModel::predict(const DataFrame& features) const {
  if (isClassifier()) {
    StringVector labels;
    for (const PmmlTreeNode* leaf : leaves(features)) labels.push_back(leaf->score);
    return textColumnFrame(L"predictions", std::move(labels));
  }
  std::vector<double> values;
  for (const PmmlTreeNode* leaf : leaves(features)) {
    double value = 0.0;
    // The constructor has already parsed each leaf score of a regressor, so the result needs no
    // check.
    isNumberText(leaf->score, value);
    values.push_back(value);
  }
  return numberColumnFrame(L"predictions", std::move(values));
}

DataFrame SplitTreeModel::posteriorProbabilities(const DataFrame& features) const {
  if (!isClassifier()) return {};
  const std::vector<const PmmlTreeNode*> found = leaves(features);
  DataFrame frame;
  for (std::size_t c = 0; c < tree_.classes.size(); ++c) {
    std::vector<double> shares;
    // Shares were checked to match the class list in length, so c stays in range; a leaf scoring b
    // without shares gives 0 and 1 for the classes a and b.
    for (const PmmlTreeNode* leaf : found)
      shares.push_back(leaf->shares.empty() ? (leaf->score == tree_.classes[c] ? 1.0 : 0.0)
                                            : leaf->shares[c]);
    frame.append(DataFrameColumn(tree_.classes[c], Vector(std::move(shares))));
  }
  return frame;
}

WString SplitTreeModel::modelJSON() const {
  web::json::value document = modelDocument(
      isClassifier() ? Kelvo::ModelType::CLASSIFICATION : Kelvo::ModelType::REGRESSION,
      Kelvo::ModelAlgorithm::DECISION_TREE, getName(), getModelName(), tree_.colNames);
  document["classes"] = jsonTexts(tree_.classes);
  document["tree"] = treeDocument(tree_);
  return serializedDocument(document);
}

}  // namespace Vexaro
