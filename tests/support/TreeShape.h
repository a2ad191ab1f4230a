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

// The number of nodes under root (itself included) whose stored treeHeight
// is not the height of their subtree, or whose two subtrees differ in height
// by more than one. Recursive: check treeDepth first, so that only a tree of
// bounded depth gets here.
template <class Node>
std::int32_t unbalancedNodes(const Node* root) {
  std::int32_t wrong = 0;
  const auto height = [&wrong](const auto& self, const Node* n) -> std::int32_t {
    if (!n) return 0;
    const std::int32_t left = self(self, n->left);
    const std::int32_t right = self(self, n->right);
    const std::int32_t own = 1 + std::max(left, right);
    if (n->treeHeight != own || left - right > 1 || right - left > 1) ++wrong;
    return own;
  };
  height(height, root);
  return wrong;
}

}  // namespace kelvo::test
