#pragma once
// Walks a JSON text value by value, checking the grammar of each value it
// passes over without building it, so that a large text can be read piece
// by piece. A fault in the text, or nesting deeper than maxDepth, throws
// JsonScanner::Fault.

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace Vexaro {

class JsonScanner {
 public:
  struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  static constexpr int maxDepth = 256;

  explicit JsonScanner(std::string_view text) : text_(text) {}

  // The next character after white space, or '\0' at the end of the text.
  char next();
  // Takes the next character after white space when it is c.
  bool take(char c);
  // Takes the next character after white space, which must be c.
  void expect(char c);
  // Whether only white space is left.
  bool atEnd();
  // The text of the next value (a string for string()), checked and taken.
  std::string_view value();
  std::string_view string();
  // Where the scanner stands.
  std::size_t position() const { return at_; }

 private:
  void skipValue(int depth);
  void skipString();
  void skipNumber();
  void skipWord(std::string_view word);

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace Vexaro
