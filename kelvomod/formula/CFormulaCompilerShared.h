#pragma once
// Names that the formula compiler's source files share.

#include "kelvomod/formula/FormulaTokenKind.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/Symbol.h"

#include <cstdint>

namespace kelvo {

// A token kind as the number the compiler's tables and messages use.
constexpr std::uint32_t tokenOf(FormulaTokenKind kind) { return static_cast<std::uint32_t>(kind); }

// The symbol flag that marks a formula volatile.
inline constexpr std::uint16_t kVolatileFlag = symbolflag::changedInPass;

// The diagnostic of a circle that the workbook calculates iteratively
// (counted by the compiler and by the evaluation of a symbol).
inline constexpr DiagnosticType kCircularAllowed = 5;

}  // namespace kelvo
