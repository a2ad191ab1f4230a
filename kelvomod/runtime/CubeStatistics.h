#pragma once
// What the cube functions noticed about the cubes of a run: whether they
// are on at all, whether a table cube was read, whether a read met an empty
// cell or a missing record, and whether a cube's values are sparse (checked
// once). The cube functions only set them, and only while enabled is set;
// nothing in the system sets enabled.

#include <cstdint>

namespace kelvo {

struct CubeStatistics {
  std::uint8_t enabled = 0;
  std::uint8_t tableCubeUsed = 0;
  std::uint8_t emptyCellRead = 0;
  std::uint8_t sparseCube = 0;
  std::uint8_t sparsenessChecked = 0;
};

}  // namespace kelvo
