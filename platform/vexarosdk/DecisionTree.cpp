/*
 * Grows decision trees, prunes them on validation data, predicts with them and writes them out as
 * PMML or JSON. Fitting gathers rows and targets in a TreeData, grows the splits, passes each
 * training row through them and builds a pruning sequence: trees numbered from 0 over one shared
 * node array, later ones taken as smaller. The model keeps two indices into it, grown_ for the
 * first tree within the node limits and selected_ for the tree that predictions, importances and
 * exports use. Choosing by validation error needs prune first, which fills the errors and selects
 * by the settings.
 */
#include "platform/vexarosdk/DecisionTree.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/OpenCvLearners.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/SuccessRule.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>

namespace Vexaro {
namespace {

constexpr const char* kAlgorithm = "decision tree";

// Relies on the enumerators being contiguous, with FullGrown the lowest and UserSpecified the
// highest; a new type must lie between them to be accepted.
bool isTreeType(TreeType type) {
  const int value = static_cast<int>(type);
  return value >= static_cast<int>(TreeType::FullGrown) &&
         value <= static_cast<int>(TreeType::UserSpecified);
}

// The training classes' weighted shares.
std::vector<double> classShares(const std::vector<int>& indices, const std::vector<double>& weights,
                                std::size_t classCount) {
  std::vector<double> shares(classCount, 0.0);
  for (std::size_t row = 0; row < indices.size(); ++row)
    shares[static_cast<std::size_t>(indices[row])] += weights[row];
  const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
  // Weights 3 and 1 become shares 0.75 and 0.25.
  for (double& share : shares) share /= total;
  return shares;
}

}  // namespace

// Writes the nodes in array order, since left and right are positions in that array.
// treeOfDocument reads the same field names back, so the two must change together.
web::json::value treeDocument(const PmmlTree& tree) {
  std::vector<web::json::value> nodes;
  for (const PmmlTreeNode& node : tree.nodes) {
    web::json::value entry = web::json::value::object();
    entry["field"] = web::json::value::number(node.field);
    entry["threshold"] = web::json::value::number(node.threshold);
    entry["left"] = web::json::value::number(node.left);
    entry["right"] = web::json::value::number(node.right);
    entry["score"] = web::json::value::string(toUtf8(node.score));
    // selectedTree fills shares just for the leaves of a classifier, so the field is optional and
    // the reader tests for it.
    if (!node.shares.empty()) entry["shares"] = jsonNumbers(node.shares);
    nodes.push_back(std::move(entry));
  }
  web::json::value member = web::json::value::object();
  member["nodes"] = web::json::value::array(std::move(nodes));
  return member;
}

PmmlTree treeOfDocument(const web::json::value& member, const WString& functionName,
                        StringVector colNames, StringVector classes) {
  if (!member.is_object() || !member.has_field("nodes") || !member.at("nodes").is_array()) {
    throwBadModelInput("The tree model document lacks its nodes.");
  }
  // The tree's name stays empty here, because the nodes' member does not hold it; column names and
  // classes come from the caller for the same reason.
  PmmlTree tree{L"", functionName, std::move(colNames), std::move(classes), {}};
  for (const web::json::value& entry : member.at("nodes").as_array()) {
    PmmlTreeNode node;
    node.field = static_cast<int>(documentNumber(entry, "field"));
    node.threshold = documentNumber(entry, "threshold");
    node.left = static_cast<int>(documentNumber(entry, "left"));
    node.right = static_cast<int>(documentNumber(entry, "right"));
    node.score = documentText(entry, "score");
    if (entry.has_field("shares")) node.shares = documentNumbers(entry, "shares");
    tree.nodes.push_back(std::move(node));
  }
  return tree;
}

DecisionTreeModel::DecisionTreeModel(StringVector colNames, WString targetName,
                                     StringVector classes, std::vector<double> priors,
                                     PrunedTree tree, TreeSettings settings)
    : colNames_(std::move(colNames)),
      targetName_(std::move(targetName)),
      classes_(std::move(classes)),
      priors_(std::move(priors)),
      tree_(std::move(tree)),
      settings_(std::move(settings)) {
  // Each limit counts only when above 0. A binary tree with d decision nodes has d + 1 leaves, so
  // 2d + 1 nodes in all: maxNumNodes 7 allows at most 3 decision nodes. If no tree of the sequence
  // fits, the loop stops at the last one.
  const std::size_t limitSplits = static_cast<std::size_t>(settings_.maxNumSplits);
  const std::size_t limitNodes = static_cast<std::size_t>(settings_.maxNumNodes);
  // The grown tree: the first of the sequence within the node limits.
  while (selected_ + 1 < tree_.treeCount() &&
         ((limitSplits > 0 && tree_.decisionNodes(selected_) > limitSplits) ||
          (limitNodes > 0 && 2 * tree_.decisionNodes(selected_) + 1 > limitNodes))) {
    ++selected_;
  }
  // Later selections move selected_ but leave grown_ alone, as each choice by tree type starts
  // from it.
  grown_ = selected_;
  if (isClassifier()) {
    // The root's class weights over their total give the classes' shares in the training data,
    // which classShares later divides out in favour of the priors.
    const std::vector<double>& root = tree_.nodes().at(0).classWeights;
    const double total = std::accumulate(root.begin(), root.end(), 0.0);
    for (double weight : root) trainingShares_.push_back(weight / total);
  }
}

std::size_t DecisionTreeModel::checkedTree(int tree) const {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one.
  if (tree < 0 || static_cast<std::size_t>(tree) >= tree_.treeCount()) {
    throwBadModelInput("The tree index " + std::to_string(tree) +
                       " lies outside the pruning sequence of " +
                       std::to_string(tree_.treeCount()) + " trees.");
  }
  return static_cast<std::size_t>(tree);
}

// Reweights the node's classes from their training shares to the priors, then scales the result to
// sum to 1. With training shares 0.8 and 0.2, priors 0.5 and 0.5 and node weights 8 and 4, the
// terms are 8 * 0.5 / 0.8 = 5 and 4 * 0.5 / 0.2 = 10, so the shares are 1/3 and 2/3 although the
// first class has more weight.
std::vector<double> DecisionTreeModel::classShares(std::size_t node) const {
  const TreeNode& at = tree_.nodes()[node];
  std::vector<double> shares(classes_.size(), 0.0);
  for (std::size_t c = 0; c < shares.size(); ++c) {
    shares[c] =
        trainingShares_[c] > 0.0 ? at.classWeights[c] * priors_[c] / trainingShares_[c] : 0.0;
  }
  const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
  // A node with no class weight has nothing to scale, so the priors stand in. Written as a negated
  // test, it also catches a NaN total.
  if (!(total > 0.0)) return priors_;
  for (double& share : shares) share /= total;
  return shares;
}

// Gives the weighted mean of the targets for a regression tree, and for a classifier the index of
// the class in classes_, as a double so that both kinds share one return type. It works on inner
// nodes too, which the diagram and the export need.
double DecisionTreeModel::leafAnswer(std::size_t node) const {
  if (!isClassifier()) {
    const TreeNode& at = tree_.nodes()[node];
    return at.weight > 0.0 ? at.sum / at.weight : 0.0;
  }
  return static_cast<double>(classBySuccessRule(classShares(node), classes_, settings_.successClass,
                                                settings_.successProbability));
}

WString DecisionTreeModel::answerText(std::size_t node) const {
  const double answer = leafAnswer(node);
  return isClassifier() ? classes_[static_cast<std::size_t>(answer)] : kelvoNumberText(answer);
}

// Finds the node where each row ends in the selected tree. The values lie column by column, so a
// row starts at its own index and steps by the row count: with 3 rows, row 1 reads positions 1, 4,
// 7 and so on.
std::vector<std::size_t> DecisionTreeModel::leaves(const DataFrame& features) const {
  // Picks the columns by the model's names, because a node's field is a position in colNames_.
  const NumericRows rows = numericRows(modelColumns(features, colNames_), "data to predict");
  std::vector<std::size_t> found(rows.rows);
  for (std::size_t row = 0; row < rows.rows; ++row) {
    found[row] = tree_.leafOf(rows.values.data() + row, rows.rows, selected_);
  }
  return found;
}

DataFrame DecisionTreeModel::predict(const DataFrame& features) const {
  if (isClassifier()) {
    StringVector labels;
    for (std::size_t leaf : leaves(features)) labels.push_back(answerText(leaf));
    return textColumnFrame(L"predictions", std::move(labels));
  }
  std::vector<double> values;
  for (std::size_t leaf : leaves(features)) values.push_back(leafAnswer(leaf));
  return numberColumnFrame(L"predictions", std::move(values));
}

DataFrame DecisionTreeModel::posteriorProbabilities(const DataFrame& features) const {
  // A regression tree has no classes, so the answer is an empty frame and not an error.
  if (!isClassifier()) return {};
  const std::vector<std::size_t> found = leaves(features);
  std::vector<std::vector<double>> columns(classes_.size());
  for (std::size_t leaf : found) {
    const std::vector<double> shares = classShares(leaf);
    // Each row adds one share to every class column, which keeps the columns equal in length and
    // in the order of the rows.
    for (std::size_t c = 0; c < shares.size(); ++c) columns[c].push_back(shares[c]);
  }
  DataFrame frame;
  for (std::size_t c = 0; c < classes_.size(); ++c)
    frame.append(DataFrameColumn(classes_[c], Vector(columns[c])));
  return frame;
}

void DecisionTreeModel::validate() const {
  // The negated comparison also rejects a NaN weight.
  if (tree_.nodes().empty() || !(tree_.nodes()[0].weight > 0.0)) {
    throwBadModelInput("The decision tree holds no trained root.");
  }
}

DecisionTreeModel& DecisionTreeModel::setSuccessClass(const WString& className) {
  // leafAnswer reads the success settings at each call, so a change here alters the next
  // predictions without a new fit.
  settings_.successClass = checkedSuccessClass(classes_, className);
  return *this;
}

DecisionTreeModel& DecisionTreeModel::setSuccessProbability(double probability) {
  settings_.successProbability = checkedSuccessProbability(probability);
  return *this;
}

DataFrame DecisionTreeModel::priorProbability() const {
  return priorFrame(classes_, priors_);
}

// Credits each split of the selected tree to its field, by how much the split lowers the error,
// and scales the sums to 1. Columns that no split uses stay at 0.
DataFrame DecisionTreeModel::getFeaturesImportance() const {
  std::vector<double> gains(colNames_.size(), 0.0);
  std::vector<std::size_t> pending{0};
  while (!pending.empty()) {
    const std::size_t node = pending.back();
    pending.pop_back();
    // Nodes below a leaf of the selected tree still exist in the shared array, so the walk has to
    // stop here and not at the end of the array's branches.
    if (tree_.isLeaf(node, selected_)) continue;
    const TreeNode& at = tree_.nodes()[node];
    const auto left = static_cast<std::size_t>(at.left);
    const auto right = static_cast<std::size_t>(at.right);
    // The gain is the node's error as a leaf less that of its two children: an error of 10 split
    // into 3 and 2 adds 5 to the field.
    gains[static_cast<std::size_t>(at.field)] +=
        tree_.leafError(node) - tree_.leafError(left) - tree_.leafError(right);
    pending.push_back(left);
    pending.push_back(right);
  }
  const double total = std::accumulate(gains.begin(), gains.end(), 0.0);
  // A tree pruned to its root has no gains; the test avoids dividing 0 by 0 and leaves all
  // importances at 0.
  if (total > 0.0) {
    for (double& gain : gains) gain /= total;
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"feature", colNames_));
  frame.append(DataFrameColumn(L"importance", Vector(std::move(gains))));
  return frame;
}

