#pragma once
// What the symbolic derivative mode asks of the formula writer attached to
// a Context (Context::writer): the target language's names and forms for
// the texts it composes, and the length guard that keeps them under the
// text limit. Texts carry their class character first ('0' atom, '1' sum,
// '2' product), as in SymbolicText.

#include "kelvomod/derivatives/FormulaLengthGuard.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

class FormulaTextWriter : public FormulaLengthGuard {
 public:
  // The target's name of built-in function code (1 ABS, 2 ACOS, ..., 939
  // MAX, 942 MIN); name is the worksheet name. False when it has none.
  virtual bool functionName(std::int32_t code, std::wstring_view name, std::wstring& out) = 0;
  // The text of decision variable number (counted from 0).
  virtual bool variableText(std::wstring& out, std::int32_t number) = 0;
  // The expression squared, and base to the power exponent.
  virtual bool squareText(const std::wstring& expression, std::wstring& out) = 0;
  virtual bool powerText(const std::wstring& base, const std::wstring& exponent,
                         std::wstring& out) = 0;
};

}  // namespace kelvo
