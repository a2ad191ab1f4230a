#pragma once
// The read cursor of the model-text lexer over a null-terminated UTF-8 model
// text (see ModelTextUtf8.h) that someone else owns: it yields characters,
// and its positions are those of their first bytes. The current character
// is 0 at the end, and advancing never moves past it. Until a text is set,
// the cursor reads an empty one.

#include "kelvomod/runtime/ModelTextUtf8.h"

namespace kelvo {

class JsonSource {
 public:
  // Points the cursor at the start of text; a null text is ignored.
  void reset(const char* text) {
    if (!text) return;
    start_ = text;
    position_ = text;
  }
  wchar_t current() const { return decodeModelCharacter(position_).value; }
  // The character after the current one; 0 when the current one is the end.
  wchar_t peek() const {
    return *position_ == 0 ? 0 : decodeModelCharacter(nextModelCharacter(position_)).value;
  }
  // Moves one character on (not past the end); the new current character.
  wchar_t advance() {
    if (*position_ == 0) return 0;
    position_ = nextModelCharacter(position_);
    return current();
  }
  const char* start() const { return start_; }
  const char* position() const { return position_; }
  // A null position is ignored.
  void setPosition(const char* p) {
    if (p) position_ = p;
  }

 private:
  static constexpr const char* kEmptyText = "";

  const char* start_ = kEmptyText;
  const char* position_ = kEmptyText;
};

}  // namespace kelvo
