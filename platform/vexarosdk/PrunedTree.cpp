/*
 * Gathers training statistics on a grown tree and derives its whole pruning sequence from them.
 * Rows go in through addRow first, then buildSequence runs, and only then do questions about a
 * numbered tree make sense. The trees are not copied: they share one node array, and each node's
 * collapsedFrom tells from which tree on it counts as a leaf. The error, leaf count and row lookup
 * functions all walk from a node downwards and stop where isLeaf says so for the tree asked about.
 */
#include "platform/vexarosdk/PrunedTree.h"

#include <algorithm>
#include <cmath>

namespace Vexaro {
namespace {

// Complexities closer than this (relative to their size) tie.
constexpr double kComplexityTies = 1e-12;

}  // namespace

PrunedTree::PrunedTree(std::vector<TreeNode> nodes, std::size_t classCount)
    : nodes_(std::move(nodes)), classCount_(classCount) {
  // A class count of 0 leaves these vectors empty and marks a regressor throughout; otherwise
  // addRow indexes them by class without growing them.
  for (TreeNode& node : nodes_) node.classWeights.assign(classCount_, 0.0);
}

void PrunedTree::addRow(const double* row, std::size_t stride, double target, double weight) {
  std::size_t index = 0;
  while (true) {
    TreeNode& node = nodes_[index];
    // Every node on the path is updated, not just the leaf, because pruning needs each decision
    // node's error as if it were a leaf.
    node.weight += weight;
    if (classCount_ > 0) {
      node.classWeights[static_cast<std::size_t>(target)] += weight;
    } else {
      node.sum += weight * target;
      node.sumSquares += weight * target * target;
    }
    if (node.field < 0) return;
    // A row's values lie stride apart, starting at row. NaN fails the comparison and so goes
    // right, here as in leafOf.
    index = static_cast<std::size_t>(
        row[static_cast<std::size_t>(node.field) * stride] <= node.threshold ? node.left
                                                                             : node.right);
  }
}

double PrunedTree::leafError(std::size_t node) const {
  const TreeNode& at = nodes_[node];
  if (classCount_ > 0)
    return at.weight - *std::max_element(at.classWeights.begin(), at.classWeights.end());
  if (at.weight <= 0.0) return 0.0;
  // Targets 1 and 3 of weight 1 give 10 - 4 * 4 / 2 = 2, the squared error about their mean 2.
  // Rounding may take the difference slightly below 0, hence the floor.
  return std::max(0.0, at.sumSquares - at.sum * at.sum / at.weight);
}

bool PrunedTree::isLeaf(std::size_t node, std::size_t tree) const {
  // Nodes beneath a collapsed one keep their own collapsedFrom, so the answer only means something
  // for a node reached from the root without passing a leaf of that tree.
  return nodes_[node].field < 0 || nodes_[node].collapsedFrom <= tree;
}

double PrunedTree::subtreeError(std::size_t node, std::size_t tree) const {
  if (isLeaf(node, tree)) return leafError(node);
  return subtreeError(static_cast<std::size_t>(nodes_[node].left), tree) +
         subtreeError(static_cast<std::size_t>(nodes_[node].right), tree);
}

std::size_t PrunedTree::subtreeLeaves(std::size_t node, std::size_t tree) const {
  if (isLeaf(node, tree)) return 1;
  return subtreeLeaves(static_cast<std::size_t>(nodes_[node].left), tree) +
         subtreeLeaves(static_cast<std::size_t>(nodes_[node].right), tree);
}

double PrunedTree::trainingError(std::size_t tree) const { return subtreeError(0, tree); }

std::size_t PrunedTree::leafOf(const double* row, std::size_t stride, std::size_t tree) const {
  std::size_t index = 0;
  while (!isLeaf(index, tree)) {
    const TreeNode& node = nodes_[index];
    index = static_cast<std::size_t>(
        row[static_cast<std::size_t>(node.field) * stride] <= node.threshold ? node.left
                                                                             : node.right);
  }
  return index;
}

bool PrunedTree::sameComplexity(double first, double second) {
  // The tolerance is relative for sizes above 1 and a flat 1e-12 below.
  return std::fabs(second - first) <= kComplexityTies * std::max(1.0, std::fabs(first));
}

void PrunedTree::buildSequence() {
  decisionNodes_.clear();
  complexity_.clear();
  // Undoes any earlier sequence, so that a repeated call starts from the grown tree again.
  for (TreeNode& node : nodes_) node.collapsedFrom = std::numeric_limits<std::size_t>::max();
  double entered = 0.0;
  for (std::size_t tree = 0;;) {
    // The decision nodes of this tree in depth-first order, the left branch
    // first, each with its complexity.
    std::vector<std::pair<std::size_t, double>> links;
    std::vector<std::size_t> pending{0};
    while (!pending.empty()) {
      const std::size_t node = pending.back();
      pending.pop_back();
      if (isLeaf(node, tree)) continue;
      const double gain = leafError(node) - subtreeError(node, tree);
      // A node with error 6 as a leaf, over a subtree of 3 leaves with error 2, costs (6 - 2) / (3
      // - 1) = 2. A decision node has at least two leaves below it, so the divisor is never 0.
      links.emplace_back(node,
                         std::max(0.0, gain) / static_cast<double>(subtreeLeaves(node, tree) - 1));
      // The stack is last in, first out: right goes in first so that left is visited first.
      pending.push_back(static_cast<std::size_t>(nodes_[node].right));
      pending.push_back(static_cast<std::size_t>(nodes_[node].left));
    }
    if (tree == 0) {
      decisionNodes_.push_back(links.size());
      complexity_.push_back(0.0);
    }
    if (links.empty()) return;
    double weakest = links.front().second;
    for (const auto& link : links) weakest = std::min(weakest, link.second);
    // Keeps the recorded complexities from falling along the sequence, even when rounding makes a
    // later weakest link look cheaper.
    entered = std::max(entered, weakest);
    // The weakest links collapse one per tree, in that order. A link of the
    // tie inside one collapsed before it is gone with it; the others keep
    // their complexity, so the tie needs no new count.
    const std::size_t start = tree;
    std::size_t decisionNodes = links.size();
    std::vector<bool> gone(nodes_.size(), false);
    for (const auto& [node, complexity] : links) {
      // Parents come before their descendants in links, so a tied descendant is already marked
      // gone when its turn comes.
      if (gone[node] || !sameComplexity(weakest, complexity)) continue;
      pending.assign(1, node);
      while (!pending.empty()) {
        const std::size_t below = pending.back();
        pending.pop_back();
        // Judged by the tree this round began with, the one decisionNodes was counted on. The walk
        // takes the collapsing node and each decision node below it off the count.
        if (isLeaf(below, start)) continue;
        gone[below] = true;
        --decisionNodes;
        pending.push_back(static_cast<std::size_t>(nodes_[below].left));
        pending.push_back(static_cast<std::size_t>(nodes_[below].right));
      }
      // The weakest link ties with itself, so each round collapses at least one node and the outer
      // loop ends once the root is a leaf.
      nodes_[node].collapsedFrom = ++tree;
      decisionNodes_.push_back(decisionNodes);
      complexity_.push_back(entered);
    }
  }
}

bool PrunedTree::isCostComplexityTree(std::size_t tree) const {
  // With complexities 0, 0.5, 0.5 and 2, trees 0, 2 and 3 qualify but tree 1 does not. The last
  // tree has no successor to compare with and always qualifies.
  return tree + 1 >= treeCount() || !sameComplexity(complexity(tree), complexity(tree + 1));
}

}  // namespace Vexaro
