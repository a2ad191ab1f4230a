#pragma once
// The current token of the model-text lexer: its kind, its two texts and,
// for numbers and constants, its value.

#include "kelvomod/runtime/ModelTextEscape.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

enum class JsonTokenKind : std::int32_t {
  Name = 1,      // unquoted name
  Number = 2,
  String = 3,    // text in double or single quotes
  Constant = 4,  // false, true or null in any letter case
  Invalid = 5,   // a character that begins no token, or a token over its limit
  BeginObject = 6,
  BeginArray = 7,
  EndObject = 8,
  EndArray = 9,
  Colon = 10,
  Comma = 11,
  End = 12,
};

struct JsonToken {
  JsonTokenKind kind = JsonTokenKind::End;
  // A name in lower case, a string's content, a number's standard text, the
  // one character of punctuation and of the invalid token.
  std::wstring raw;
  // A name as written, a string's content; empty for other kinds.
  std::wstring text;
  // Where a string's raw content holds a line break decoded from its
  // escape, in increasing order; a line break written as itself is not listed.
  std::vector<std::size_t> decodedBreaks;
  // The number of a number token, the value of a constant.
  Value value;

  // A string's content as the text of a formula: a decoded line break
  // inside a quoted text of the formula keeps its escape, which the formula
  // lexer reads there (it passes over every line break itself).
  std::wstring formulaText() const {
    return decodedBreaks.empty() ? raw : formulaWithEscapedLineBreaks(raw, decodedBreaks);
  }
};

}  // namespace kelvo
