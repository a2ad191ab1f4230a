#pragma once
// What a cube reduction's second argument asks for: an aggregation named by
// a text ("average", "sum", "max", "min", "stdev" or "stdev.s", "var" or
// "var.s", without regard to case), or one element of the reduced
// dimension, named by a text (an element name, or for a numeric dimension
// an element value) or given by its 1-based position.

#include "kelvomod/model/dimensions/ReductionKind.h"

#include <cstdint>
#include <string_view>

namespace kelvo {

class Dimension;
class Value;

struct ReductionChoice {
  ReductionKind kind = reductionkind::pick;
  std::int32_t element = 0;  // 1-based position of a picked element; 0 when aggregating
};

// The aggregation of the name; pick (0) for any other text.
ReductionKind reductionKindByName(std::wstring_view name);

// False when the argument names neither an aggregation nor an element of
// the dimension (none: no element can be picked), or gives a position
// outside 1..count, or is of a kind above 4 that is no text.
bool readReductionChoice(const Value& argument, const Dimension* dimension, ReductionChoice& out);

}  // namespace kelvo
