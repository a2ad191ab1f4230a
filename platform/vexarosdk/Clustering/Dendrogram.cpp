/*
 * Lays out a merging history as a tree by walking it down from the last merge. Nodes 0 to n - 1
 * are the points and node n + k is merge k, so each merge must name only lower-numbered nodes for
 * the recursion to end. The walk fills the leaf members, labels and segments together, and the two
 * frames are built from them once it is done.
 */
#include "platform/vexarosdk/Clustering/Dendrogram.h"

#include "platform/vexarosdk/Clustering/Hierarchical.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <functional>

namespace Vexaro::Clustering::Hierarchical {

Dendrogram::Dendrogram(std::size_t n, const std::vector<Merge>& merges, int numLeaves) {
  // Adding 1 to the merges avoids subtracting from an unsigned n.
  if (n == 0 || merges.size() + 1 != n)
    throwBadModelInput("The merging history does not join all points.");
  if (numLeaves < 0 || static_cast<std::size_t>(numLeaves) > n) {
    throwBadModelInput(
        "The number of dendrogram leaves must lie between 1 and the number of points.");
  }
  const std::size_t leaves = numLeaves == 0 ? n : static_cast<std::size_t>(numLeaves);
  // With n = 5 and 3 leaves this is 2: merges 0 and 1 (nodes 5 and 6) stay hidden inside leaves,
  // while merges 2 and 3 (nodes 7 and 8) are drawn.
  const std::size_t firstDrawn = n - leaves;  // merges before it form the leaves
  const auto isDrawn = [&](int node) { return node >= static_cast<int>(n + firstDrawn); };
  const auto mergeOf = [&](int node) -> const Merge& {
    return merges[static_cast<std::size_t>(node) - n];
  };

  // Gathers the row numbers below a node, going through merges whether or not they are drawn.
  std::function<void(int, IntVector&)> collectPoints = [&](int node, IntVector& points) {
    if (node < static_cast<int>(n)) {
      points.push_back(node + 1);
      return;
    }
    collectPoints(mergeOf(node).first, points);
    collectPoints(mergeOf(node).second, points);
  };

  IntVector positions;
  StringVector labels;
  std::vector<double> x0, y0, x1, y1;
  // Places the node's subtree; answers its x position and height.
  std::function<std::pair<double, double>(int)> place = [&](int node) -> std::pair<double, double> {
    if (!isDrawn(node)) {
      IntVector points;
      collectPoints(node, points);
      std::sort(points.begin(), points.end());
      // The position is the size before the push plus 1, which equals the size after it, returned
      // below as x. The label also has to be made before points is moved away.
      positions.push_back(static_cast<int>(leafMembers_.size()) + 1);
      labels.push_back(points.size() == 1 ? WString(std::to_wstring(points[0]))
                                          : L"(" + std::to_wstring(points.size()) + L")");
      leafMembers_.push_back(std::move(points));
      return {static_cast<double>(leafMembers_.size()),
              node < static_cast<int>(n) ? 0.0 : mergeOf(node).height};
    }
    const Merge& merge = mergeOf(node);
    // The first cluster must be placed before the second, because leaves take their positions in
    // the order they are reached.
    const auto [firstX, firstY] = place(merge.first);
    const auto [secondX, secondY] = place(merge.second);
    const auto addSegment = [&](double ax, double ay, double bx, double by) {
      x0.push_back(ax);
      y0.push_back(ay);
      x1.push_back(bx);
      y1.push_back(by);
    };
    // For leaves at x 1 and 2 with height 0, merged at 3, the segments run (1,0)-(1,3),
    // (1,3)-(2,3) and (2,0)-(2,3); the merge itself then stands at x 1.5.
    addSegment(firstX, firstY, firstX, merge.height);
    addSegment(firstX, merge.height, secondX, merge.height);
    addSegment(secondX, secondY, secondX, merge.height);
    return {(firstX + secondX) / 2.0, merge.height};
  };
  // The last merge is the root; a single point has no merges and is its own root, node 0.
  const int root = merges.empty() ? 0 : static_cast<int>(n + merges.size() - 1);
  place(root);

  axisLabels_.append(DataFrameColumn(L"position", std::move(positions)));
  axisLabels_.append(DataFrameColumn(L"label", std::move(labels)));
  segments_.append(DataFrameColumn(L"x0", Vector(std::move(x0))));
  segments_.append(DataFrameColumn(L"y0", Vector(std::move(y0))));
  segments_.append(DataFrameColumn(L"x1", Vector(std::move(x1))));
  segments_.append(DataFrameColumn(L"y1", Vector(std::move(y1))));
}

IntVector Dendrogram::getDendrogramLeafMembers(int position) const {
  // The lower bound is tested before the cast, which would turn a negative position into a huge
  // one.
  if (position < 1 || static_cast<std::size_t>(position) > leafMembers_.size()) {
    throwBadModelInput("The dendrogram has no leaf at position " + std::to_string(position) + ".");
  }
  return leafMembers_[static_cast<std::size_t>(position) - 1];
}

DataFrameVector Dendrogram::toDataFrameVector() const {
  return DataFrameVector({axisLabels_, segments_});
}

WString Dendrogram::toString() const {
  // Each drawn merge added three segments.
  return L"Dendrogram with " + std::to_wstring(leafMembers_.size()) + L" leaves and " +
         std::to_wstring(segments_.getNumRows() / 3) + L" drawn merges";
}

}  // namespace Vexaro::Clustering::Hierarchical
