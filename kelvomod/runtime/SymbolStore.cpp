#include "kelvomod/runtime/SymbolStore.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/Symbol.h"

#include <new>

namespace kelvo {

// 256 symbols of about 300 bytes: some 75 KB, below the size from which the
// allocator maps memory of its own for each block.
const std::size_t SymbolStore::firstBlockSymbols = 256;
const std::size_t SymbolStore::largeBlockSymbols = kHugePageBytes / sizeof(Symbol);

SymbolStore::SymbolStore() = default;

SymbolStore::~SymbolStore() { clear(); }

SymbolStore::Place SymbolStore::placeOf(std::size_t index) {
  if (index < firstBlockSymbols) return {0, index};
  const std::size_t later = index - firstBlockSymbols;
  return {1 + later / largeBlockSymbols, later % largeBlockSymbols};
}

unsigned char* SymbolStore::roomOf(std::size_t index) const {
  const Place place = placeOf(index);
  return blocks_[place.block].get() + place.slot * sizeof(Symbol);
}

Symbol* SymbolStore::emplace(std::wstring_view name) {
  if (placeOf(size_).block == blocks_.size()) {
    blocks_.reserve(blocks_.size() + 1);
    void* room = blocks_.empty() ? std::malloc(firstBlockSymbols * sizeof(Symbol))
                                 : allocateHugePageBlock(largeBlockSymbols * sizeof(Symbol));
    if (!room) throw std::bad_alloc();
    blocks_.emplace_back(static_cast<unsigned char*>(room));
  }
  Symbol* symbol = new (roomOf(size_)) Symbol(std::wstring(name));
  ++size_;
  return symbol;
}

Symbol* SymbolStore::operator[](std::size_t index) const {
  return std::launder(reinterpret_cast<Symbol*>(roomOf(index)));
}

void SymbolStore::clear() {
  for (std::size_t i = 0; i < size_; ++i) (*this)[i]->~Symbol();
  size_ = 0;
  blocks_.clear();
}

}  // namespace kelvo
