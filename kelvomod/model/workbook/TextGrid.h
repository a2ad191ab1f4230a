#pragma once
// A rows x columns grid of texts, addressed [row][column] from 0; an empty
// text stands for no text. The pivot tables keep their label areas in it.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

struct TextGrid {
  TextGrid() = default;
  // Every entry empty; no entries for a size below 1.
  TextGrid(std::int32_t rowCount, std::int32_t columnCount) {
    if (rowCount < 1 || columnCount < 1) return;
    rows = rowCount;
    columns = columnCount;
    cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  }
  std::wstring& at(std::int32_t r, std::int32_t c) {
    return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(c)];
  }
  const std::wstring& at(std::int32_t r, std::int32_t c) const {
    return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(c)];
  }

  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::vector<std::wstring> cells;  // row by row
};

}  // namespace kelvo
