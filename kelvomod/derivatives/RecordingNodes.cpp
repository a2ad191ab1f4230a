// The recording mode's node arrays of the Context.
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/runtime/Context.h"

#include <exception>

namespace kelvo {
namespace {

// The node the thread's counter names next in nodes (0..limit), or the one
// at the limit past it (error 2); null when there is no array.
template <class Node>
Node* takeRecordingNode(Context& context, std::vector<Node>* nodes) {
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

}  // namespace

bool Context::prepareRecordingNodes(std::int32_t limit) {
  if (limit >= 1 && threadIndex() < 0) {
    try {
      auto arrays = std::make_unique<RecordingNodeArrays>();
      arrays->gradient.resize(static_cast<std::size_t>(limit) + 1);
      arrays->intervalGradient.resize(static_cast<std::size_t>(limit) + 1);
      recordingNodes = std::move(arrays);
      return true;
    } catch (const std::exception&) {
    }
  }
  setError(kErrorNotEnoughMemory);
  return false;
}

RecordingNode* Context::nextRecordingNode() {
  const bool own = threadIndex() < 0 && recordingNodes;
  return takeRecordingNode(*this, own ? &recordingNodes->gradient : nullptr);
}

IntervalRecordingNode* Context::nextIntervalRecordingNode() {
  const bool own = threadIndex() < 0 && recordingNodes;
  return takeRecordingNode(*this, own ? &recordingNodes->intervalGradient : nullptr);
}

}  // namespace kelvo
