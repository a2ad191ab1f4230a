#pragma once
// Where the structure analysis first saw a decision variable reach its
// highest degree class: one record per variable, kept by the context while
// the degree analysis runs.

#include <cstdint>

namespace kelvo {

struct DegreeLocation {
  std::int32_t degree = 0;  // highest class reached so far; never goes down
  std::uint8_t book = 0;
  std::uint8_t sheet = 0;
  std::int32_t row = 0;
  std::int16_t column = 0;
};

}  // namespace kelvo
