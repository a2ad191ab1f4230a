#include "platform/pellum/NameGeneration.h"

#include "platform/pellum/Convert.h"

#include <cstdint>

namespace Vexaro::Util {

StringVector generateNames(const WString& prefix, int first, int end) {
  StringVector names;
  for (std::int64_t n = first; n < end; ++n) names.push_back(prefix + Convert::toString(static_cast<std::int32_t>(n)));
  return names;
}

IntVector sequence(int count, int start, int step) {
  if (count < 0) throw Exception("A sequence cannot have " + std::to_string(count) + " numbers.", InvalidData);
  const std::int64_t last = start + std::int64_t{step} * (count > 0 ? count - 1 : 0);
  if (last < INT32_MIN || last > INT32_MAX) throw Exception("The sequence leaves the 32-bit integer range.", InvalidData);
  IntVector numbers;
  numbers.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) numbers.push_back(static_cast<std::int32_t>(start + std::int64_t{step} * i));
  return numbers;
}

}  // namespace Vexaro::Util
