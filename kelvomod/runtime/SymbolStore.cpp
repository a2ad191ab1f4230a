#include "kelvomod/runtime/SymbolStore.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/Symbol.h"

#include <algorithm>
#include <new>

namespace kelvo {

// 256 symbols of under 256 bytes: less than 64 KiB, below the size from which the
// allocator maps memory of its own for each block.
const std::size_t SymbolStore::firstBlockSymbols = 256;
const std::size_t SymbolStore::largeBlockSymbols = kHugePageBytes / sizeof(Symbol);

namespace {

// The name blocks double from the first size up to the last small one, so
// that a small table takes little room; a table of more names (a workbook
// names every cell it reads) takes whole huge pages from then on, a few page
// faults instead of one per 4 KiB of names. A name longer than a block gets
// a block of its own size.
constexpr std::size_t kFirstNameBlockBytes = 1024;
constexpr std::size_t kLargestSmallNameBlockBytes = 64 * 1024;

}  // namespace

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
  Symbol* symbol = new (roomOf(size_)) Symbol(SymbolName::placeIn(nameRoom(name.size()), name));
  ++size_;
  return symbol;
}

void* SymbolStore::nameRoom(std::size_t characters) {
  const std::size_t bytes = SymbolName::bytesFor(characters);
  if (bytes > nameFreeBytes_) {
    nameBlockBytes_ = !nameBlockBytes_                                  ? kFirstNameBlockBytes
                      : nameBlockBytes_ < kLargestSmallNameBlockBytes ? 2 * nameBlockBytes_
                                                                       : kHugePageBytes;
    const std::size_t blockBytes = std::max(bytes, nameBlockBytes_);
    nameBlocks_.reserve(nameBlocks_.size() + 1);
    void* room = blockBytes >= kHugePageBytes ? allocateHugePageBlock(blockBytes)
                                              : std::malloc(blockBytes);
    if (!room) throw std::bad_alloc();
    nameBlocks_.emplace_back(static_cast<unsigned char*>(room));
    nameFree_ = nameBlocks_.back().get();
    nameFreeBytes_ = blockBytes;
  }
  void* room = nameFree_;
  nameFree_ += bytes;
  nameFreeBytes_ -= bytes;
  return room;
}

Symbol* SymbolStore::operator[](std::size_t index) const {
  return std::launder(reinterpret_cast<Symbol*>(roomOf(index)));
}

void SymbolStore::clear() {
  for (std::size_t i = 0; i < size_; ++i) (*this)[i]->~Symbol();
  size_ = 0;
  blocks_.clear();
  nameBlocks_.clear();
  nameFree_ = nullptr;
  nameFreeBytes_ = 0;
  nameBlockBytes_ = 0;
}

}  // namespace kelvo
