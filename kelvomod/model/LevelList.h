#pragma once
// The form of "levels" and "synonyms": a flat list leaves its values in the
// current row; a list of lists moves each inner list into the rows.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <deque>

namespace kelvo {

struct LevelList {
  std::int32_t depth = 0;  // the nesting level being read
  std::deque<Value> currentRow;
  std::deque<std::deque<Value>> rows;
};

}  // namespace kelvo
