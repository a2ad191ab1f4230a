#pragma once
// A name of a model or a formula. This record holds what error reporting and
// the diagnostics read of a symbol; the symbol table completes it.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <string>
#include <utility>

namespace kelvo {

class Symbol {
 public:
  explicit Symbol(std::wstring name) : name(std::move(name)) {}

  std::wstring name;        // the exact name
  Value value;              // current value; its location is the symbol's cell range
  std::int32_t line = 0;    // model-text line that defines the symbol, 0 when none
  std::wstring sourceText;  // the formula as written in the model
};

}  // namespace kelvo
