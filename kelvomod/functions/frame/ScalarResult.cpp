#include "kelvomod/functions/frame/ScalarResult.h"

#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

bool holdsAsInteger(double x) {
  return x >= -2147483648.0 && x <= 2147483647.0 && std::trunc(x) == x;
}

}  // namespace

void setScalarOfKind(Value& result, ValueKind k, double x) {
  const bool kept = (k == kind::integer && holdsAsInteger(x)) ||
                    ((k == kind::empty || k == kind::missing) && x == 0) ||
                    (k == kind::boolean && (x == 0 || x == 1));
  result.setKind(kept ? k : kind::number);
  result.number = x;
}

}  // namespace kelvo
