#pragma once
// The expression-node payloads whose operations take nodes from the
// thread's node buffers: the adjoint nodes (kinds 8 and 12), the graph
// nodes (kinds 16 and 23) and the linearity nodes (kind 19): storage, seeds
// and constants. A node seeded as a decision variable is a leaf (see
// NodeSlots); the kernels (the *NodeKernels units) take the nodes of their
// results from the thread's node buffers (NodeBuffers.h).

#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/NodeSlots.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <array>
#include <cstdint>

namespace kelvo {

// Kind 8: value and the partial derivatives with respect to both operands.
class AdjointNodeValue : public ValuePayload, public NodeSlots {
 public:
  void seedVariable(std::int32_t v, double x, Context* c);
  // Value c, partials 0; references and context kept.
  void setConstant(double c);
  void assign(const AdjointNodeValue& source);
  void copyInto(Value& target) const override;

  double value = 0;
  std::array<double, 2> partials{};
};

// Kind 12: the interval form of kind 8.
class IntervalAdjointNodeValue : public ValuePayload, public NodeSlots {
 public:
  void seedVariable(std::int32_t v, const Interval& x, Context* c);
  // Value [c, c], partials [0, 0]; references and context kept.
  void setConstant(double c);
  void assign(const IntervalAdjointNodeValue& source);
  void copyInto(Value& target) const override;

  Interval value;
  std::array<Interval, 2> partials;
};

// Kind 16: an expression-graph node with an interval value.
class IntervalGraphNodeValue : public ValuePayload, public NodeSlots {
 public:
  void seedVariable(std::int32_t v, const Interval& x, Context* c);
  // Value [c, c], constant [0, 0], operation 0; references and context
  // kept.
  void setConstant(double c);
  void assign(const IntervalGraphNodeValue& source);
  void copyInto(Value& target) const override;

  Interval value;
  Interval constant;
  std::int32_t operation = 0;
};

// Kind 23: an expression-graph node; operation -2 marks a variable.
class GraphNodeValue : public ValuePayload, public NodeSlots {
 public:
  static constexpr std::int32_t kVariableOperation = -2;

  void seedVariable(std::int32_t v, double x, Context* c);
  void assign(const GraphNodeValue& source);
  void copyInto(Value& target) const override;

  double value = 0;
  double constant = 0;
  std::int32_t operation = 0;
  std::array<std::int32_t, 2> operandIndexes{};
};

// Kind 19: how the node depends on each operand (the dependence classes of
// LinearityNodeKernels.h); ownClass is 1 for a variable leaf.
class LinearityNodeValue : public ValuePayload, public NodeSlots {
 public:
  void seedVariable(std::int32_t v, Context* c);
  void assign(const LinearityNodeValue& source);
  void copyInto(Value& target) const override;

  std::int32_t ownClass = 0;
  std::array<std::int32_t, 2> operandClasses{};
};

}  // namespace kelvo
