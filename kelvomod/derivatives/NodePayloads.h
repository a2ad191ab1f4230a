#pragma once
// The expression-node payloads whose operations take nodes from the
// thread's node buffers: the adjoint nodes (kinds 8 and 12), the graph
// nodes (kinds 16 and 23) and the linearity nodes (kind 19): storage, seeds
// and constants. A node seeded as a decision variable is a leaf (see
// NodeSlots); the kernels (the *NodeKernels units) take the nodes of their
// results from the thread's node buffers (NodeBuffers.h).

#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/NodeSlots.h"
#include "kelvomod/runtime/ValueKind.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <array>
#include <cstdint>

namespace kelvo {

class GradientValue;
class IntervalGradientValue;

// The stored result a referring node stands for: a node made from a value
// kept elsewhere (a cube reduction's result) names that value's kind and
// payload instead of operands. Kind 0 and null: the node refers to nothing.
// The payload stays the stored value's: it is valid while that value keeps
// it (until the reduction's results are computed anew).
struct NodeSource {
  ValueKind kind = 0;
  const ValuePayload* payload = nullptr;  // not owned
};

// Kind 8: value and the partial derivatives with respect to both operands.
class AdjointNodeValue : public ValuePayload, public NodeSlots {
 public:
  void seedVariable(std::int32_t v, double x, Context* c);
  // Value c, partials 0; references and context kept.
  void setConstant(double c);
  void assign(const AdjointNodeValue& source);
  // The node that stands for the stored gradient g: g's value, partials 0,
  // every slot reset to {33, none, 0}, source kind 7 and g.
  void referToGradient(const GradientValue& g, Context* c);
  void copyInto(Value& target) const override;

  double value = 0;
  std::array<double, 2> partials{};
  NodeSource source;
};

// Kind 12: the interval form of kind 8.
class IntervalAdjointNodeValue : public ValuePayload, public NodeSlots {
 public:
  void seedVariable(std::int32_t v, const Interval& x, Context* c);
  // Value [c, c], partials [0, 0]; references and context kept.
  void setConstant(double c);
  void assign(const IntervalAdjointNodeValue& source);
  // The node that stands for the stored interval gradient g: g's interval
  // value, partials [0, 0], every slot reset, source kind 11 and g.
  void referToIntervalGradient(const IntervalGradientValue& g, Context* c);
  void copyInto(Value& target) const override;

  Interval value;
  std::array<Interval, 2> partials;
  NodeSource source;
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
  // The node that stands for the stored degree map m: own class 1, operand
  // classes 0, every slot reset, source kind 20 and m.
  void referToCoefficients(const ValuePayload& m, Context* c);
  void copyInto(Value& target) const override;

  std::int32_t ownClass = 0;
  std::array<std::int32_t, 2> operandClasses{};
  NodeSource source;
};

}  // namespace kelvo