DataFrame DecisionTreeModel::getTrainingLog() const {
  std::vector<double> index, decisionNodes, complexity, error;
  // Covers the whole sequence, including trees above the node limits, so that the row number
  // equals the index taken by select, treeRules and treeToString.
  for (std::size_t tree = 0; tree < tree_.treeCount(); ++tree) {
    index.push_back(static_cast<double>(tree));
    decisionNodes.push_back(static_cast<double>(tree_.decisionNodes(tree)));
    complexity.push_back(tree_.complexity(tree));
    error.push_back(tree_.trainingError(tree));
  }
  return withNumberColumns(DataFrame(), {{L"tree", index},
                                         {L"decisionNodes", decisionNodes},
                                         {L"complexity", complexity},
                                         {L"trainingError", error}});
}

DataFrame DecisionTreeModel::getPruningLog() const {
  // The errors exist only after prune; they have one entry per tree, so they line up with the rows
  // of the training log.
  if (validationErrors_.empty()) return {};
  return withNumberColumns(getTrainingLog(), {{L"validationError", validationErrors_},
                                              {L"standardError", validationSpreads_}});
}

// Walks the chosen tree from the root, left branch first, carrying the conditions met so far. A
// leaf two splits down gets a rule such as "a <= 3 and b > 5". The leaf column holds the node's
// index in the shared array, and records holds its weight, which is a row count only when each row
// weighs 1.
DataFrame DecisionTreeModel::treeRules(int tree) const {
  const std::size_t chosen = checkedTree(tree);
  std::vector<int> leafIndex;
  StringVector rules, predictions;
  std::vector<double> records;
  // A std::function, since the lambda has to call itself by name.
  std::function<void(std::size_t, const WString&)> visit = [&](std::size_t node,
                                                               const WString& rule) {
    const TreeNode& at = tree_.nodes()[node];
    if (tree_.isLeaf(node, chosen)) {
      leafIndex.push_back(static_cast<int>(node));
      // Only a root that is itself a leaf arrives with an empty rule.
      rules.push_back(rule.empty() ? WString(L"(all records)") : rule);
      predictions.push_back(answerText(node));
      records.push_back(at.weight);
      return;
    }
    // The text is built anew at each node, so the left branch's condition cannot leak into the
    // right one.
    const WString joint = rule.empty() ? WString() : rule + L" and ";
    const WString split = colNames_[static_cast<std::size_t>(at.field)];
    const WString threshold = kelvoNumberText(at.threshold);
    visit(static_cast<std::size_t>(at.left), joint + split + L" <= " + threshold);
    visit(static_cast<std::size_t>(at.right), joint + split + L" > " + threshold);
  };
  visit(0, L"");
  DataFrame frame;
  frame.append(DataFrameColumn(L"leaf", IntVector(leafIndex)));
  frame.append(DataFrameColumn(L"rule", rules));
  frame.append(DataFrameColumn(L"prediction", predictions));
  frame.append(DataFrameColumn(L"records", Vector(records)));
  return frame;
}

