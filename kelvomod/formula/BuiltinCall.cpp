/*
 * Resolves argument positions for built-in calls; truncatedArg reads through arg, so a position
 * past count still yields a Value.
 */
#include "kelvomod/formula/BuiltinCall.h"

#include <cmath>
#include <limits>

namespace kelvo {

Value* BuiltinCall::arg(std::int32_t k) const {
  if (k >= 0 && k < count) return args + k;
  if (!missing_) missing_.emplace(context).setKind(kind::missing);
  return &*missing_;
}

int BuiltinCall::truncatedArg(std::int32_t k) const {
  const double x = std::trunc(arg(k)->number);
  // Negating the in-range test also sends NaN, which fails both comparisons, to 0.
  if (!(x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(x);
}

}  // namespace kelvo
