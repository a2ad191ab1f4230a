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

// Nodes 0..limit whose own references name them; false when the limit is
// below 1 or the buffer would not fit into the available memory.
// A buffer of the same size that an earlier pass used is made new in
// place, without giving its memory back and taking it again: the nodes
// it took (0..takenThrough), the others being as made.
template <class Node>
bool makeNodeBuffer(std::vector<Node>& nodes, std::int32_t limit, ValueKind k, Context& context,
                    std::size_t& takenThrough) {
  const auto size = static_cast<std::size_t>(limit) + 1;
  std::size_t fresh = size;
  if (limit >= 1 && nodes.size() == size) {
    fresh = std::min(takenThrough + 1, size);
    for (std::size_t i = 0; i < fresh; ++i) {
      std::destroy_at(&nodes[i]);
      std::construct_at(&nodes[i]);
    }
  } else {
    platform::os::MemoryStatus memory;
    const std::uint64_t bytes = static_cast<std::uint64_t>(size) * sizeof(Node);
    if (limit < 1 || !platform::os::queryMemoryStatus(memory) || bytes > memory.availablePhysical)
      return false;
    // A buffer of many megabytes is written whole as it is made: on huge
    // pages that is a few page faults instead of one per 4 KiB.
    std::vector<Node>().swap(nodes);
    nodes.reserve(size);
    adviseHugePages(nodes.data(), size * sizeof(Node));
    nodes.resize(size);
  }
  for (std::size_t i = 0; i < fresh; ++i) {
    nodes[i].own.init(static_cast<std::int32_t>(i)).code = k;
    nodes[i].context = &context;
  }
  takenThrough = 0;
  return true;
}

bool makeBufferOfKind(AnalysisNodeBuffers& b, ValueKind k, const FormulaTable& table,
                      Context& context) {
  switch (k) {
    case kind::adjointNode:
      return makeNodeBuffer(b.adjoint, table.nodeLimit, k, context, b.takenThrough);
    case kind::intervalAdjointNode:
      return makeNodeBuffer(b.intervalAdjoint, table.nodeLimit, k, context, b.takenThrough);
    case kind::linearityNode:
      return makeNodeBuffer(b.linearity, table.nodeLimit, k, context, b.takenThrough);
    case kind::intervalGraphNode:
      return makeNodeBuffer(b.intervalGraph, table.graphNodeLimit, k, context, b.takenThrough);
    case kind::graphNode:
      return makeNodeBuffer(b.graph, table.graphNodeLimit, k, context, b.takenThrough);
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
Node* takeAnalysisNode(Context& context, std::vector<Node> AnalysisNodeBuffers::*buffer) {
  AnalysisNodeBuffers* buffers =
      context.threadIndex() < 0 && context.analysisNodes ? context.analysisNodes.get() : nullptr;
  std::vector<Node>* nodes = buffers ? &(buffers->*buffer) : nullptr;
  Node* node = nextNodeOf(context, nodes);
  if (node)
    buffers->takenThrough =
        std::max(buffers->takenThrough, static_cast<std::size_t>(node - nodes->data()));
  return node;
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
  return takeAnalysisNode(context, &AnalysisNodeBuffers::adjoint);
}

IntervalAdjointNodeValue* nextIntervalAdjointNode(Context& context) {
  return takeAnalysisNode(context, &AnalysisNodeBuffers::intervalAdjoint);
}

LinearityNodeValue* nextLinearityNode(Context& context) {
  return takeAnalysisNode(context, &AnalysisNodeBuffers::linearity);
}

IntervalGraphNodeValue* nextIntervalGraphNode(Context& context) {
  return takeAnalysisNode(context, &AnalysisNodeBuffers::intervalGraph);
}

GraphNodeValue* nextGraphNode(Context& context) {
  return takeAnalysisNode(context, &AnalysisNodeBuffers::graph);
}

std::int32_t takenNodeCount(Context& context) {
  std::int32_t* counter = nullptr;
  context.threadState(nullptr, nullptr, nullptr, &counter);
  return counter ? *counter : 0;
}

}  // namespace kelvo
