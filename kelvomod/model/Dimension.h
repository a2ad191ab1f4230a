#pragma once
// A dimension of the model: a named, ordered set of elements that cube
// formulas and parametric runs range over. Only the fields the runtime reads
// are here; the dimension registry completes the record.

#include <cstdint>

namespace kelvo {

struct Dimension {
  std::int32_t count = 0;      // number of elements
  std::int32_t kind = 0;       // 1 to 4 built-in, 5 parametric, 7 structural
  std::uint8_t excludedA = 0;  // not crossed for aggregation types 2 and 7
  std::uint8_t excludedB = 0;  // not crossed for type 6
  std::uint8_t excludedC = 0;  // not crossed for types 8 and 10
  std::int32_t id = 0;         // unique within the context
  std::uint8_t fixed = 0;      // locked at its current index
};

}  // namespace kelvo