// Prints one line per node, parents before children, indented by two spaces per depth. Inner nodes
// also show the prediction they would give as leaves.
WString DecisionTreeModel::treeToString(int tree) const {
  const std::size_t chosen = checkedTree(tree);
  WString text;
  std::function<void(std::size_t, const WString&)> visit = [&](std::size_t node,
                                                               const WString& label) {
    const TreeNode& at = tree_.nodes()[node];
    text += WString(static_cast<std::size_t>(2 * at.depth), L' ') + label + L": " +
            kelvoNumberText(at.weight) + L" records, prediction " + answerText(node) + L"\n";
    if (tree_.isLeaf(node, chosen)) return;
    // With a limit of 2, nodes at depths 0 and 1 are printed, and a split node at depth 1 is
    // followed by "..." in place of its children. The leaf test comes first, so a leaf gets no
    // such mark.
    if (at.depth + 1 >= settings_.maxNumLevelsTreeDiagram) {
      text += WString(static_cast<std::size_t>(2 * (at.depth + 1)), L' ') + L"...\n";
      return;
    }
    const WString split = colNames_[static_cast<std::size_t>(at.field)];
    const WString threshold = kelvoNumberText(at.threshold);
    visit(static_cast<std::size_t>(at.left), split + L" <= " + threshold);
    visit(static_cast<std::size_t>(at.right), split + L" > " + threshold);
  };
  visit(0, L"root");
  return text;
}

