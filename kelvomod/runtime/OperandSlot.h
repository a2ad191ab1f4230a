#pragma once
// How the expression-analysis payloads name an operand: a code, the analysis
// node the operand stands for, and a variable or node index.

#include "kelvomod/runtime/ValueKind.h"

#include <cstdint>

namespace kelvo {

struct OperandSlot {
  // A fresh slot: the unknown-type code, no node, the given index.
  OperandSlot& init(std::int32_t slotIndex) {
    code = kind::unknownType;
    node = nullptr;
    index = slotIndex;
    return *this;
  }
  OperandSlot& assign(const OperandSlot& src) {
    code = src.code;
    node = src.node;
    index = src.index;
    return *this;
  }

  std::int32_t code = kind::unknownType;
  void* node = nullptr;    // the analysis node of the operand, not owned
  std::int32_t index = 0;  // a variable or node index; 0 = none
};

}  // namespace kelvo
