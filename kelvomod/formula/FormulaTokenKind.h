#pragma once
// The kinds of token the formula lexer hands to the compilers. The operator
// kinds double as the opcodes of compiled code, so their numbers are fixed;
// the numbers the lexer never produces (14, 16, 31, 32, 34, 37 to 39) are
// opcodes of the compilers' own.

#include <cstdint>
#include <span>

namespace kelvo {

enum class FormulaTokenKind : std::int32_t {
  FunctionName = 1,  // a name followed by "("; the token carries the function info
  Constant = 2,      // false, true, an error literal, or sheet!#REF!
  Name = 3,          // identifier, cell, range, sheet- or book-qualified reference
  Number = 4,
  Text = 5,          // quoted text, or a plain name while names-as-text is on
  Array = 6,         // array constant { }
  Invalid = 7,       // a rejected character
  End = 8,
  Comma = 9,
  LeftParen = 10,
  RightParen = 11,
  Colon = 12,        // ":" standing first in a token (spreadsheet mode)
  Dot = 13,          // "." not followed by a digit
  At = 15,           // "@" (version 16 and later)
  Percent = 17,
  Power = 18,
  Multiply = 19,
  Divide = 20,
  Plus = 21,
  Minus = 22,
  Concat = 23,
  Equal = 24,
  Less = 25,
  Greater = 26,
  LessEqual = 27,
  GreaterEqual = 28,
  NotEqual = 29,
  In = 30,           // the word in (model mode)
  IndexedName = 33,  // a model-mode name followed by "["
  LeftBracket = 35,  // model mode or bracket scope
  RightBracket = 36,
};

// Fixed sets of token kinds and opcodes that the compilers and the evaluator
// test membership in.
inline constexpr std::uint32_t ExpressionEndTokens[] = {8, 9, 11, 12,
                                                        36};  // may follow a complete expression
inline constexpr std::uint32_t ComparisonTokens[] = {24, 25, 26, 27, 28, 29, 30};
inline constexpr std::uint32_t AdditiveTokens[] = {21, 22};  // additive level and prefix signs
inline constexpr std::uint32_t MultiplicativeTokens[] = {19, 20};
inline constexpr std::uint32_t BinaryOperatorOpcodes[] = {23, 24, 25, 26, 27, 28, 29,
                                                          30, 18, 19, 20, 21, 22};
inline constexpr std::uint32_t CallMarkerOpcodes[] = {31, 32};  // call and statement markers

// Whether value is a member of the list; an absent (empty) list holds nothing.
constexpr bool containsCode(std::uint32_t value, std::span<const std::uint32_t> list) {
  for (std::uint32_t member : list)
    if (member == value) return true;
  return false;
}

}  // namespace kelvo
