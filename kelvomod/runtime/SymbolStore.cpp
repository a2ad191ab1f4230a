#include "kelvomod/runtime/SymbolStore.h"

#include "kelvomod/runtime/Symbol.h"

#include <new>

namespace kelvo {
namespace {

// 256 symbols of about 400 bytes: a block of some 100 KB, below the size
// from which the allocator maps memory of its own for each block.
constexpr std::size_t kSymbolsPerBlock = 256;

}  // namespace

struct SymbolStore::Block {
  alignas(Symbol) unsigned char room[kSymbolsPerBlock][sizeof(Symbol)];

  Symbol* at(std::size_t slot) { return std::launder(reinterpret_cast<Symbol*>(room[slot])); }
};

SymbolStore::SymbolStore() = default;

SymbolStore::~SymbolStore() { clear(); }

Symbol* SymbolStore::emplace(const std::wstring& name) {
  const std::size_t slot = size_ % kSymbolsPerBlock;
  if (slot == 0 && size_ / kSymbolsPerBlock == blocks_.size()) {
    blocks_.reserve(blocks_.size() + 1);
    blocks_.push_back(std::make_unique<Block>());
  }
  Symbol* symbol = new (blocks_[size_ / kSymbolsPerBlock]->room[slot]) Symbol(name);
  ++size_;
  return symbol;
}

Symbol* SymbolStore::operator[](std::size_t index) const {
  return blocks_[index / kSymbolsPerBlock]->at(index % kSymbolsPerBlock);
}

void SymbolStore::clear() {
  for (std::size_t i = 0; i < size_; ++i) (*this)[i]->~Symbol();
  size_ = 0;
  blocks_.clear();
}

}  // namespace kelvo