// Measures every tree of the sequence on the validation rows, stores mean loss and standard error
// per tree, then selects by the settings' tree type. The nodes themselves stay as they were, so
// another call with other data replaces the errors and chooses again.
void DecisionTreeModel::prune(const DataFrame& X, const DataFrameColumn& y) {
  const NumericRows rows = numericRows(modelColumns(X, colNames_), "validation data");
  std::vector<double> targets;
  if (isClassifier()) {
    const ClassLabels labels = classLabels(y);
    for (const WString& label : labels.classes) {
      if (std::find(classes_.begin(), classes_.end(), label) == classes_.end()) {
        throwBadModelInput("The validation target holds the class " + quoted(label) +
                           ", unknown to the model.");
      }
    }
    // The validation column numbers its classes by itself, so each index is translated through the
    // label to the model's own. If the model knows no, maybe and yes but the validation data only
    // no and yes, yes may be 1 there and must become 2 to match leafAnswer.
    for (int index : labels.indices) {
      targets.push_back(
          static_cast<double>(std::find(classes_.begin(), classes_.end(),
                                        labels.classes[static_cast<std::size_t>(index)]) -
                              classes_.begin()));
    }
  } else {
    targets = numericValues(y, "validation target");
  }
  if (targets.size() != rows.rows)
    throwBadModelInput("The validation target and data differ in rows.");
  std::vector<double> errors, spreads;
  for (std::size_t tree = 0; tree < tree_.treeCount(); ++tree) {
    // Per row: 1 for a wrong class, or the squared error.
    std::vector<double> losses;
    for (std::size_t row = 0; row < rows.rows; ++row) {
      const double answer = leafAnswer(tree_.leafOf(rows.values.data() + row, rows.rows, tree));
      losses.push_back(isClassifier() ? (answer == targets[row] ? 0.0 : 1.0)
                                      : (answer - targets[row]) * (answer - targets[row]));
    }
    const auto n = static_cast<double>(losses.size());
    const double mean = std::accumulate(losses.begin(), losses.end(), 0.0) / n;
    double squares = 0.0;
    for (double loss : losses) squares += (loss - mean) * (loss - mean);
    errors.push_back(mean);
    // The standard error of the mean loss: losses 0, 0, 0, 1 have mean 0.25 and squares 0.75,
    // giving sqrt(0.75 / 3 / 4) = 0.25. A single row has no spread to estimate, so it gets 0.
    spreads.push_back(n > 1.0 ? std::sqrt(squares / (n - 1.0) / n) : 0.0);
  }
  // Both lists must be stored before select, which reads them for the choices by validation error.
  validationErrors_ = std::move(errors);
  validationSpreads_ = std::move(spreads);
  select(settings_.prunedTreeType);
}

