#pragma once
// The current token of the model-text lexer: its kind, its two texts and,
// for numbers and constants, its value.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <string>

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
  // The number of a number token, the value of a constant.
  Value value;
};

}  // namespace kelvo
