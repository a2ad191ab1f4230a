#pragma once
// The read cursor of the model-text lexer over a null-terminated UTF-8 model
// text (see ModelTextUtf8.h) that someone else owns: it yields characters,
// and its positions are those of their first bytes. The current character
// is 0 at the end, and advancing never moves past it.

#include "kelvomod/runtime/ModelTextUtf8.h"

#include <cstdint>

namespace kelvo {

class JsonSource {
 public:
  // Points the cursor at the start of text; a null text is ignored.
  void reset(const char* text) {
    if (!text) return;
    start_ = text;
    moveTo(text);
  }
  wchar_t current() const { return current_; }
  // The character after the current one; 0 when the current one is the end.
  wchar_t peek() const {
    return current_ == 0 ? 0 : decodeModelCharacter(position_ + size_).value;
  }
  // Moves one character on (not past the end); the new current character.
  wchar_t advance() {
    if (current_ == 0) return 0;
    moveTo(position_ + size_);
    return current_;
  }
  const char* start() const { return start_; }
  const char* position() const { return position_; }
  // A null position is ignored.
  void setPosition(const char* p) {
    if (p) moveTo(p);
  }

 private:
  void moveTo(const char* p) {
    position_ = p;
    const auto lead = static_cast<unsigned char>(*p);
    if (lead < 0x80) {
      current_ = static_cast<wchar_t>(lead);
      size_ = 1;
      return;
    }
    const ModelCharacter c = detail::decodeLongModelCharacter(p);
    current_ = c.value;
    size_ = c.size;
  }

  const char* start_ = nullptr;
  const char* position_ = nullptr;
  wchar_t current_ = 0;  // the character at position_
  std::uint8_t size_ = 0;  // its bytes
};

}  // namespace kelvo
