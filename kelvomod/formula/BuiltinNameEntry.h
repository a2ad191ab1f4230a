#pragma once
// One entry of the built-in function name table: an accepted name with the
// code, registered name, argument counts and volatility it stands for, and
// the condition under which it is recognised.

#include "kelvomod/formula/BuiltinCode.h"

#include <cstdint>
#include <span>

namespace kelvo {

enum class BuiltinCondition : std::uint8_t {
  Always,
  FromVersion14,     // the workbook application's version is at least 14.0 (or no workbook link)
  FromVersion15,
  FromVersion16,
  WorkbookLanguage,  // a workbook link whose language is the entry's language
  QorGroup,          // option bit 0x40 of either compiler
  RiskGroup,         // option bit 0x80 of the formula compiler
  GeneratorGroup,    // option bit 0x100 of the formula compiler
  CbGroup,           // option bit 0x200 of the formula compiler
};

struct BuiltinNameEntry {
  const wchar_t* name;            // accepted name, lower case
  BuiltinCode code;
  const wchar_t* registeredName;
  std::int16_t maxArgs;           // -1: any number of arguments
  std::int16_t optionalArgs;      // a call may have maxArgs - optionalArgs to maxArgs arguments
  bool isVolatile;
  BuiltinCondition condition;
  std::int16_t language;          // the workbook language of a WorkbookLanguage entry, else 0
  bool foldsCase;                 // the name matches whatever the case of A to Z
};

// Every entry, in table order; the language-specific names come last.
std::span<const BuiltinNameEntry> builtinNameEntries();

}  // namespace kelvo
