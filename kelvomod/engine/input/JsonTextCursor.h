#pragma once
// A position in a JSON text read directly, for the readers that step
// through a text without building JSON values. Where the text leaves what
// such a reader is sure of, it throws JsonTextUnsure and the caller leaves
// the text to the JSON library.

#include "platform/pellum/JsonNumberText.h"

#include <cstddef>
#include <string_view>

namespace Vexaro::Kelvo {

struct JsonTextUnsure {};

[[noreturn]] inline void jsonTextUnsure() { throw JsonTextUnsure{}; }

class JsonTextCursor {
 public:
  explicit JsonTextCursor(std::string_view text)
      : p_(text.data()), end_(text.data() + text.size()) {}

 protected:
  // Blanks are space, tab and line ends only.
  void skipBlanks() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  // Steps over blanks and then c when c comes next.
  bool next(char c) {
    skipBlanks();
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  void expect(char c) {
    if (!next(c)) jsonTextUnsure();
  }
  bool atEnd() const { return p_ == end_; }

  // The number that starts here as the JSON grammar writes it (no leading
  // zeros, no lone point or exponent), as its text.
  std::string_view number() {
    const std::size_t length =
        jsonNumberLength(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
    if (length == 0) jsonTextUnsure();
    const std::string_view text(p_, length);
    p_ += length;
    return text;
  }

  const char* p_;
  const char* end_;
};

}  // namespace Vexaro::Kelvo
