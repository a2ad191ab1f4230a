/*
 * Grows randomized decision trees on samples of the training rows without sorting anew for each
 * tree or node. The constructor sorts the row numbers once per column; grow filters those orders
 * down to the sampled rows, and from then on a node is a range of positions that holds the same
 * rows in every column's order. For each node, bestSplitOf scans the drawn columns for the best
 * cut and partition rearranges all the orders so that both children are ranges again. The working
 * arrays are members that grow overwrites, so calls on one object must not overlap.
 */
#include "platform/vexarosdk/RandomSplitTrees.h"

#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace Vexaro {

// The rows of a node: positions [begin, end) in every column's order.
struct RandomSplitTrees::Node {
  std::size_t begin = 0;
  std::size_t end = 0;
  int depth = 0;
  std::size_t index = 0;  // of its TreeNode
  double weight = 0.0;
  // Counts a row as often as it was drawn, whereas end - begin counts distinct rows; the record
  // limits in the settings are compared with this.
  double records = 0.0;
  std::vector<double> classWeights;  // a classifier's
  double sum = 0.0;                  // a regressor's weighted targets
};

struct RandomSplitTrees::Split {
  bool found = false;
  std::size_t col = 0;
  double threshold = 0.0;
  // Larger is better: the classes' sum of squared weights over the weight
  // of each side (Gini), or the squared sum of targets over the weight
  // (squared error).
  double score = -std::numeric_limits<double>::infinity();
};

RandomSplitTrees::RandomSplitTrees(const TreeData& data)
    : data_(data),
      classCount_(data.classes.size()),
      byColumn_(data.rows.cols),
      goesLeft_(data.rows.rows, 0) {
  // Row numbers are stored as 32-bit values throughout, so the count has to fit before the orders
  // are built.
  if (data.rows.rows > std::numeric_limits<std::uint32_t>::max())
    throwBadModelInput("A forest takes at most 2^32 - 1 training rows.");
  for (std::size_t col = 0; col < data.rows.cols; ++col) {
    std::vector<std::uint32_t>& order = byColumn_[col];
    order.resize(data.rows.rows);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    const double* column = data.rows.values.data() + col * data.rows.rows;
    // Equal values stay in row order, which makes the order, and the trees that follow from it,
    // reproducible.
    std::stable_sort(order.begin(), order.end(),
                     [column](std::uint32_t a, std::uint32_t b) { return column[a] < column[b]; });
  }
}

void RandomSplitTrees::bestSplitOf(std::size_t col, const Node& node,
                                   const RandomSplitSettings& settings, Split& best) const {
  const std::uint32_t* rows = sorted_.data() + col * sampleRows_;
  std::vector<double> left(classCount_, 0.0);
  double leftWeight = 0.0;
  double leftRecords = 0.0;
  double leftSum = 0.0;
  double next = value(rows[node.begin], col);
  // Each step moves one row to the left side; stopping before the last leaves the right side at
  // least one row.
  for (std::size_t at = node.begin; at + 1 < node.end; ++at) {
    const std::uint32_t row = rows[at];
    const double weight = weights_[row];
    leftWeight += weight;
    leftRecords += records_[row];
    if (classCount_ > 0) {
      left[static_cast<std::size_t>(data_.targets[row])] += weight;
    } else {
      leftSum += weight * data_.targets[row];
    }
    const double here = next;
    next = value(rows[at + 1], col);
    // Rows of equal value can't be separated by a threshold, so a cut is weighed only where the
    // value changes.
    if (here == next || leftRecords < settings.minLeafRecords) continue;
    // The right side only shrinks from here on, so no later cut can satisfy the limit either.
    if (node.records - leftRecords < settings.minLeafRecords) break;
    const double rightWeight = node.weight - leftWeight;
    if (leftWeight <= 0.0 || rightWeight <= 0.0) continue;
    double score;
    if (classCount_ > 0) {
      double leftSquares = 0.0;
      double rightSquares = 0.0;
      for (std::size_t c = 0; c < classCount_; ++c) {
        const double right = node.classWeights[c] - left[c];
        leftSquares += left[c] * left[c];
        rightSquares += right * right;
      }
      // Targets A A B B of weight 1 cut in the middle score 4/2 + 4/2 = 4, but after the first row
      // only 1/1 + 5/3, about 2.67. The node's own impurity is the same for each cut and can be
      // left out.
      score = leftSquares / leftWeight + rightSquares / rightWeight;
    } else {
      const double rightSum = node.sum - leftSum;
      // The node's sum of squared targets is the same for each cut, so the largest score has the
      // least squared error.
      score = leftSum * leftSum / leftWeight + rightSum * rightSum / rightWeight;
    }
    // Strictly greater, so on a tie the cut found first stays. The threshold must be at least here
    // and below next, or partition would not reproduce the sides scored: values 1 and 2 give 1.5,
    // while neighbouring doubles may round up to next, and here is taken.
    if (score > best.score) {
      // Halfway between the two values, unless that rounds to the upper.
      const double middle = here + (next - here) / 2.0;
      best = {true, col, middle < next ? middle : here, score};
    }
  }
}

