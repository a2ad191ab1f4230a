/*
 * Builds numbered names, sequences given by a count, and ranges given by an end. The integer forms
 * calculate in 64 bits and narrow only values known to fit. The range overloads that make lists
 * get their length from rangeCount, which rejects bad bounds before anything is allocated, and the
 * forms without a step pass 1 on.
 */
#include "platform/pellum/NameGeneration.h"

#include "platform/pellum/Convert.h"

#include "platform/pellum/SizeLimit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vexaro::Util {

StringVector generateNames(const WString& prefix, int first, int end) {
  StringVector names;
  // The 64-bit counter can step past the largest int without overflowing.
  for (std::int64_t n = first; n < end; ++n)
    names.push_back(prefix + Convert::toString(static_cast<std::int32_t>(n)));
  return names;
}

StringVector generateNames(const WString& prefix, int first, int end, int step) {
  if (step == 0) throw Exception("Names cannot be generated with a step of 0.", InvalidData);
  StringVector names;
  // The comparison follows the sign of step: 5 to 0 by -2 gives 5, 3, 1. The last addition may
  // leave the 32-bit range, but that value is not used.
  for (std::int64_t n = first; step > 0 ? n < end : n > end; n += step) {
    names.push_back(prefix + Convert::toString(static_cast<std::int32_t>(n)));
  }
  return names;
}

IntVector sequence(int count, int start, int step) {
  if (count < 0)
    throw Exception("A sequence cannot have " + std::to_string(count) + " numbers.", InvalidData);
  // The numbers run in one direction from start, so if the last one fits, all do. A count of 0
  // checks start itself. The 64-bit product cannot overflow.
  const std::int64_t last = start + std::int64_t{step} * (count > 0 ? count - 1 : 0);
  if (last < INT32_MIN || last > INT32_MAX)
    throw Exception("The sequence leaves the 32-bit integer range.", InvalidData);
  IntVector numbers;
  numbers.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    numbers.push_back(static_cast<std::int32_t>(start + std::int64_t{step} * i));
  return numbers;
}

IntVector sequence(int count, int start) { return sequence(count, start, 1); }

Vector sequence(int count, double start, double step) {
  if (count < 0)
    throw Exception("A sequence cannot have " + std::to_string(count) + " numbers.", InvalidData);
  Vector numbers(static_cast<std::size_t>(count));
  // Each number is calculated from its index, so rounding errors do not build up as they would by
  // repeated addition.
  for (int i = 0; i < count; ++i) numbers.items()[static_cast<std::size_t>(i)] = start + step * i;
  return numbers;
}

Vector sequence(int count, double start) { return sequence(count, start, 1.0); }

namespace {

// The count of numbers start + k step before end, checked before any list
// is made.
std::size_t rangeCount(double start, double end, double step) {
  if (step == 0.0 || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end)) {
    throw Exception("A range needs finite bounds and a finite step other than 0.", InvalidData);
  }
  // Rounding up counts a partial last step and leaves end out: 0 to 10 by 3 gives ceil(3.33) = 4
  // numbers (0, 3, 6, 9), while 0 to 9 by 3 gives 3 (0, 3, 6).
  const double count = std::ceil((end - start) / step);
  // A step that points away from end makes the quotient negative, which means an empty range and
  // no error.
  if (!(count > 0.0)) return 0;
  // Compared as a double, before the cast, since converting a value too large for size_t is
  // undefined.
  if (count > static_cast<double>(kMaxElements))
    throw Exception("The range holds too many numbers.", InvalidData);
  return static_cast<std::size_t>(count);
}

}  // namespace

IntVector range(int start, int end) { return range(start, end, 1); }

IntVector range(int start, int end, int step) {
  const std::size_t count = rangeCount(start, end, step);
  IntVector numbers(count);
  for (std::size_t i = 0; i < count; ++i) {
    numbers.items()[i] =
        static_cast<std::int32_t>(start + std::int64_t{step} * static_cast<std::int64_t>(i));
  }
  return numbers;
}

Vector range(double start, double end) { return range(start, end, 1.0); }

Vector range(double start, double end, double step) {
  const std::size_t count = rangeCount(start, end, step);
  Vector numbers(count);
  for (std::size_t i = 0; i < count; ++i)
    numbers.items()[i] = start + step * static_cast<double>(i);
  return numbers;
}

double range(const Vector& values) {
  // Without this check an empty list would give end iterators, which must not be dereferenced.
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  const auto [low, high] = std::minmax_element(values.items().begin(), values.items().end());
  return *high - *low;
}

}  // namespace Vexaro::Util
