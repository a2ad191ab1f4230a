#pragma once
// The node buffers of the expression-node kinds (8, 12, 16, 19 and 23): per
// kind an array of nodes 0..limit whose own references name them ({kind,
// none, index}), node 0 unused. The kernels take their nodes here, one per
// operation, under the thread's node counter (shared by all kinds): the
// counter grows by one and names the node; past the limit error 2 is
// recorded and the node at the limit is used again. Kinds 8, 12 and 19 use
// the formula table's node limit, kinds 16 and 23 its graph-node limit.

#include "kelvomod/derivatives/NodePayloads.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo {

class Context;

struct AnalysisNodeBuffers {
  std::vector<AdjointNodeValue> adjoint;
  std::vector<IntervalAdjointNodeValue> intervalAdjoint;
  std::vector<LinearityNodeValue> linearity;
  std::vector<IntervalGraphNodeValue> intervalGraph;
  std::vector<GraphNodeValue> graph;
  // The nodes the buffer kept (one kind at a time) has room for (its limit
  // + 1); those it holds are the ones made so far.
  std::size_t nodeCount = 0;
  // The last node taken from the buffer kept since it was made new: every
  // node past it is as made.
  std::size_t takenThrough = 0;
};

// Gives the calling thread the node buffer of kind k (8, 12, 16, 19 or 23)
// for its limit in the formula table. False, with error 2 recorded, for
// another kind, a limit below 1, a worker slot, a context without formula
// table, or more memory than the machine has available.
bool prepareAnalysisNodes(Context& context, ValueKind k);

// The next node of the calling thread's buffer of the kind. Null, with
// error 2 recorded and nothing written, when the thread has no buffer of
// the kind.
AdjointNodeValue* nextAdjointNode(Context& context);
IntervalAdjointNodeValue* nextIntervalAdjointNode(Context& context);
LinearityNodeValue* nextLinearityNode(Context& context);
IntervalGraphNodeValue* nextIntervalGraphNode(Context& context);
GraphNodeValue* nextGraphNode(Context& context);

// The number of nodes the calling thread has taken in this run (its node
// counter), 0 when none.
std::int32_t takenNodeCount(Context& context);

}  // namespace kelvo
