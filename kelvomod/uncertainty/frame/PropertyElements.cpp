/*
 * Checks that a value is a well-formed property argument and extracts its integer code, size and
 * orientation.
 */
#include "kelvomod/uncertainty/frame/PropertyElements.h"

#include <cmath>
#include <limits>

namespace kelvo {

bool integerPartOf(double x, std::int32_t& out) {
  if (!std::isfinite(x)) return false;
  const double whole = std::trunc(x);
  // The cast below is undefined outside this range; testing after truncation lets 2147483647.9
  // pass as 2147483647.
  if (whole < std::numeric_limits<std::int32_t>::min() ||
      whole > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(whole);
  return true;
}

bool PropertyView::read(const Value& v) {
  if (v.kind != kind::array || !v.array || !v.array->hasStorage()) return false;
  const ValueArray& a = *v.array;
  if (a.rows < 1 || a.columns < 1) return false;
  const Value& head = a.at(0, 0);
  if (head.kind != kind::integer || !integerPartOf(head.number, code)) return false;
  array = &a;
  // A 1 x 1 array counts as a row of size 0.
  byColumn = a.columns == 1 && a.rows > 1;
  size = byColumn ? a.rows - 1 : a.columns - 1;
  return byColumn || a.rows == 1;
}

}  // namespace kelvo
