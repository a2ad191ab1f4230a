/*
 * Steps through a JSON text with a single position, at_, that moves forward. value and string note
 * where they start, let the skip functions check the grammar and move at_, and return the text in
 * between. skipValue picks the skip function by the first character and calls itself for nested
 * values. A Fault leaves at_ near the place of the trouble, which its message gives as a byte
 * position.
 */
#include "platform/pellum/JsonScanner.h"

#include "platform/pellum/JsonNumberText.h"

namespace Vexaro {
namespace {

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

char JsonScanner::next() {
  while (at_ < text_.size() && isJsonSpace(text_[at_])) ++at_;
  return at_ < text_.size() ? text_[at_] : '\0';
}

bool JsonScanner::take(char c) {
  // The length check tells the end of the text from a '\0' character in it, as next returns '\0'
  // for both.
  if (next() != c || at_ == text_.size()) return false;
  ++at_;
  return true;
}

void JsonScanner::expect(char c) {
  if (!take(c)) throw Fault(std::string("'") + c + "' expected at byte " + std::to_string(at_));
}

bool JsonScanner::atEnd() {
  next();
  return at_ == text_.size();
}

// The result is a view into the scanned text, without the white space around the value, and is
// valid as long as that text.
std::string_view JsonScanner::value() {
  next();
  const std::size_t start = at_;
  skipValue(0);
  return text_.substr(start, at_ - start);
}

std::string_view JsonScanner::string() {
  if (next() != '"') throw Fault("a string expected at byte " + std::to_string(at_));
  const std::size_t start = at_;
  skipString();
  return text_.substr(start, at_ - start);
}

void JsonScanner::skipValue(int depth) {
  // depth counts the enclosing objects and arrays, so this limit bounds the recursion and the
  // stack it uses.
  if (depth == maxDepth) throw Fault("values nested too deep at byte " + std::to_string(at_));
  switch (next()) {
    case '{':
      ++at_;
      // The empty object is handled first because the loop demands a member after the brace and
      // after each comma; {"a":1,} therefore fails in string.
      if (take('}')) return;
      do {
        string();
        expect(':');
        next();
        skipValue(depth + 1);
      } while (take(','));
      expect('}');
      return;
    case '[':
      ++at_;
      if (take(']')) return;
      do {
        next();
        skipValue(depth + 1);
      } while (take(','));
      expect(']');
      return;
    case '"':
      return skipString();
    case 't':
      return skipWord("true");
    case 'f':
      return skipWord("false");
    case 'n':
      return skipWord("null");
    default:
      // The end of the text lands here too, and skipNumber reports that a value is missing.
      return skipNumber();
  }
}

void JsonScanner::skipString() {
  // at_ stands on the opening quote, so the loop first steps past it.
  for (++at_; at_ < text_.size(); ++at_) {
    const char c = text_[at_];
    if (c == '"') {
      ++at_;
      return;
    }
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20) break;
    if (c != '\\') continue;
    // Steps onto the escaped character, so that \" does not end the string.
    if (++at_ == text_.size()) break;
    if (text_[at_] == 'u') {
      for (int i = 0; i < 4; ++i)
        if (++at_ == text_.size() || !isHexDigit(text_[at_]))
          throw Fault("a bad \\u escape at byte " + std::to_string(at_));
    } else if (std::string_view("\"\\/bfnrt").find(text_[at_]) == std::string_view::npos) {
      throw Fault("a bad escape at byte " + std::to_string(at_));
    }
  }
  throw Fault("an unfinished string at byte " + std::to_string(at_));
}

void JsonScanner::skipNumber() {
  // Takes the longest number that fits: of 012 it takes the 0 and leaves 12 for the caller to
  // meet.
  const std::size_t length = jsonNumberLength(text_.substr(at_));
  if (length == 0) throw Fault("a value expected at byte " + std::to_string(at_));
  at_ += length;
}

void JsonScanner::skipWord(std::string_view word) {
  // substr cuts off at the end of the text, so a shortened word compares unequal.
  if (text_.substr(at_, word.size()) != word)
    throw Fault("a value expected at byte " + std::to_string(at_));
  at_ += word.size();
}

}  // namespace Vexaro
