#pragma once
// A binary tree of threshold splits with its cost-complexity pruning
// sequence. Tree 0 of the sequence is the grown tree; each next tree
// collapses the weakest link of the one before (the decision node whose
// error gain per leaf removed is least) down to the root alone. Links whose
// costs tie are collapsed one at a time, the first in depth-first order
// (left branch first) before the others, so the trees of a tie follow each
// other with the same complexity and the last of them is the tree that the
// cost-complexity value selects. A node
// holds the weighted statistics of the training rows that reach it: class
// weights of a classifier, or the weight, sum and sum of squares of a
// regressor's target.

#include "platform/pellum/StringVector.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace Vexaro {

struct TreeNode {
  int field = -1;  // the column of the split; -1 at a leaf of the grown tree
  double threshold = 0.0;
  int left = -1;   // values at or below the threshold
  int right = -1;  // values above it
  int depth = 0;
  double weight = 0.0;
  std::vector<double> classWeights;  // classifier only
  double sum = 0.0;                  // regressor only
  double sumSquares = 0.0;           // regressor only
  // The first tree of the sequence in which the node is a leaf.
  std::size_t collapsedFrom = std::numeric_limits<std::size_t>::max();
};

class PrunedTree {
 public:
  PrunedTree() = default;
  // nodes: node 0 the root, every split's children inside; classCount 0
  // for a regressor. The statistics are filled by addRow.
  PrunedTree(std::vector<TreeNode> nodes, std::size_t classCount);

  // Adds a training row's statistics on its path from the root; target is
  // the class index of a classifier.
  void addRow(const double* row, std::size_t stride, double target, double weight);
  // Builds the pruning sequence once every row is added.
  void buildSequence();

  std::size_t treeCount() const { return decisionNodes_.size(); }
  // The decision nodes and the leaves of each tree of the sequence.
  std::size_t decisionNodes(std::size_t tree) const { return decisionNodes_.at(tree); }
  // The cost-complexity at which the tree enters the sequence (0 for tree 0).
  double complexity(std::size_t tree) const { return complexity_.at(tree); }
  // The tree is the last of the sequence with its complexity: the smallest
  // subtree of least cost at that complexity.
  bool isCostComplexityTree(std::size_t tree) const;
  // The weighted training error of the tree: misclassified weight, or the
  // sum of squared errors.
  double trainingError(std::size_t tree) const;

  bool isLeaf(std::size_t node, std::size_t tree) const;
  // The leaf of tree that a row reaches.
  std::size_t leafOf(const double* row, std::size_t stride, std::size_t tree) const;
  const std::vector<TreeNode>& nodes() const { return nodes_; }
  std::size_t classCount() const { return classCount_; }
  // The node's error as a leaf: misclassified weight or squared error
  // about its mean.
  double leafError(std::size_t node) const;

 private:
  static bool sameComplexity(double first, double second);
  double subtreeError(std::size_t node, std::size_t tree) const;
  std::size_t subtreeLeaves(std::size_t node, std::size_t tree) const;

  std::vector<TreeNode> nodes_;
  std::size_t classCount_ = 0;
  std::vector<std::size_t> decisionNodes_;
  std::vector<double> complexity_;
};

}  // namespace Vexaro
