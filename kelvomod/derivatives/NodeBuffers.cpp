#include "kelvomod/derivatives/NodeBuffers.h"

#include "kelvomod/derivatives/NextNode.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "platform/os/MemoryStatus.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace kelvo {
namespace {

// A node made new at position i of the buffer of kind k: its own
// reference names it.
template <class Node>
void makeNodeAt(std::vector<Node>& nodes, std::size_t i, ValueKind k, Context& context,
                bool fresh) {
  if (fresh) {
    nodes.emplace_back();
  } else {
    std::destroy_at(&nodes[i]);
    std::construct_at(&nodes[i]);
  }
  nodes[i].own.init(static_cast<std::int32_t>(i)).code = k;
  nodes[i].context = &context;
}

// Room for nodes 0..limit, node 0 made; false when the limit is below 1 or
// the buffer would not fit into the available memory. The others are made
// as they are taken, so that a pass touches the memory of the nodes it
// takes only. A buffer of the same size that an earlier pass used is made
// new in place, without giving its memory back and taking it again: the
// nodes it took (0..takenThrough) are made new, those past them were never
// taken since they were made.
template <class Node>
bool makeNodeBuffer(std::vector<Node>& nodes, std::int32_t limit, ValueKind k, Context& context,
                    AnalysisNodeBuffers& buffers) {
  const auto size = static_cast<std::size_t>(limit) + 1;
  if (limit >= 1 && buffers.nodeCount == size && nodes.capacity() >= size && !nodes.empty()) {
    const std::size_t taken = std::min(buffers.takenThrough + 1, nodes.size());
    for (std::size_t i = 0; i < taken; ++i) makeNodeAt(nodes, i, k, context, false);
  } else {
    platform::os::MemoryStatus memory;
    const std::uint64_t bytes = static_cast<std::uint64_t>(size) * sizeof(Node);
    if (limit < 1 || !platform::os::queryMemoryStatus(memory) || bytes > memory.availablePhysical)
      return false;
    // A buffer of many megabytes lies on huge pages: a few page faults
    // for the nodes a pass takes instead of one per 4 KiB.
    std::vector<Node>().swap(nodes);
    nodes.reserve(size);
    adviseHugePages(nodes.data(), size * sizeof(Node));
    makeNodeAt(nodes, 0, k, context, true);
    buffers.nodeCount = size;
  }
  buffers.takenThrough = 0;
  return true;
}

bool makeBufferOfKind(AnalysisNodeBuffers& b, ValueKind k, const FormulaTable& table,
                      Context& context) {
  switch (k) {
    case kind::adjointNode:
      return makeNodeBuffer(b.adjoint, table.nodeLimit, k, context, b);
    case kind::intervalAdjointNode:
      return makeNodeBuffer(b.intervalAdjoint, table.nodeLimit, k, context, b);
    case kind::linearityNode:
      return makeNodeBuffer(b.linearity, table.nodeLimit, k, context, b);
    case kind::intervalGraphNode:
      return makeNodeBuffer(b.intervalGraph, table.graphNodeLimit, k, context, b);
    case kind::graphNode:
      return makeNodeBuffer(b.graph, table.graphNodeLimit, k, context, b);
    default:
      return false;
  }
}

// Gives a buffer's memory back.
template <class Node>
void release(std::vector<Node>& nodes) {
  std::vector<Node>().swap(nodes);
}

// Gives back the buffers of every kind but k.
void releaseOtherKinds(AnalysisNodeBuffers& b, ValueKind k) {
  if (k != kind::adjointNode) release(b.adjoint);
  if (k != kind::intervalAdjointNode) release(b.intervalAdjoint);
  if (k != kind::linearityNode) release(b.linearity);
  if (k != kind::intervalGraphNode) release(b.intervalGraph);
  if (k != kind::graphNode) release(b.graph);
}

template <class Node>
Node* takeAnalysisNode(Context& context, std::vector<Node> AnalysisNodeBuffers::*buffer,
                       ValueKind k) {
  AnalysisNodeBuffers* buffers =
      context.threadIndex() < 0 && context.analysisNodes ? context.analysisNodes.get() : nullptr;
  std::vector<Node>* nodes = buffers ? &(buffers->*buffer) : nullptr;
  if (!nodes || nodes->empty() || buffers->nodeCount < 2) {
    context.setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  const std::size_t i = nextNodeIndex(context, buffers->nodeCount - 1);
  // The buffer's room is taken whole when it is made: the nodes made up
  // to this one stay where they are.
  while (nodes->size() <= i) makeNodeAt(*nodes, nodes->size(), k, context, true);
  buffers->takenThrough = std::max(buffers->takenThrough, i);
  return &(*nodes)[i];
}

}  // namespace

bool prepareAnalysisNodes(Context& context, ValueKind k) {
  if (context.formulaTable && context.threadIndex() < 0) {
    try {
      // The buffer of the kind that the last pass used is made new in
      // place; those of the other kinds are given back.
      std::unique_ptr<AnalysisNodeBuffers> fresh;
      AnalysisNodeBuffers* buffers = context.analysisNodes.get();
      if (buffers) {
        releaseOtherKinds(*buffers, k);
      } else {
        fresh = std::make_unique<AnalysisNodeBuffers>();
        buffers = fresh.get();
      }
      if (makeBufferOfKind(*buffers, k, *context.formulaTable, context)) {
        if (fresh) context.analysisNodes = std::move(fresh);
        return true;
      }
    } catch (const std::exception&) {
    }
  }
  context.setError(kErrorNotEnoughMemory);
  return false;
}

AdjointNodeValue* nextAdjointNode(Context& context) {
  return takeAnalysisNode(context, &AnalysisNodeBuffers::adjoint, kind::adjointNode);
}

IntervalAdjointNodeValue* nextIntervalAdjointNode(Context& context) {
  return takeAnalysisNode(context, &AnalysisNodeBuffers::intervalAdjoint, kind::intervalAdjointNode);
}

LinearityNodeValue* nextLinearityNode(Context& context) {
  return takeAnalysisNode(context, &AnalysisNodeBuffers::linearity, kind::linearityNode);
}

IntervalGraphNodeValue* nextIntervalGraphNode(Context& context) {
  return takeAnalysisNode(context, &AnalysisNodeBuffers::intervalGraph, kind::intervalGraphNode);
}

GraphNodeValue* nextGraphNode(Context& context) {
  return takeAnalysisNode(context, &AnalysisNodeBuffers::graph, kind::graphNode);
}

std::int32_t takenNodeCount(Context& context) {
  std::int32_t* counter = nullptr;
  context.threadState(nullptr, nullptr, nullptr, &counter);
  return counter ? *counter : 0;
}

}  // namespace kelvo
