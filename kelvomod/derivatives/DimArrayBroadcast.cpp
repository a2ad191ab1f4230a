/*
 * Combines two arrays laid out over different dimension lists into one array over the union of the
 * lists. Both operands are first checked against their own dimensions, then the union is built and
 * its elements allocated. Each operand gets one stride per union dimension, and a single pass over
 * the result moves both read indexes by these strides. The result object is touched only at the
 * very end, so earlier failures leave it unchanged. Sizes are those of one thread slot, which has
 * to be the same throughout.
 */
#include "kelvomod/derivatives/DimArrayBroadcast.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/ElementRules.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TryAllocate.h"

#include <cmath>

namespace kelvo {
namespace {

// Calls body with the broadcast rule of code as a callable.
template <class Body>
void withBroadcastRule(OperatorCode code, Body body) {
  namespace op = operatorcode;
  // The code is resolved once, outside the element loop: body is instantiated for each rule's own
  // type, so the loop calls the rule directly instead of switching per element.
  switch (code) {
    case op::subtract:
      return body([](double a, double b) { return a - b; });
    case op::add:
      return body([](double a, double b) { return a + b; });
    case op::multiply:
      return body([](double a, double b) { return a * b; });
    case op::divide:
      return body([](double a, double b) { return elementrule::quotient(a, b); });
    case op::maximum:
      // The operand order matters for NaN, which fails the comparison: (NaN, 3) gives 3, but (3,
      // NaN) gives NaN.
      return body([](double a, double b) { return a > b ? a : b; });
    case op::minimum:
      return body([](double a, double b) { return a < b ? a : b; });
    case op::power:
      return body([](double a, double b) { return std::pow(a, b); });
    case op::logicalAnd:
    case op::logicalOr:
    case op::logicalXor:
      return body([code](double a, double b) { return elementrule::logical(code, a, b); });
    // Only comparison codes arrive here, as broadcastBinary has already refused codes outside the
    // table.
    default:
      return body([code](double a, double b) { return elementrule::comparison(code, a, b); });
  }
}

// The element count of the dimensions for the slot; false when it does not
// fit 32 bits.
bool countOver(const std::vector<Dimension*>& dims, std::int32_t slot, std::int32_t& n) {
  // An empty list counts as one element. When a product fails, n is not a usable count, so callers
  // test the return value first.
  n = 1;
  for (const Dimension* d : dims)
    if (!multiplyElementCounts(n, d->countFor(slot), n)) return false;
  return true;
}

// The step of the operand's linear index along dimension u: the product of
// the sizes of its dimensions before u, or 0 when it lacks u.
std::int32_t strideOf(const std::vector<Dimension*>& dims, const Dimension* u, std::int32_t slot) {
  // For sizes 3 and 4 the strides are 1 and 3. The 32-bit product cannot overflow here, because
  // countOver has already accepted the same running products for this operand.
  std::int32_t stride = 1;
  for (const Dimension* d : dims) {
    if (d->id == u->id) return stride;
    stride *= d->countFor(slot);
  }
  return 0;
}

// This match keeps the strided reads in broadcastBinary inside the operand's data, as no index is
// checked there.
bool fitsItsDimensions(const DimLayout& x, std::int32_t slot) {
  std::int32_t n = 0;
  return x.data && x.dimensions && countOver(*x.dimensions, slot, n) && n == x.count;
}

}  // namespace

bool isBroadcastCode(OperatorCode code) {
  // The range tests rely on the numeric order of the operator codes.
  return (code >= operatorcode::subtract && code <= operatorcode::divide) ||
         (code >= operatorcode::maximum && code <= operatorcode::power) ||
         (code >= operatorcode::logicalAnd && code <= operatorcode::greaterEqual);
}

bool broadcastBinary(OperatorCode code, const DimLayout& x, const DimLayout& y, std::int32_t slot,
                     Context* owner, DimArrayValue& result) {
  if (!isBroadcastCode(code)) return false;
  if (!fitsItsDimensions(x, slot) || !fitsItsDimensions(y, slot)) {
    if (owner) owner->setError(kErrorInvalidOperation);
    return false;
  }
  DimensionList all;
  all.dimensions = *x.dimensions;
  DimensionList second;
  second.dimensions = *y.dimensions;
  all.mergeById(second);
  const std::vector<Dimension*>& u = all.dimensions;
  std::int32_t n = 0;
  std::unique_ptr<double[]> r;
  // An overflowing count, an empty union and a failed allocation all leave r null and share the
  // error below.
  if (countOver(u, slot, n) && n > 0) r = tryAllocateArray<double>(static_cast<std::size_t>(n));
  if (!r) {
    if (owner) owner->setError(kErrorNotEnoughMemory);
    return false;
  }
  const std::size_t k = u.size();
  std::vector<std::int32_t> size(k), sx(k), sy(k), position(k, 0);
  for (std::size_t j = 0; j < k; ++j) {
    size[j] = u[j]->countFor(slot);
    sx[j] = strideOf(*x.dimensions, u[j], slot);
    sy[j] = strideOf(*y.dimensions, u[j], slot);
  }
  withBroadcastRule(code, [&](auto rule) {
    // Take x over A (size 2) and y over B (size 3): sx is {1, 0} and sy is {0, 1}, so the six
    // results read x at 0, 1, 0, 1, 0, 1 and y at 0, 0, 1, 1, 2, 2.
    std::int64_t ix = 0, iy = 0;
    for (std::int32_t ir = 0; ir < n; ++ir) {
      r[static_cast<std::size_t>(ir)] = rule(x.data[ix], y.data[iy]);
      // The odometer: the first dimension moves first.
      for (std::size_t j = 0; j < k; ++j) {
        ix += sx[j];
        iy += sy[j];
        if (++position[j] < size[j]) break;
        // A finished dimension has moved the index by stride times size; taking that back returns
        // it to position 0 before the next dimension steps.
        ix -= static_cast<std::int64_t>(sx[j]) * size[j];
        iy -= static_cast<std::int64_t>(sy[j]) * size[j];
        position[j] = 0;
      }
    }
  });
  return result.setData(all, n, r);
}

}  // namespace kelvo
