#pragma once
// The trees of a random forest: each split is the best threshold (Gini
// impurity of a classifier, squared error of a regressor) over a fresh
// random choice of columns, drawn at that split; columns constant in the
// node are passed over and do not count. The rows are sorted by each column
// once for the whole forest; a tree keeps each node's rows in that order,
// so a split is found in one pass over a column.

#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/PrunedTree.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Vexaro {

struct RandomSplitSettings {
  std::size_t columnsPerSplit = 1;  // at least 1
  int maxDepth = 10;                // the root at depth 0
  double minSplitRecords = 2;       // a node of fewer records is a leaf
  double minLeafRecords = 1;        // nor is a split made that leaves fewer
};

class RandomSplitTrees {
 public:
  // Sorts the rows by each column; data must outlive the grower.
  explicit RandomSplitTrees(const TreeData& data);

  // A tree over the rows with records[row] copies of each (a bootstrap
  // sample: rows without a copy are left out), splits only. The column
  // choices are drawn from columns.
  std::vector<TreeNode> grow(const std::vector<std::uint32_t>& records,
                             const RandomSplitSettings& settings, std::mt19937& columns);

 private:
  struct Split;
  struct Node;
  // The node's best split over one column, when it beats best.
  void bestSplitOf(std::size_t col, const Node& node, const RandomSplitSettings& settings,
                   Split& best) const;
  // Moves the node's rows of every column into the split's order: the rows
  // at or below the threshold first, each part in its sorted order.
  std::size_t partition(const Node& node, const Split& split);
  double value(std::size_t row, std::size_t col) const {
    return data_.rows.values[col * data_.rows.rows + row];
  }

  const TreeData& data_;
  std::size_t classCount_;
  std::vector<std::vector<std::uint32_t>> byColumn_;  // all rows, sorted by each column
  // Per tree: the sample's rows sorted by each column (column after
  // column), each node a range of positions in every column.
  std::vector<std::uint32_t> sorted_;
  std::vector<std::uint32_t> scratch_;
  std::vector<double> weights_;  // per row: its weight times its records
  std::vector<std::uint32_t> records_;
  std::vector<unsigned char> goesLeft_;
  std::size_t sampleRows_ = 0;
};

}  // namespace Vexaro
