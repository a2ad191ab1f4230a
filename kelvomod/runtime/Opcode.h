#pragma once
// The instruction codes of compiled formulas. Code is a flat string of
// instructions in postfix order: operands first, operator after. An
// instruction never carries a value; constants, texts, names and calls are
// symbols, and the instruction carries the symbol's id.
//
// Encoding (little-endian, no alignment):
//   1 to 6, 33, 34  opcode byte + signed 32-bit symbol id          5 bytes
//   38, 39          opcode byte + 32-bit jump target, the byte
//                   offset of the target from the segment start    5 bytes
//   all others      opcode byte alone                              1 byte
// The operator codes 11 to 30 equal the formula lexer's token codes for the
// same characters; '(' (token 10) is never an opcode.

#include <cstdint>

namespace kelvo {

enum Opcode : std::uint8_t {
  OpCall = 1,           // call descriptor symbol; pops argc, pushes 1
  OpLiteral = 2,        // boolean, error or missing-argument literal
  OpName = 3,           // name or reference
  OpNumber = 4,         // number literal, or the handle of a function object
  OpString = 5,         // text literal (the symbol's name)
  OpArray = 6,          // array constant
  OpEnd = 8,            // end of code
  OpParen = 11,         // closing parenthesis; acts only in symbolic-text mode
  OpRange = 12,         // ':'
  OpPath = 13,          // '.' component of a value of a declared type
  OpSpill = 14,         // spill reference suffix '#'
  OpIntersect = 15,     // prefix '@'
  OpNegate = 16,        // unary minus
  OpPercent = 17,       // postfix '%'
  OpPower = 18,         // '^'
  OpMultiply = 19,      // '*'
  OpDivide = 20,        // '/'
  OpAdd = 21,           // '+'
  OpSubtract = 22,      // '-'
  OpConcat = 23,        // '&'
  OpEqual = 24,         // '='
  OpLess = 25,          // '<'
  OpGreater = 26,       // '>'
  OpLessEqual = 27,     // '<='
  OpGreaterEqual = 28,  // '>='
  OpNotEqual = 29,      // '<>'
  OpIn = 30,            // FEEL 'in'
  OpArrayContext = 31,  // opens the arguments of a call that takes arrays
  OpSubscript = 33,     // array symbol; pops the k index values, pushes 1
  OpSelect = 34,        // collection symbol; pops a predicate handle, pushes 1
  OpJumpIfFalse = 38,   // pops the condition; jumps when it is false
  OpJump = 39,          // jumps
};

// No compiler emits this byte and the loops pass over it.
inline constexpr std::uint8_t kReservedOpcode = 32;

// Length in bytes of the operand that follows an opcode, and of an
// instruction as a whole.
inline constexpr std::int32_t kOperandLength = 4;
inline constexpr std::int32_t kLongInstructionLength = 1 + kOperandLength;

// Opcodes whose operand is a symbol id.
constexpr bool hasSymbolOperand(std::uint8_t op) {
  return (op >= OpCall && op <= OpArray) || op == OpSubscript || op == OpSelect;
}

// Opcodes whose operand is a jump target.
constexpr bool isJump(std::uint8_t op) { return op == OpJumpIfFalse || op == OpJump; }

// Bytes taken by the instruction that starts with this opcode byte. Bytes
// that are no instruction read as one-byte instructions.
constexpr std::int32_t instructionLength(std::uint8_t op) {
  return hasSymbolOperand(op) || isJump(op) ? kLongInstructionLength : 1;
}

// The two-operand operators: '^' to FEEL 'in'.
constexpr bool isBinaryOperator(std::uint8_t op) { return op >= OpPower && op <= OpIn; }

// Whether a byte is an opcode of the table above. Every other value (0, 7,
// 9, 10, 32, 35 to 37, 40 and above) is no instruction.
constexpr bool isInstruction(std::uint8_t op) {
  return (op >= OpCall && op <= OpArray) || op == OpEnd ||
         (op >= OpParen && op <= OpArrayContext) || op == OpSubscript || op == OpSelect ||
         isJump(op);
}

}  // namespace kelvo
