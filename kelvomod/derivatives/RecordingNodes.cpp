// The recording mode's node arrays of the Context.
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/derivatives/NextNode.h"
#include "kelvomod/runtime/Context.h"

#include <exception>

namespace kelvo {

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
  return nextNodeOf(*this, own ? &recordingNodes->gradient : nullptr);
}

IntervalRecordingNode* Context::nextIntervalRecordingNode() {
  const bool own = threadIndex() < 0 && recordingNodes;
  return nextNodeOf(*this, own ? &recordingNodes->intervalGradient : nullptr);
}

}  // namespace kelvo
