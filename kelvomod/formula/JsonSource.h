#pragma once
// The read cursor of the model-text lexer over a null-terminated wide text
// that someone else owns: the current character is 0 at the end, and
// advancing never moves past it.

namespace kelvo {

class JsonSource {
 public:
  // Points the cursor at the start of text; a null text is ignored.
  void reset(const wchar_t* text) {
    if (!text) return;
    start_ = text;
    current_ = text;
  }
  wchar_t current() const { return current_ ? *current_ : 0; }
  // The character after the current one; 0 when the current one is the end.
  wchar_t peek() const { return current() == 0 ? 0 : current_[1]; }
  // Moves one character on (not past the end); the new current character.
  wchar_t advance() {
    if (current() == 0) return 0;
    return *++current_;
  }
  const wchar_t* start() const { return start_; }
  const wchar_t* position() const { return current_; }
  // A null position is ignored.
  void setPosition(const wchar_t* p) {
    if (p) current_ = p;
  }

 private:
  const wchar_t* start_ = nullptr;
  const wchar_t* current_ = nullptr;
};

}  // namespace kelvo