void DecisionTreeModel::prune(const DataFrame& X, const DataFrame& Y) {
  prune(X, Supervised::targetColumn(Y));
}

// Sets selected_ by rule, at grown_ or a later tree. FullGrown and UserSpecified work without
// validation data; the other types throw until prune has run.
void DecisionTreeModel::select(TreeType type) {
  if (!isTreeType(type))
    throwBadModelInput("The tree type " + std::to_string(static_cast<int>(type)) + " is unknown.");
  if (type == TreeType::FullGrown) {
    selected_ = grown_;
    return;
  }
  if (type == TreeType::UserSpecified) {
    // Walks from the grown tree to the first with no more decision nodes than asked. A request
    // above the grown tree's own count therefore gives the grown tree.
    std::size_t tree = grown_;
    while (tree_.decisionNodes(tree) >
           static_cast<std::size_t>(settings_.prunedTreeNumDecisionNodes))
      ++tree;
    selected_ = tree;
    return;
  }
  if (validationErrors_.empty())
    throwBadModelInput("The tree has not been pruned on validation data.");
  // The grown tree and the cost-complexity subtrees of it compete; the trees
  // inside a tie of complexities do not.
  std::vector<std::size_t> candidates{grown_};
  for (std::size_t tree = grown_ + 1; tree < validationErrors_.size(); ++tree) {
    if (tree_.isCostComplexityTree(tree)) candidates.push_back(tree);
  }
  std::size_t best = grown_;
  for (std::size_t tree : candidates) {
    // Equal errors go to the later tree, which is the smaller one: errors 0.10, 0.08 and 0.08
    // choose the third.
    if (validationErrors_[tree] <= validationErrors_[best]) best = tree;
  }
  if (type == TreeType::BestPruned) {
    // The bound is fixed before the loop, so moving best does not widen it. With a least error of
    // 0.08 and a standard error of 0.02, the last candidate with an error of at most 0.10 wins.
    const double bound = validationErrors_[best] + validationSpreads_[best];
    for (std::size_t tree : candidates) {
      if (tree > best && validationErrors_[tree] <= bound) best = tree;
    }
  }
  selected_ = best;
}

