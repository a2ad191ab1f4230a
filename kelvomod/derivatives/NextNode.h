#pragma once
// Taking the next node of a node array (0..limit) under the calling
// thread's node counter: the recording nodes and the expression nodes of
// the analysis modes share it.

#include "kelvomod/runtime/Context.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo {

// The position (1..limit) the thread's counter names next in a node array
// of limit + 1 nodes, or the limit past it (error 2). The limit is at least
// 1.
inline std::size_t nextNodeIndex(Context& context, std::int32_t limit) {
  std::int32_t* counter = nullptr;
  context.threadState(nullptr, nullptr, nullptr, &counter);
  if (*counter >= 0 && *counter < limit) {
    ++*counter;
    return static_cast<std::size_t>(*counter);
  }
  if (*counter < INT32_MAX) ++*counter;
  context.setError(kErrorNotEnoughMemory);
  return static_cast<std::size_t>(limit);
}

// The node the thread's counter names next in nodes, or the one at the
// limit past it (error 2); null, with error 2, when there is no array of at
// least two nodes.
template <class Node>
Node* nextNodeOf(Context& context, std::vector<Node>* nodes) {
  if (!nodes || nodes->size() < 2) {
    context.setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  return &(*nodes)[nextNodeIndex(context, static_cast<std::int32_t>(nodes->size() - 1))];
}

}  // namespace kelvo
