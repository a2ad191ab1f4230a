#pragma once
// The cells of a workbook optimization's formula entries by the entries'
// names, for the messages that name an entry by its cell ("Sheet!B2"). A
// large book has one entry a formula, most of them named by their sheet and
// address ("Sheet1_B4"): such a name is made anew from its cell when it is
// looked at, every other name is kept, one after another in one text; the
// names are found through a table of their hashes, made when a name is
// first looked for (most runs look for none), and a place's text is made
// only for a message.

#include "platform/pellum/xlsx/CellAddress.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::DAG {

class WorkbookPlaces {
 public:
  struct Cell {
    std::wstring_view name;               // the entry's, copied by the places unless generated
    std::int32_t sheet = 0;               // from 1
    Vexaro::Xlsx::CellPosition position;  // from 0
  };

  WorkbookPlaces() = default;
  // Room for the places of that many cells of the book's sheets (sheet s,
  // from 1, at s - 1); a cell of sheet s whose name is namePrefixes[s - 1]
  // followed by its address keeps no text of its name.
  WorkbookPlaces(std::vector<std::wstring> sheetNames, std::vector<std::wstring> namePrefixes,
                 std::size_t cells);
  // Adds a cell, one of those there is room for; of two cells of one name
  // the first counts. Cells are not added while names are looked for.
  void add(const Cell& cell);

  // The place of the entry of that name; nothing for a name of no cell.
  // Threads may look for names at once.
  std::optional<std::wstring> find(std::wstring_view name) const;

 private:
  static constexpr std::uint32_t kGenerated = ~std::uint32_t{0};
  struct Place {
    std::uint32_t name = kGenerated;  // where the name starts in names_; kGenerated: made from the cell
    std::uint32_t length = 0;
    std::int32_t sheet = 0;
    Vexaro::Xlsx::CellPosition position;
  };
  // A place's name in two parts, the second written into room.
  struct NameParts {
    std::wstring_view head;
    std::wstring_view tail;
  };

  NameParts nameOf(const Place& place, wchar_t (&room)[Vexaro::Xlsx::kLongestCellName]) const;
  // The prefix of the names generated for the sheet's cells (sheet from 1);
  // empty when there is none.
  std::wstring_view prefixOf(std::int32_t sheet) const;
  // Open addressing over the names' hashes: place k + 1 at the slot of its
  // hash or after it, those of one name in their order; 0 for a free slot.
  // No slots until a name is looked for.
  struct Slots {
    std::mutex made;
    std::vector<std::uint32_t> slots;
  };
  // The slots of every place, made now.
  void fillSlots(std::vector<std::uint32_t>& slots) const;

  std::vector<std::wstring> sheetNames_;
  std::vector<std::wstring> namePrefixes_;
  std::wstring names_;         // the names not generated, one after another
  std::vector<Place> places_;  // in the cells' order
  // Null only once the places are moved away, until a cell is added.
  std::unique_ptr<Slots> slots_ = std::make_unique<Slots>();
};

}  // namespace Corvane::DAG