// Takes any tree of the sequence, even one before grown_ that exceeds the node limits. A bad index
// throws before selected_ changes.
void DecisionTreeModel::select(int tree) { selected_ = checkedTree(tree); }

DataFrameVector DecisionTreeModel::toDataFrameVector() const {
  return {getTrainingLog(), getPruningLog(), getFeaturesImportance()};
}

// Copies the selected tree into a node list of its own, parents before children, and renumbers the
// links, since the shared array also holds the pruned nodes.
PmmlTree DecisionTreeModel::selectedTree() const {
  PmmlTree tree{
      getModelName(), isClassifier() ? L"classification" : L"regression", colNames_, classes_, {}};
  std::function<int(std::size_t)> addNode = [&](std::size_t node) {
    // The position is kept as an index because the recursive calls append to the same vector and
    // may move its elements.
    const auto index = static_cast<int>(tree.nodes.size());
    tree.nodes.emplace_back();
    tree.nodes.back().score = answerText(node);
    if (tree_.isLeaf(node, selected_)) {
      if (isClassifier()) tree.nodes.back().shares = classShares(node);
      return index;
    }
    const TreeNode& at = tree_.nodes()[node];
    const int low = addNode(static_cast<std::size_t>(at.left));
    const int high = addNode(static_cast<std::size_t>(at.right));
    // The reference is taken only after both children are added; one taken earlier could dangle.
    PmmlTreeNode& added = tree.nodes[static_cast<std::size_t>(index)];
    added.field = at.field;
    added.threshold = at.threshold;
    added.left = low;
    added.right = high;
    return index;
  };
  addNode(0);
  return tree;
}

WString DecisionTreeModel::modelPMML() const { return treePmml(selectedTree()); }

// Holds only the selected tree, so the rest of the pruning sequence and the validation errors are
// not in the document.
WString DecisionTreeModel::modelJSON() const {
  web::json::value document = modelDocument(
      isClassifier() ? Kelvo::ModelType::CLASSIFICATION : Kelvo::ModelType::REGRESSION,
      Kelvo::ModelAlgorithm::DECISION_TREE, getName(), getModelName(), colNames_);
  document["classes"] = jsonTexts(classes_);
  document["tree"] = treeDocument(selectedTree());
  return serializedDocument(document);
}

WString DecisionTreeModel::toKelvo() const { return L"{}"; }

// Checks and gathers what growing needs. Classifier targets become class indices stored as
// doubles; a regression leaves classes and priors empty, and grownTreeModel tells the two kinds
// apart by that.
TreeData treeData(const DataFrame& X, const DataFrameColumn& y, bool classifier,
                  const RowWeights& weights, const PriorProbabilities& priors) {
  TreeData data;
  data.rows = numericRows(X, "training data");
  if (y.size() != data.rows.rows)
    throwBadModelInput("The target column and the training data differ in rows.");
  data.colNames = X.getColNames();
  data.targetName = y.getName();
  data.weights = weights.forRows(data.rows.rows);
  if (classifier) {
    const ClassLabels labels = classLabels(y);
    if (labels.classes.size() < 2) throwBadModelInput("The target column holds only one class.");
    data.classes = labels.classes;
    data.targets.assign(labels.indices.begin(), labels.indices.end());
    // The weighted training shares are passed along for the priors to draw on, so the weights must
    // be set before this point.
    data.priors = priors.priorsOf(data.classes,
                                  classShares(labels.indices, data.weights, data.classes.size()));
  } else {
    data.targets = numericValues(y, "target");
  }
  return data;
}

