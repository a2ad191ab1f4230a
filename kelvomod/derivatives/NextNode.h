#pragma once
// Taking the next node of a node array (0..limit) under the calling
// thread's node counter: the recording nodes and the expression nodes of
// the analysis modes share it.

#include "kelvomod/runtime/Context.h"

#include <cstdint>
#include <vector>

namespace kelvo {

// The node the thread's counter names next in nodes, or the one at the
// limit past it (error 2); null, with error 2, when there is no array of at
// least two nodes.
template <class Node>
Node* nextNodeOf(Context& context, std::vector<Node>* nodes) {
  if (!nodes || nodes->size() < 2) {
    context.setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  std::int32_t* counter = nullptr;
  context.threadState(nullptr, nullptr, nullptr, &counter);
  const auto limit = static_cast<std::int32_t>(nodes->size() - 1);
  if (*counter >= 0 && *counter < limit) {
    ++*counter;
    return &(*nodes)[static_cast<std::size_t>(*counter)];
  }
  if (*counter < INT32_MAX) ++*counter;
  context.setError(kErrorNotEnoughMemory);
  return &(*nodes)[static_cast<std::size_t>(limit)];
}

}  // namespace kelvo
