#pragma once
// The interval gradient: the payload of kind 11, enclosures of a formula's
// value and of its first partial derivatives over the ranges of the model's
// decision variables 1..n, dense in grad or sparse in sparseGrad
// (DerivativeStorage.h), with the curvature class of the formula.

#include "kelvomod/derivatives/DerivativeStorage.h"
#include "kelvomod/runtime/OperandSlot.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <memory>

namespace kelvo {

class IntervalGradientValue : public ValuePayload {
 public:
  // The curvature class of a value that is affine in the variables.
  static constexpr std::int32_t kCurvatureZero = 2;

  // Sizes the payload for n variables by the shared rule; false with error
  // 2 recorded when the room cannot be had.
  bool resize(std::int32_t n, Context* c) override;
  // Frees the array and empties the map; value, varCount and capacity stay.
  void release() override;
  // A deep copy: sized like the source, then its operand, value,
  // derivatives and curvature class. Nothing changes when the sizing fails.
  void assign(const IntervalGradientValue& source);

  // The constant [c, c]: every partial [0, 0], curvature class Zero.
  IntervalGradientValue& setConstant(double c);
  // Decision variable k over its range on a payload sized for the
  // variables: the partial at position is [1, 1], every other [0, 0],
  // curvature class Zero. A position of 0 or less stands for k, unless the
  // context has a variable window, where it seeds a constant.
  void seedVariable(std::int32_t k, const Interval& bounds, std::int32_t position);

  bool isDense() const { return grad != nullptr; }
  // The enclosure of the partial derivative by variable i in either
  // storage.
  Interval partial(std::int32_t i) const;

  std::int32_t size() const override { return varCount; }
  void copyInto(Value& target) const override;

  Interval value;
  std::unique_ptr<Interval[]> grad;  // entries 1..varCount; null: sparse
  std::int32_t curvature = kCurvatureZero;
  std::int32_t varCount = 0;
  std::int32_t capacity = 0;
  SparseIntervalGradient sparseGrad = newSparseMap<SparseIntervalGradient>();
  OperandSlot operand;
  Context* context = nullptr;
};

}  // namespace kelvo
