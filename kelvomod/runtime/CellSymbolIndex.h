#pragma once
// The symbols of single worksheet cells by their position: the cells a
// workbook resolves are named by their sheet-qualified A1 key
// ("s<sheet>!<column letters><row>", after "b<book>" for a book other than
// the model's own), and a symbol table keeps each symbol of such a name
// here instead of in its name tree, so that a cell is found from its book,
// sheet, row and column without writing its key, and a search by the key
// is a look-up of the position it names. Only the canonical spelling of a
// key counts (lower-case letters, no "$", no leading zeros); any other
// spelling is a name of the tree.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kelvo {

class Symbol;

class CellSymbolIndex {
 public:
  // The position a canonical cell key names, packed; 0 for any other name.
  static std::uint64_t positionOfKey(std::wstring_view name);
  // The row and column of a canonical one-cell A1 text, the part of a key
  // after its "!" ("b7" is column 2, row 7); false for any other text.
  static bool readCellText(std::wstring_view text, std::int32_t& row, std::int32_t& column);
  // The packed position of a cell; 0 for a position no key names (row or
  // column below 1, column beyond YZZ, book or sheet beyond 255).
  static std::uint64_t positionOf(std::int32_t book, std::int32_t sheet, std::int32_t row,
                                  std::int32_t column);

  // Room for the longest canonical key ("b255s255!yzz2147483647").
  static constexpr std::size_t kKeyCharacters = 24;
  // The canonical key of a packed position (not 0), written to room of
  // kKeyCharacters.
  static std::wstring_view keyOf(std::uint64_t position, wchar_t* room);

  // Keeps the symbol under the packed position (positionOf, positionOfKey);
  // nothing for position 0.
  void insert(std::uint64_t position, Symbol* symbol);
  // The symbol kept at the packed position, or null.
  Symbol* find(std::uint64_t position) const;
  void clear();

 private:
  // The cells of one column are kept in blocks of rows, so that the cells
  // of a model, met row after row, are found in few places.
  static constexpr int kRowBits = 8;
  static constexpr std::uint64_t kRowMask = (std::uint64_t{1} << kRowBits) - 1;
  using Block = std::array<Symbol*, std::size_t{1} << kRowBits>;
  struct Slot {
    std::uint64_t block = 0;  // the position of the block's first cell, plus one; 0: free
    std::size_t index = 0;    // in blocks_
  };
  std::size_t slotOf(std::uint64_t block) const;
  void grow();

  std::vector<Slot> slots_;  // open addressing, a power of two long
  std::vector<std::unique_ptr<Block>> blocks_;
};

}  // namespace kelvo
