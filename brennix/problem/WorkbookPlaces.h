#pragma once
// The cells of a workbook optimization's formula entries by the entries'
// names, for the messages that name an entry by its cell ("Sheet!B2"). A
// large book has one entry a formula: the names are kept sorted beside
// their cells' positions, and a place's text is made only for a message.

#include "platform/pellum/xlsx/CellAddress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::DAG {

class WorkbookPlaces {
 public:
  struct Cell {
    std::wstring name;                    // the entry's
    std::int32_t sheet = 0;               // from 1
    Vexaro::Xlsx::CellPosition position;  // from 0
  };

  WorkbookPlaces() = default;
  // The cells of the book's sheets (sheet s, from 1, at s - 1); of two cells
  // of one name the first counts.
  WorkbookPlaces(std::vector<std::wstring> sheetNames, std::vector<Cell> cells);

  // The place of the entry of that name; nothing for a name of no cell.
  std::optional<std::wstring> find(std::wstring_view name) const;

 private:
  std::vector<std::wstring> sheetNames_;
  std::vector<Cell> cells_;  // by name, cells of one name in their order
};

}  // namespace Corvane::DAG
