// The recording mode's node arrays of the Context and of its worker slots.
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/derivatives/NextNode.h"
#include "kelvomod/runtime/Context.h"

#include <exception>

namespace kelvo {

namespace {

// The calling thread's node arrays: the Context's own, or its worker
// slot's; null for a thread outside the slots.
LayerOwned<RecordingNodeArrays>* threadRecordingNodes(Context& context) {
  if (context.threadIndex() < 0) return &context.recordingNodes;
  ThreadSlotState* slot = context.slotState(context.threadIndex());
  return slot ? &slot->recordingNodes : nullptr;
}

}  // namespace

bool Context::prepareRecordingNodes(std::int32_t limit) {
  auto* own = threadRecordingNodes(*this);
  if (limit >= 1 && own) {
    try {
      auto arrays = std::make_unique<RecordingNodeArrays>();
      arrays->gradient.resize(static_cast<std::size_t>(limit) + 1);
      arrays->intervalGradient.resize(static_cast<std::size_t>(limit) + 1);
      *own = std::move(arrays);
      return true;
    } catch (const std::exception&) {
    }
  }
  setError(kErrorNotEnoughMemory);
  return false;
}

RecordingNode* Context::nextRecordingNode() {
  const auto* own = threadRecordingNodes(*this);
  return nextNodeOf(*this, own && *own ? &(*own)->gradient : nullptr);
}

IntervalRecordingNode* Context::nextIntervalRecordingNode() {
  const auto* own = threadRecordingNodes(*this);
  return nextNodeOf(*this, own && *own ? &(*own)->intervalGradient : nullptr);
}

}  // namespace kelvo
