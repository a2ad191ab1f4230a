#pragma once
// The gradient: the payload of kind 7, a formula's value and its first
// partial derivatives with respect to the model's decision variables 1..n,
// dense in grad or sparse in sparseGrad (DerivativeStorage.h). In the
// symbolic-text mode the payload holds formula texts instead of numbers:
// valueText for the value and gradText[i] for the partial derivative by
// variable i, each a class character ('0' atom, '1' sum, '2' product) and
// the body. In the recording mode operand names the value to the
// operations that use it.

#include "kelvomod/derivatives/DerivativeStorage.h"
#include "kelvomod/runtime/OperandSlot.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class GradientValue : public ValuePayload {
 public:
  // Sizes the payload for n variables (the shared rule of the derivative
  // payloads; in the Context's symbolic-text mode the texts are sized
  // instead, each empty). False with error 2 recorded when the room cannot
  // be had.
  bool resize(std::int32_t n, Context* c) override;
  // Frees the arrays and texts and empties the map; value, varCount and
  // capacity stay.
  void release() override;
  // A deep copy: sized like the source, then its operand and its texts (in
  // the symbolic-text mode) or its value and derivatives. Nothing changes
  // when the sizing fails.
  void assign(const GradientValue& source);

  // The constant c: every partial 0. In the symbolic-text mode the texts
  // of c and of 0.
  void setConstant(double c);
  // Decision variable a with value v on a payload sized for the variables:
  // the partial by variable d is 1 and every other 0. A d of 0 or less
  // stands for a, unless the context has a variable window, where it seeds
  // a constant. The recording mode names the operand by a.
  void seedVariable(std::int32_t a, double v, std::int32_t d);

  bool isDense() const { return grad != nullptr; }
  // The partial derivative by variable i in either storage.
  double partial(std::int32_t i) const;

  std::int32_t size() const override { return varCount; }
  void copyInto(Value& target) const override;

  double value = 0;
  std::unique_ptr<double[]> grad;  // entries 1..varCount; null: sparse
  std::int32_t varCount = 0;
  std::int32_t capacity = 0;
  SparseGradient sparseGrad = newSparseMap<SparseGradient>();
  OperandSlot operand;
  Context* context = nullptr;
  std::wstring valueText;              // symbolic-text mode
  std::vector<std::wstring> gradText;  // entries 1..varCount; empty: none
};

}  // namespace kelvo
