/*
 * Computes a gradient by walking the recorded nodes backwards from a result. The two public
 * functions pick the buffer that matches their node kind and share one template, which differs
 * between them in its number type and arithmetic. The result is seeded with adjoint 1, and
 * contributions reaching the same node or variable add up. Without a buffer, a result that is
 * itself a variable still gets its derivative of 1.
 */
#include "kelvomod/derivatives/AdjointSweep.h"

#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/runtime/Context.h"

#include <algorithm>

namespace kelvo {
namespace {

// How the sweep combines adjoints: the product of an adjoint and a partial,
// added into a sum.
struct ScalarAdjoints {
  static double zero() { return 0; }
  static double one() { return 1; }
  static void addProduct(double& sum, double adjoint, double partial) { sum += adjoint * partial; }
};

struct IntervalAdjoints {
  static Interval zero() { return Interval::fromScalar(0); }
  static Interval one() { return Interval::fromScalar(1); }
  // Adds an enclosure of the product: adjoint [2, 2] and partial [1, 3] widen a sum of [0, 0] to
  // [2, 6], before any outward rounding.
  static void addProduct(Interval& sum, const Interval& adjoint, const Interval& partial) {
    sum.assign(Interval::add(sum, Interval::mul(adjoint, partial)));
  }
};

template <class Number, class Arithmetic, class Node>
std::vector<Number> sweepAdjoints(const Node& result, const std::vector<Node>* nodes,
                                  ValueKind nodeKind, std::int32_t n) {
  std::vector<Number> gradient(static_cast<std::size_t>(std::max(n, 0)) + 1, Arithmetic::zero());
  std::int32_t last = 0;
  if (nodes && !nodes->empty() && result.context) {
    // Slot 0 is not used, so the highest index is size - 1. Capping by the taken count keeps out
    // slots not filled in this run.
    const auto size = static_cast<std::int32_t>(nodes->size() - 1);
    last = std::min(takenNodeCount(*result.context), size);
  }
  // Where an adjoint goes: into an earlier node (below `before`) of this
  // run, or into a variable's derivative.
  std::vector<Number> adjoints;
  std::vector<char> reached;
  const auto flow = [&](const OperandSlot& ref, const Number& adjoint, const Number& partial,
                        std::int32_t before) {
    // A reference that fits neither branch adds nothing, such as a variable numbered above n.
    if (ref.code == nodeKind && ref.index >= 1 && ref.index < before) {
      const auto k = static_cast<std::size_t>(ref.index);
      Arithmetic::addProduct(adjoints[k], adjoint, partial);
      reached[k] = 1;
    } else if (ref.code == kind::unknownType && ref.index >= 1 && ref.index <= n) {
      Arithmetic::addProduct(gradient[static_cast<std::size_t>(ref.index)], adjoint, partial);
    }
  };
  // The result's own node, when it was taken in this run; a leaf (or a
  // constant) has none.
  const std::int32_t index = result.own.index;
  const std::int32_t start = result.own.code == nodeKind && index >= 1 && index <= last ? index : 0;
  adjoints.assign(static_cast<std::size_t>(std::max(start, 0)) + 1, Arithmetic::zero());
  reached.assign(adjoints.size(), 0);
  // With start 0 the bound is 1, so no node qualifies and just a variable leaf can receive the
  // seed.
  flow(result.own, Arithmetic::one(), Arithmetic::one(), start + 1);
  // Going down matters: contributions to node i come from higher nodes, so its adjoint is complete
  // when read. For (x + y)^2 as a product at 2 and 3, node 2 sends 5 + 5 to node 1, which sends 10
  // to x and y.
  for (std::int32_t i = start; i >= 1; --i) {
    const auto k = static_cast<std::size_t>(i);
    // Nodes the result does not depend on are skipped, not multiplied by 0, as 0 times an infinite
    // partial would give NaN.
    if (!reached[k]) continue;
    const Node& node = (*nodes)[k];
    for (std::size_t operand = 0; operand < 2; ++operand)
      flow(node.operands[operand], adjoints[k], node.partials[operand], i);
  }
  return gradient;
}

// Gives buffers just for a context whose threadIndex is negative; the pointer stays owned by the
// context.
const AnalysisNodeBuffers* nodeBuffersOf(const NodeSlots& result) {
  return result.context && result.context->threadIndex() < 0 ? result.context->analysisNodes.get()
                                                             : nullptr;
}

}  // namespace

std::vector<double> adjointGradient(const AdjointNodeValue& result, std::int32_t n) {
  const AnalysisNodeBuffers* buffers = nodeBuffersOf(result);
  return sweepAdjoints<double, ScalarAdjoints>(result, buffers ? &buffers->adjoint : nullptr,
                                               kind::adjointNode, n);
}

std::vector<Interval> intervalAdjointGradient(const IntervalAdjointNodeValue& result,
                                              std::int32_t n) {
  const AnalysisNodeBuffers* buffers = nodeBuffersOf(result);
  return sweepAdjoints<Interval, IntervalAdjoints>(
      result, buffers ? &buffers->intervalAdjoint : nullptr, kind::intervalAdjointNode, n);
}

}  // namespace kelvo
