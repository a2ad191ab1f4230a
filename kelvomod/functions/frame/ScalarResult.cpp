/*
 * Stores a computed double in a Value, choosing between the integer and number kinds from the
 * operand's kind and the size of the result.
 */
#include "kelvomod/functions/frame/ScalarResult.h"

#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

bool holdsAsInteger(double x) {
  // NaN fails the comparisons, so it stays a number. The integer 46341 squared is 2147488281,
  // above the limit, and becomes a number too.
  return x >= -2147483648.0 && x <= 2147483647.0 && std::trunc(x) == x;
}

}  // namespace

void setScalarOfKind(Value& result, ValueKind k, double x) {
  result.setKind(k == kind::integer && holdsAsInteger(x) ? kind::integer : kind::number);
  result.number = x;
}

}  // namespace kelvo
