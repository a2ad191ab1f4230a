#pragma once
// The accumulator of the sums and products: a local Value that the runtime
// operators combine each value into (a sum starts as the number 0, a
// product as the number 1). Two plain numbers are combined directly, as
// the operator would combine them, without the round trip through the
// scratch Value, and a sum of derivative payloads grows in place
// (DerivativeAccumulation.h).

#include "kelvomod/runtime/Value.h"

#include <cstddef>

namespace kelvo {

enum class Accumulation { sum, product };

class RunningTotal {
 public:
  RunningTotal(Context* context, Accumulation how);

  void combine(const Value& v);
  // combine of the product of the number scale and v, when the sum holds
  // derivatives that take the product in place (addScaledDerivativesInPlace);
  // false, nothing changed, otherwise.
  bool combineScaled(double scale, const Value& v);
  // Room for the first derivatives of terms more terms of one variable each
  // (reserveDerivativeEntries).
  void expectTerms(std::size_t terms);
  // combine of each of the n plain numbers in turn.
  void combineNumbers(const double* numbers, std::int32_t n);
  // The sum less v (the operator's difference).
  void subtractValue(const Value& v);
  const Value& value() const { return total_; }
  Value& value() { return total_; }

 private:
  Accumulation how_;
  Value total_;
};

// Kinds that the sums combine from an array: integer, number, the payload
// kinds 5 to 23 and errors (3 to 24).
inline bool isSummableKind(ValueKind k) { return k >= kind::integer && k <= kind::error; }

}  // namespace kelvo
