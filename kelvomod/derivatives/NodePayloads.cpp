/*
 * Fills expression-node payloads in one of four ways: as the leaf of a variable, as a constant, as
 * a copy of another node, or as a reference to a result stored elsewhere. Seeding and referring go
 * through seedLeaf first, which sets slots and context, and then write the kind's own numbers. The
 * setConstant methods write numbers alone, so the slots must already be those the node is to keep.
 * Each copyInto passes the node with its kind to copyPayloadInto.
 */
#include "kelvomod/derivatives/NodePayloads.h"

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/runtime/PayloadCopy.h"

#include <limits>

namespace kelvo {

void AdjointNodeValue::seedVariable(std::int32_t v, double x, Context* c) {
  seedLeaf(v, c);
  value = x;
  partials = {0, 0};
}

void AdjointNodeValue::setConstant(double c) {
  value = c;
  partials = {0, 0};
}

void AdjointNodeValue::assign(const AdjointNodeValue& source) {
  assignSlots(source);
  value = source.value;
  partials = source.partials;
  // The parameter hides the member, hence this->. Only the kind and pointer are copied, so both
  // nodes then name the same stored payload and neither owns it.
  this->source = source.source;
}

void AdjointNodeValue::referToGradient(const GradientValue& g, Context* c) {
  seedLeaf(0, c);
  value = g.value;
  partials = {0, 0};
  // g's address is kept while its value was copied above, so g has to outlive the node's use of
  // it, and a later change of g.value does not reach this node.
  source = {kind::gradient, &g};
}

void AdjointNodeValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::adjointNode, target);
}

void IntervalAdjointNodeValue::seedVariable(std::int32_t v, const Interval& x, Context* c) {
  seedLeaf(v, c);
  value.assign(x);
  for (Interval& p : partials) p.assign(Interval::fromScalar(0));
}

void IntervalAdjointNodeValue::setConstant(double c) {
  value.assign(Interval::fromScalar(c));
  for (Interval& p : partials) p.assign(Interval::fromScalar(0));
}

void IntervalAdjointNodeValue::assign(const IntervalAdjointNodeValue& source) {
  assignSlots(source);
  value.assign(source.value);
  for (std::size_t k = 0; k < partials.size(); ++k) partials[k].assign(source.partials[k]);
  this->source = source.source;
}

void IntervalAdjointNodeValue::referToIntervalGradient(const IntervalGradientValue& g, Context* c) {
  seedLeaf(0, c);
  value.assign(g.value);
  for (Interval& p : partials) p.assign(Interval::fromScalar(0));
  source = {kind::intervalGradient, &g};
}

void IntervalAdjointNodeValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::intervalAdjointNode, target);
}

void IntervalGraphNodeValue::seedVariable(std::int32_t v, const Interval& x, Context* c) {
  seedLeaf(v, c);
  value.assign(x);
  constant.assign(Interval::fromScalar(0));
  operation = 0;
}

void IntervalGraphNodeValue::setConstant(double c) {
  value.assign(Interval::fromScalar(c));
  constant.assign(Interval::fromScalar(0));
  operation = 0;
}

void IntervalGraphNodeValue::assign(const IntervalGraphNodeValue& source) {
  assignSlots(source);
  value.assign(source.value);
  constant.assign(source.constant);
  operation = source.operation;
}

void IntervalGraphNodeValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::intervalGraphNode, target);
}

void GraphNodeValue::seedVariable(std::int32_t v, double x, Context* c) {
  seedLeaf(v, c);
  value = x;
  // NaN compares unequal to everything, itself included, so a check for this marker needs
  // std::isnan and not ==.
  constant = std::numeric_limits<double>::quiet_NaN();
  operation = kVariableOperation;
  operandIndexes = {-1, -1};
}

void GraphNodeValue::assign(const GraphNodeValue& source) {
  assignSlots(source);
  value = source.value;
  constant = source.constant;
  operation = source.operation;
  operandIndexes = source.operandIndexes;
}

void GraphNodeValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::graphNode, target);
}

void LinearityNodeValue::seedVariable(std::int32_t v, Context* c) {
  seedLeaf(v, c);
  ownClass = 1;
  operandClasses = {0, 0};
}

void LinearityNodeValue::assign(const LinearityNodeValue& source) {
  assignSlots(source);
  ownClass = source.ownClass;
  operandClasses = source.operandClasses;
  this->source = source.source;
}

void LinearityNodeValue::referToCoefficients(const ValuePayload& m, Context* c) {
  seedLeaf(0, c);
  ownClass = 1;
  operandClasses = {0, 0};
  // The kind is written whatever m really is, so the caller must pass a payload of that kind.
  source = {kind::degreeMap, &m};
}

void LinearityNodeValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::linearityNode, target);
}

}  // namespace kelvo
