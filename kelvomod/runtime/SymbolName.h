#pragma once
// The name of a symbol: one pointer to its characters, which are kept with
// their count in front and a closing 0 behind. A model holds a symbol per
// formula, and most names are a few characters long: the symbol store keeps
// the characters of its symbols' names in blocks of its own (freed with the
// blocks, never one by one), and a symbol made on its own keeps them in a
// buffer that its name owns.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

class SymbolName {
 public:
  // The empty name.
  SymbolName() = default;
  // A name holding a copy of text in a buffer of its own; throws
  // std::bad_alloc when no room can be had.
  explicit SymbolName(std::wstring_view text);
  ~SymbolName();
  SymbolName(SymbolName&& other) noexcept;
  SymbolName& operator=(SymbolName&& other) noexcept;
  SymbolName(const SymbolName&) = delete;
  SymbolName& operator=(const SymbolName&) = delete;

  // The bytes that a name of that many characters takes in a block, a
  // multiple of alignof(std::uint32_t); throws std::length_error for a
  // count that does not fit.
  static std::size_t bytesFor(std::size_t characters);
  // Writes text into room (bytesFor(text.size()) bytes, aligned for
  // std::uint32_t) and gives the name that reads it; the owner of room
  // keeps it alive as long as the name is read and frees it.
  static SymbolName placeIn(void* room, std::wstring_view text);

  std::wstring_view view() const { return {c_str(), size()}; }
  operator std::wstring_view() const { return view(); }
  std::wstring str() const { return std::wstring(view()); }
  // The characters, closed by a 0.
  const wchar_t* c_str() const { return header_ ? characters() : L""; }
  std::size_t size() const { return header_ ? header_->size : 0; }
  bool empty() const { return size() == 0; }

  friend bool operator==(const SymbolName& a, std::wstring_view b) { return a.view() == b; }

 private:
  struct Header {
    std::uint32_t size : 31;
    std::uint32_t ownBuffer : 1;  // the name frees it
  };

  SymbolName(Header* header) : header_(header) {}
  const wchar_t* characters() const { return reinterpret_cast<const wchar_t*>(header_ + 1); }
  static Header* write(void* room, std::wstring_view text, bool ownBuffer);
  void release() noexcept;

  Header* header_ = nullptr;  // null for the empty name
};

}  // namespace kelvo
