#pragma once
// The tree splits that the decision trees grow on OpenCV's ml module.

#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/PrunedTree.h"

#include <vector>

namespace Vexaro {

// The splits of a single tree grown on the rows (Gini splits of class
// indices when classifier, else variance splits of the numbers), at most
// maxDepth deep and splitting nodes of at least minSplit rows; node 0 is
// the root, the statistics are left empty.
std::vector<TreeNode> grownTreeSplits(const NumericRows& rows, const std::vector<double>& targets,
                                      const std::vector<double>& weights, bool classifier,
                                      int maxDepth, int minSplit);

}  // namespace Vexaro
