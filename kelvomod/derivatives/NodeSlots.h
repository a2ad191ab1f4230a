#pragma once
// The three operand slots that the expression-node payloads (kinds 8, 12,
// 16, 19 and 23) keep: their two operands and their own reference. A node
// seeded as a decision variable is a leaf: no operands, and its own slot
// carries the variable's position.

#include "kelvomod/runtime/OperandSlot.h"

#include <array>
#include <cstdint>

namespace kelvo {

class Context;

struct NodeSlots {
  // The leaf of variable v: operand slots {33, none, 0}, own slot
  // {33, none, v}; bound to the context.
  void seedLeaf(std::int32_t v, Context* c) {
    operands[0].init(0);
    operands[1].init(0);
    own.init(v);
    context = c;
  }
  // Every slot and the context copied; the slots' nodes are shared.
  void assignSlots(const NodeSlots& source) {
    operands[0].assign(source.operands[0]);
    operands[1].assign(source.operands[1]);
    own.assign(source.own);
    context = source.context;
  }

  std::array<OperandSlot, 2> operands;
  OperandSlot own;
  Context* context = nullptr;  // not owned
};

}  // namespace kelvo