std::size_t RandomSplitTrees::partition(const Node& node, const Split& split) {
  const std::uint32_t* splitRows = sorted_.data() + split.col * sampleRows_;
  std::size_t leftCount = 0;
  for (std::size_t at = node.begin; at < node.end; ++at) {
    const std::uint32_t row = splitRows[at];
    const bool left = value(row, split.col) <= split.threshold;
    // The side is noted by row number, so the other columns can be divided without looking at the
    // split column's values.
    goesLeft_[row] = left ? 1 : 0;
    leftCount += left ? 1 : 0;
  }
  for (std::size_t col = 0; col < data_.rows.cols; ++col) {
    // The split's own column is in that order already.
    if (col == split.col) continue;
    std::uint32_t* rows = sorted_.data() + col * sampleRows_;
    std::size_t kept = node.begin;
    std::size_t moved = 0;
    for (std::size_t at = node.begin; at < node.end; ++at) {
      const std::uint32_t row = rows[at];
      if (goesLeft_[row]) {
        // Writing in place is possible because kept never runs ahead of at. Rows for the right
        // side wait in scratch_ and are appended after the loop; both groups keep their relative
        // order and so remain sorted.
        rows[kept++] = row;
      } else {
        scratch_[moved++] = row;
      }
    }
    std::copy_n(scratch_.begin(), moved, rows + kept);
  }
  return leftCount;
}

std::vector<TreeNode> RandomSplitTrees::grow(const std::vector<std::uint32_t>& records,
                                             const RandomSplitSettings& settings,
                                             std::mt19937& columns) {
  const std::size_t allRows = data_.rows.rows;
  const std::size_t cols = data_.rows.cols;
  records_ = records;
  weights_.assign(allRows, 0.0);
  sampleRows_ = 0;
  for (std::size_t row = 0; row < allRows; ++row) {
    // A row of weight 0.5 drawn 3 times counts as weight 1.5 but takes a single position in the
    // orders; a row with 0 records is out of the sample.
    weights_[row] = data_.weights[row] * records[row];
    sampleRows_ += records[row] > 0 ? 1 : 0;
  }
  sorted_.resize(sampleRows_ * cols);
  scratch_.resize(sampleRows_);
  for (std::size_t col = 0; col < cols; ++col) {
    std::uint32_t* out = sorted_.data() + col * sampleRows_;
    // Filtering an already sorted order keeps it sorted, and each column ends up with the same
    // sampleRows_ rows.
    for (std::uint32_t row : byColumn_[col]) {
      if (records[row] > 0) *out++ = row;
    }
  }

  std::vector<TreeNode> nodes(1);
  // An empty sample yields a lone root that is a leaf.
  if (sampleRows_ == 0) return nodes;
  std::vector<std::size_t> candidates(cols);
  std::vector<Node> pending(1);
  pending[0].end = sampleRows_;
  while (!pending.empty()) {
    Node node = std::move(pending.back());
    pending.pop_back();
    nodes[node.index].depth = node.depth;
    // The node's totals, and whether its targets all agree.
    node.classWeights.assign(classCount_, 0.0);
    // Column 0 stands for all of them here: the totals don't depend on the order of the rows
    // within the range.
    const std::uint32_t* rows = sorted_.data();
    const double firstTarget = data_.targets[rows[node.begin]];
    bool pure = true;
    for (std::size_t at = node.begin; at < node.end; ++at) {
      const std::uint32_t row = rows[at];
      const double target = data_.targets[row];
      node.weight += weights_[row];
      node.records += records_[row];
      if (classCount_ > 0) {
        node.classWeights[static_cast<std::size_t>(target)] += weights_[row];
      } else {
        node.sum += weights_[row] * target;
      }
      pure = pure && target == firstTarget;
    }
    // Leaving the loop body early makes the node a leaf, since its TreeNode keeps field -1.
    if (pure || node.depth >= settings.maxDepth || node.records < settings.minSplitRecords)
      continue;
    // Columns drawn one at a time without repeats until enough of them
    // vary within the node.
    std::iota(candidates.begin(), candidates.end(), std::size_t{0});
    Split best;
    std::size_t varying = 0;
    for (std::size_t drawn = 0; drawn < cols && varying < settings.columnsPerSplit; ++drawn) {
      std::uniform_int_distribution<std::size_t> pick(drawn, cols - 1);
      // Swapping the pick to the front keeps later draws, which start at drawn, from choosing it
      // again.
      std::swap(candidates[drawn], candidates[pick(columns)]);
      const std::size_t col = candidates[drawn];
      const std::uint32_t* byValue = sorted_.data() + col * sampleRows_;
      // In sorted order, equal first and last values mean a constant column. It doesn't count
      // towards columnsPerSplit, so with 2 wanted and the first draw constant, a third column is
      // drawn if there is one.
      if (value(byValue[node.begin], col) == value(byValue[node.end - 1], col)) continue;
      ++varying;
      bestSplitOf(col, node, settings, best);
    }
    // Columns may vary and still offer no cut, for instance when each would leave a side below
    // minLeafRecords.
    if (!best.found) continue;
    const std::size_t leftCount = partition(node, best);
    const std::size_t leftIndex = nodes.size();
    nodes.resize(nodes.size() + 2);
    // Taken only after the resize, which may move the nodes and would leave an earlier reference
    // dangling.
    TreeNode& split = nodes[node.index];
    split.field = static_cast<int>(best.col);
    split.threshold = best.threshold;
    split.left = static_cast<int>(leftIndex);
    split.right = static_cast<int>(leftIndex + 1);
    Node right;
    right.begin = node.begin + leftCount;
    right.end = node.end;
    right.depth = node.depth + 1;
    right.index = leftIndex + 1;
    Node left;
    left.begin = node.begin;
    left.end = node.begin + leftCount;
    left.depth = node.depth + 1;
    left.index = leftIndex;
    // The left child is pushed last and grown first. This order decides which node uses which
    // random draws, so changing it changes the trees grown from the same generator state.
    pending.push_back(std::move(right));
    pending.push_back(std::move(left));
  }
  // The nodes carry the splits and depths only; their weights and sums are still at the defaults.
  return nodes;
}

}  // namespace Vexaro
