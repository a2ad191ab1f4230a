/*
 * Stores a name as a single block: a header with the length and an ownership bit, then the
 * characters. A name made from text allocates its block and sets the bit, while placeIn leaves it
 * clear, so release frees only owned blocks. Moving empties the source, which keeps a block from
 * being freed twice.
 */
#include "kelvomod/runtime/SymbolName.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

namespace kelvo {

SymbolName::SymbolName(std::wstring_view text) {
  if (text.empty()) return;
  void* room = std::malloc(bytesFor(text.size()));
  if (!room) throw std::bad_alloc();
  header_ = write(room, text, true);
}

SymbolName::~SymbolName() { release(); }

SymbolName::SymbolName(SymbolName&& other) noexcept
    : header_(std::exchange(other.header_, nullptr)) {}

SymbolName& SymbolName::operator=(SymbolName&& other) noexcept {
  // Without this test, a self-move would free the block and lose the name.
  if (this != &other) {
    release();
    header_ = std::exchange(other.header_, nullptr);
  }
  return *this;
}

std::size_t SymbolName::bytesFor(std::size_t characters) {
  // The length must fit the header's 31-bit size field; the extra character below is the closing
  // 0.
  constexpr std::size_t kMaxCharacters = (std::size_t{1} << 31) - 1;
  if (characters > kMaxCharacters) throw std::length_error("symbol name too long");
  return sizeof(Header) + (characters + 1) * sizeof(wchar_t);
}

SymbolName SymbolName::placeIn(void* room, std::wstring_view text) {
  return SymbolName(text.empty() ? nullptr : write(room, text, false));
}

SymbolName::Header* SymbolName::write(void* room, std::wstring_view text, bool ownBuffer) {
  Header* header = new (room) Header{static_cast<std::uint32_t>(text.size()), ownBuffer ? 1u : 0u};
  wchar_t* characters = reinterpret_cast<wchar_t*>(header + 1);
  *std::copy(text.begin(), text.end(), characters) = L'\0';
  return header;
}

void SymbolName::release() noexcept {
  if (header_ && header_->ownBuffer) std::free(header_);
  header_ = nullptr;
}

}  // namespace kelvo
