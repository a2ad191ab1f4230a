#pragma once
// What the node kernels of kinds 8, 12, 16, 19 and 23 share: the payload of
// a node Value, the context a kernel takes its node from, and the operand
// references a node records (the operands' own references, empty for a
// number).

#include "kelvomod/derivatives/NodeSlots.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

template <class Node>
Node& nodeOf(const Value& v) {
  return static_cast<Node&>(*v.payload);
}

// The context of a node operand: the payload's, else the Value's.
template <class Node>
Context* nodeContext(const Value& v) {
  const Node& node = nodeOf<Node>(v);
  return node.context ? node.context : v.context;
}

// The node's operand references: copies of the operands' own references,
// empty ({33, none, 0}) where the operand is a number (null).
inline void recordOperands(NodeSlots& node, const NodeSlots* first, const NodeSlots* second) {
  if (first)
    node.operands[0].assign(first->own);
  else
    node.operands[0].init(0);
  if (second)
    node.operands[1].assign(second->own);
  else
    node.operands[1].init(0);
}

}  // namespace kelvo
