#pragma once
// The token the formula lexer read last. There is one per lexer and every
// request overwrites it, so the compiler copies whatever it keeps.

#include "kelvomod/formula/BuiltinInfo.h"
#include "kelvomod/formula/FormulaTokenKind.h"
#include "kelvomod/runtime/Value.h"

#include <cstddef>
#include <string>

namespace kelvo {

class Context;

struct FormulaToken {
  // Longest text of a name, a text literal or a literal word; one more
  // character refuses the token.
  static constexpr std::size_t kMaxTextLength = 255;

  explicit FormulaToken(Context* context) : value(context) {}

  FormulaTokenKind kind{};
  // The lower-cased name, the canonical number text, the operator
  // characters, the text literal's content, or "ar_" and the element texts
  // of an array constant.
  std::wstring text;
  std::wstring writtenForm;  // a name as written, before lower-casing
  std::size_t start = 0;     // source position at which the token begins
  bool spill = false;        // the name ended in "#", which was removed
  bool innerBlank = false;   // a spreadsheet-mode name held a blank outside quotes and brackets
  bool dotColon = false;     // a model-mode name contained ".:"
  bool colonDot = false;     // a model-mode name contained ":."
  BuiltinInfo functionInfo;  // filled for function names
  // The literal of constant, number and array tokens: boolean, integer,
  // number, error or array.
  Value value;
};

}  // namespace kelvo
