#pragma once
// The storage of a symbol table's symbols: blocks of room for a number of
// symbols each, filled in order. A symbol never moves once made, the symbols
// made one after another lie side by side (a search down the name tree
// touches fewer cache lines), and a table of thousands of names costs a few
// allocations instead of one per name. The first block is small, so that the
// many small tables stay small; the blocks after it are whole huge pages
// (numeric/memory/HugePageBlock). The characters of the symbols' names lie
// in blocks of their own, one after another, instead of a heap buffer per
// name. Symbols are only removed all at once.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class Symbol;

class SymbolStore {
 public:
  SymbolStore();
  ~SymbolStore();
  SymbolStore(const SymbolStore&) = delete;
  SymbolStore& operator=(const SymbolStore&) = delete;

  // Makes a symbol of that name after the others; throws std::bad_alloc
  // when no room can be had.
  Symbol* emplace(std::wstring_view name);
  // The symbol made index-th (from 0); index < size().
  Symbol* operator[](std::size_t index) const;
  std::size_t size() const { return size_; }
  // Destroys every symbol, in the order they were made, and frees the
  // blocks.
  void clear();

  // Symbols in the first block and in each block after it.
  static const std::size_t firstBlockSymbols;
  static const std::size_t largeBlockSymbols;

 private:
  struct FreeBlock {
    void operator()(unsigned char* room) const noexcept { std::free(room); }
  };

  struct Place {
    std::size_t block;
    std::size_t slot;
  };
  using Block = std::unique_ptr<unsigned char[], FreeBlock>;

  // Where the index-th symbol lies.
  static Place placeOf(std::size_t index);
  unsigned char* roomOf(std::size_t index) const;
  // Room for a name of that many characters (SymbolName::bytesFor) in the
  // name blocks.
  void* nameRoom(std::size_t characters);

  std::vector<Block> blocks_;
  std::size_t size_ = 0;
  std::vector<Block> nameBlocks_;
  unsigned char* nameFree_ = nullptr;  // unused room at the end of the last name block
  std::size_t nameFreeBytes_ = 0;
  std::size_t nameBlockBytes_ = 0;  // size of the last name block made
};

}  // namespace kelvo
