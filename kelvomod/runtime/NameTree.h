#pragma once
// The search tree shared by the symbol table and the qualified-name index: a
// binary tree ordered by the exact name (compared as wcscmp does), kept
// height-balanced so that names inserted in sorted order still give a tree
// of logarithmic depth. A node type provides `name`, `namePrefix` (the
// packed prefix of its name), `left`, `right`, `parent` and `treeHeight` (1
// for a leaf).

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvo::nametree {

// Where a search for a name ended: the node of that name, or the node under
// which a node of that name belongs (null for an empty tree) and on which
// side.
template <class Node>
struct Probe {
  Node* match = nullptr;
  Node* parent = nullptr;
  bool left = false;
};

// The order of a and b as std::wstring_view::compare gives it (character by
// character, then the shorter first), compared in line: names are short, and
// a library call per node was most of the time of a search.
inline int compareNames(std::wstring_view a, std::wstring_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The first eight characters of a name packed into one number, 8 bits each
// as the character's code plus one and 0 past the end (the first character
// in the highest byte), so that two names whose packed prefixes differ are
// ordered as their prefixes are. No prefix (0) for the empty name and for a
// name with a character outside 0 to 0xFE among its first eight: such names
// are always compared in full. A node keeps the prefix of its name beside
// its links, so that most steps of a search never read the name's
// characters.
struct PackedPrefix {
  std::uint64_t bits = 0;

  bool empty() const { return bits == 0; }
  auto operator<=>(const PackedPrefix&) const = default;
};

inline PackedPrefix packedPrefix(std::wstring_view name) {
  PackedPrefix packed;
  for (std::size_t i = 0; i < 8; ++i) {
    std::uint64_t slot = 0;
    if (i < name.size()) {
      if (name[i] < 0 || name[i] > 0xFE) return {};
      slot = static_cast<std::uint64_t>(name[i]) + 1;
    }
    packed.bits = packed.bits << 8 | slot;
  }
  return packed;
}

template <class Node>
Probe<Node> search(Node* root, std::wstring_view name) {
  Probe<Node> probe;
  const PackedPrefix prefix = packedPrefix(name);
  for (Node* n = root; n;) {
    const bool prefixesOrder = !prefix.empty() && !n->namePrefix.empty() && prefix != n->namePrefix;
    const int order =
        prefixesOrder ? (prefix < n->namePrefix ? -1 : 1) : compareNames(name, n->name);
    if (order == 0) {
      probe.match = n;
      return probe;
    }
    probe.parent = n;
    probe.left = order < 0;
    n = probe.left ? n->left : n->right;
  }
  return probe;
}

// Links a new leaf at the place the probe found.
template <class Node>
void attach(Node*& root, const Probe<Node>& at, Node* node) {
  node->parent = at.parent;
  if (!at.parent)
    root = node;
  else if (at.left)
    at.parent->left = node;
  else
    at.parent->right = node;
}

template <class Node>
int heightOf(const Node* n) {
  return n ? n->treeHeight : 0;
}

template <class Node>
void updateHeight(Node* n) {
  n->treeHeight = static_cast<std::uint8_t>(1 + std::max(heightOf(n->left), heightOf(n->right)));
}

// Puts child in the place that old had under parent (or at the root).
template <class Node>
void replaceChild(Node*& root, Node* parent, const Node* old, Node* child) {
  if (!parent)
    root = child;
  else if (parent->left == old)
    parent->left = child;
  else
    parent->right = child;
  if (child) child->parent = parent;
}

// Lifts x's child on the `up` side into x's place; x becomes that child's
// child on the `down` side. rotate(root, x, &Node::right, &Node::left) is a
// left rotation.
template <class Node>
Node* rotate(Node*& root, Node* x, Node* Node::*up, Node* Node::*down) {
  Node* y = x->*up;
  replaceChild(root, x->parent, x, y);
  x->*up = y->*down;
  if (x->*up) (x->*up)->parent = x;
  y->*down = x;
  x->parent = y;
  updateHeight(x);
  updateHeight(y);
  return y;
}

// Restores the height balance on the path from a new leaf to the root. Three
// names inserted in order end as the middle name with the other two as its
// children. The walk stops at the first node whose height the insertion left
// unchanged, or after a rotation (which gives the subtree back its height
// from before the insertion): the nodes above are then as they were.
template <class Node>
void rebalanceFrom(Node*& root, Node* leaf) {
  for (Node* n = leaf->parent; n; n = n->parent) {
    const auto heightBefore = n->treeHeight;
    updateHeight(n);
    const int balance = heightOf(n->left) - heightOf(n->right);
    if (balance > 1) {
      if (heightOf(n->left->left) < heightOf(n->left->right))
        rotate(root, n->left, &Node::right, &Node::left);
      rotate(root, n, &Node::left, &Node::right);
      return;
    }
    if (balance < -1) {
      if (heightOf(n->right->right) < heightOf(n->right->left))
        rotate(root, n->right, &Node::left, &Node::right);
      rotate(root, n, &Node::right, &Node::left);
      return;
    }
    if (n->treeHeight == heightBefore) return;
  }
}

// Calls visit on every node, walking with an explicit stack of pending left
// subtrees instead of recursion.
template <class Node, class Visit>
void forEach(Node* root, Visit visit) {
  std::vector<Node*> pending;
  for (Node* n = root; n || !pending.empty();) {
    if (!n) {
      n = pending.back();
      pending.pop_back();
    }
    visit(n);
    if (n->left) pending.push_back(n->left);
    n = n->right;
  }
}

}  // namespace kelvo::nametree
