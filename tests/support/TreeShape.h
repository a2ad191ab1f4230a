#pragma once
// Measures search trees whose nodes have left and right links.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kelvo::test {

// The number of nodes on the longest path from the root to a leaf, counted
// without recursion so that a degenerate tree cannot exhaust the stack.
template <class Node>
std::int32_t treeDepth(const Node* root) {
  std::int32_t deepest = 0;
  std::vector<std::pair<const Node*, std::int32_t>> pending;
  if (root) pending.emplace_back(root, 1);
  while (!pending.empty()) {
    const auto [n, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    if (n->left) pending.emplace_back(n->left, depth + 1);
    if (n->right) pending.emplace_back(n->right, depth + 1);
  }
  return deepest;
}

}  // namespace kelvo::test
