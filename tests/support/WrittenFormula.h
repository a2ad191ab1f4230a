#pragma once
// Gives a symbol a formula text that is all of its written form, the text
// error reports and diagnostics show.

#include "kelvomod/formula/CodeBlock.h"
#include "kelvomod/runtime/Symbol.h"

#include <memory>
#include <string>

namespace kelvo::test {

inline void giveWrittenFormula(Symbol& symbol, const std::wstring& text) {
  if (!symbol.definition) symbol.definition = std::make_unique<CodeBlock>();
  symbol.definition->formulaText = text;
  symbol.sourceStart = 0;
}

}  // namespace kelvo::test