// Splits are grown first, then each row is added with its target and weight, and only then is the
// sequence built. The model's constructor reads the tree counts and the root's class weights, so
// it has to come last. The grower gets twice the leaf minimum, 10 for a minimum of 5, as a node
// with fewer records cannot give two leaves of that size.
DecisionTreeModel grownTreeModel(const TreeData& data, const TreeSettings& settings) {
  PrunedTree tree(
      grownTreeSplits(data.rows, data.targets, data.weights, !data.classes.empty(),
                      settings.maxNumLevels, std::max(2, 2 * settings.minNumRecordsInLeaves)),
      data.classes.size());
  for (std::size_t row = 0; row < data.rows.rows; ++row) {
    tree.addRow(data.rows.values.data() + row, data.rows.rows, data.targets[row],
                data.weights[row]);
  }
  tree.buildSequence();
  return DecisionTreeModel(data.colNames, data.targetName, data.classes, data.priors,
                           std::move(tree), settings);
}

DecisionTreeModel DecisionTreeEstimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  // Runs before any data is read, so a request for categorical columns fails at once.
  categorical_.requireNone(kAlgorithm);
  DecisionTreeModel model =
      grownTreeModel(treeData(X, y, classifier_, weights_, priors_), settings_);
  model.setName(getName());
  return model;
}

DecisionTreeModel DecisionTreeEstimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

DecisionTreeModel DecisionTreeEstimator::fit(const DataFrame& trainX, const DataFrame& validX,
                                             const DataFrameColumn& trainY,
                                             const DataFrameColumn& validY) const {
  DecisionTreeModel model = fit(trainX, trainY);
  // Without validation rows prune is skipped, the tree within the node limits stays selected and
  // prunedTreeType has no effect.
  if (!validX.empty()) model.prune(validX, validY);
  return model;
}

DecisionTreeModel DecisionTreeEstimator::fit(const DataFrame& trainX, const DataFrame& validX,
                                             const DataFrame& trainY,
                                             const DataFrame& validY) const {
  DecisionTreeModel model = fit(trainX, Supervised::targetColumn(trainY));
  if (!validX.empty()) model.prune(validX, Supervised::targetColumn(validY));
  return model;
}

std::shared_ptr<Supervised::Modelable> DecisionTreeEstimator::internal_fit(
    const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<DecisionTreeModel>(fit(X, y));
}

std::shared_ptr<Supervised::Modelable> DecisionTreeEstimator::validated_fit(
    const DataFrame& X, const DataFrameColumn& y, const DataFrame& validX,
    const DataFrame& validY) const {
  DecisionTreeModel model = fit(X, y);
  // Follows the same rule as the public fit with validation data: an empty frame means no pruning.
  if (!validX.empty()) model.prune(validX, Supervised::targetColumn(validY));
  return std::make_shared<DecisionTreeModel>(std::move(model));
}

// The names must match those in readTreeSettings, or a setting would be lost when the text is read
// back.
void writeTreeSettings(const TreeSettings& settings, web::json::value& document) {
  document["maxNumLevels"] = web::json::value::number(settings.maxNumLevels);
  document["maxNumLevelsTreeDiagram"] = web::json::value::number(settings.maxNumLevelsTreeDiagram);
  document["maxNumNodes"] = web::json::value::number(settings.maxNumNodes);
  document["maxNumSplits"] = web::json::value::number(settings.maxNumSplits);
  document["minNumRecordsInLeaves"] = web::json::value::number(settings.minNumRecordsInLeaves);
  document["prunedTreeType"] = web::json::value::number(static_cast<int>(settings.prunedTreeType));
  document["prunedTreeNumDecisionNodes"] =
      web::json::value::number(settings.prunedTreeNumDecisionNodes);
  document["successClass"] = web::json::value::string(toUtf8(settings.successClass));
  document["successProbability"] = web::json::value::number(settings.successProbability);
}

