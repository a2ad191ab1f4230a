#pragma once
// The instructions of FEEL code. One opcode byte, then a 4-byte symbol id
// for the opcodes that name a symbol, or a 4-byte jump offset from the start
// of the segment for the jumps. The binary operators use their FeelOperator
// codes as opcodes.

#include <cstdint>

namespace kelvo {

using FeelOpcode = std::int32_t;

namespace feelcode {
inline constexpr FeelOpcode pushSymbol = 1;  // by reference when the symbol has no definition
inline constexpr FeelOpcode pushGlobal = 2;
inline constexpr FeelOpcode pushString = 3;  // the symbol's name as a text
inline constexpr FeelOpcode pushGlobalCopy = 4;
inline constexpr FeelOpcode callBuiltin = 5;  // constant: id low 16 bits, count high 16 bits
inline constexpr FeelOpcode makeList = 7;     // constant: rows low 16 bits, columns high 16 bits
inline constexpr FeelOpcode noOperation = 10;
inline constexpr FeelOpcode makeRange = 11;  // constant: interval type 0 to 3
inline constexpr FeelOpcode end = 13;
inline constexpr FeelOpcode index = 14;   // the symbol's list at the popped index
inline constexpr FeelOpcode filter = 15;  // the symbol's list through the popped filter number
inline constexpr FeelOpcode path = 16;
inline constexpr FeelOpcode negate = 17;
inline constexpr FeelOpcode logicalNot = 29;
inline constexpr FeelOpcode temporalLiteral = 32;
inline constexpr FeelOpcode jump = 33;
inline constexpr FeelOpcode jumpUnlessTrue = 34;
inline constexpr FeelOpcode forLoop = 37;  // constant: index count low 16 bits, body offset high
inline constexpr FeelOpcode someLoop = 40;
inline constexpr FeelOpcode everyLoop = 41;
inline constexpr FeelOpcode last = 41;
}  // namespace feelcode

// Whether the instruction carries a symbol id, or a jump offset.
constexpr bool feelOpcodeHasSymbol(FeelOpcode op) {
  return op == 1 || op == 2 || op == 3 || op == 4 || op == 5 || op == 7 || op == 11 || op == 14 ||
         op == 15 || op == 37 || op == 40 || op == 41;
}
constexpr bool feelOpcodeHasJump(FeelOpcode op) { return op == 33 || op == 34; }

// The most arguments of a built-in call.
inline constexpr std::int32_t kFeelMaxCallArguments = 256;

}  // namespace kelvo
