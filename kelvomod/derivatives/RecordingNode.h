#pragma once
// A node of the recording mode: a derivative kernel that records builds its
// result in the next node of the calling thread's node array and writes
// there what it did: the operation code, the constant operand and how each
// operand was named. Kind 7 records in RecordingNode, kind 11 in
// IntervalRecordingNode (its constant a point interval).

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/runtime/OperandSlot.h"

#include <cstdint>
#include <vector>

namespace kelvo {

template <class Payload, class Constant>
struct RecordingNodeOf {
  Payload result;  // the operation's result
  Payload second;
  std::int32_t operation = 0;
  Constant constant{};
  OperandSlot left;
  OperandSlot right;
};

using RecordingNode = RecordingNodeOf<GradientValue, double>;
using IntervalRecordingNode = RecordingNodeOf<IntervalGradientValue, Interval>;

// How a node names a number operand.
inline OperandSlot recordedNumberOperand() {
  OperandSlot slot;
  slot.init(0);
  return slot;
}

// Whether the calling thread's kernels record.
inline bool threadRecordsOperations(const Context& c) {
  const ThreadSlotState* s = c.slotState(c.threadIndex());
  return s ? s->recordOperations : c.recordOperations;
}

// The node arrays of a thread: nodes 0..limit of each kind, node 0 unused.
struct RecordingNodeArrays {
  std::vector<RecordingNode> gradient;
  std::vector<IntervalRecordingNode> intervalGradient;
};

}  // namespace kelvo