TreeSettings readTreeSettings(const KelvoSettings& text, const TreeSettings& current) {
  TreeSettings values = current;
  text.read(L"maxNumLevels", values.maxNumLevels);
  text.read(L"maxNumLevelsTreeDiagram", values.maxNumLevelsTreeDiagram);
  text.read(L"maxNumNodes", values.maxNumNodes);
  text.read(L"maxNumSplits", values.maxNumSplits);
  text.read(L"minNumRecordsInLeaves", values.minNumRecordsInLeaves);
  // The word is read into an int, so the cast back may yield a value outside the enumeration;
  // checkTreeSettings then rejects it.
  int treeType = static_cast<int>(values.prunedTreeType);
  text.readWord(L"prunedTreeType", treeType);
  values.prunedTreeType = static_cast<TreeType>(treeType);
  text.read(L"prunedTreeNumDecisionNodes", values.prunedTreeNumDecisionNodes);
  text.read(L"successClass", values.successClass);
  text.read(L"successProbability", values.successProbability);
  // Checks the merged settings as a whole, so values kept from current are tested again along with
  // the new ones.
  checkTreeSettings(values);
  return values;
}

// Throws on the first setting out of range. The two growth limits may be 0, which the model takes
// as no limit, while the level counts and the leaf minimum start at 1.
void checkTreeSettings(const TreeSettings& settings) {
  if (settings.maxNumLevels < 1) throwBadModelInput("maxNumLevels must be at least 1.");
  if (settings.maxNumLevelsTreeDiagram < 1)
    throwBadModelInput("maxNumLevelsTreeDiagram must be at least 1.");
  if (settings.maxNumNodes < 0) throwBadModelInput("maxNumNodes cannot be negative.");
  if (settings.maxNumSplits < 0) throwBadModelInput("maxNumSplits cannot be negative.");
  if (settings.minNumRecordsInLeaves < 1)
    throwBadModelInput("minNumRecordsInLeaves must be at least 1.");
  if (!isTreeType(settings.prunedTreeType)) {
    throwBadModelInput("The tree type " +
                       std::to_string(static_cast<int>(settings.prunedTreeType)) + " is unknown.");
  }
  if (settings.prunedTreeNumDecisionNodes < 0)
    throwBadModelInput("prunedTreeNumDecisionNodes cannot be negative.");
  // Called for its check alone; the returned probability is dropped.
  checkedSuccessProbability(settings.successProbability);
}

void writePriors(const PriorProbabilities& priors, web::json::value& document) {
  document["priorProbMethod"] =
      web::json::value::number(static_cast<int>(priors.getPriorProbMethod()));
  web::json::value custom = web::json::value::object();
  // The custom priors are written whatever the method is, so switching methods does not lose them
  // from the text.
  for (const auto& [name, prior] : priors.customPriors())
    custom[toUtf8(name)] = web::json::value::number(prior);
  document["priorProbs"] = custom;
}

void readPriors(const KelvoSettings& settings, PriorProbabilities& priors) { priors.read(settings); }

WString DecisionTreeEstimator::toKelvo() const {
  web::json::value document = web::json::value::object();
  writeTreeSettings(settings_, document);
  // A regression has no classes, so its text leaves the priors out.
  if (classifier_) writePriors(priors_, document);
  weights_.write(document);
  categorical_.write(document);
  return serializedDocument(document);
}

// Reads into a copy first, so that a bad value leaves the settings as they
// were.
void DecisionTreeEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // Starting from a full copy keeps what the text does not set, such as classifier_.
  DecisionTreeEstimator read = *this;
  read.settings_ = readTreeSettings(settings, settings_);
  readPriors(settings, read.priors_);
  read.weights_.read(settings.parameters());
  read.categorical_.read(settings.parameters());
  *this = read;
}

}  // namespace Vexaro
