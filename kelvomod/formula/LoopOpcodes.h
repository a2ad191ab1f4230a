#pragma once
// Which opcodes each of the interpreter loops accepts. The formula loop runs
// the code of a model formula; the code-block loop runs the expressions of
// LET and LAMBDA objects inside their scopes; the recursive loop runs the
// body of a recursive LAMBDA, the only code that holds jumps.

#include <cstdint>

namespace kelvo {

enum class CodeLoop { formula, codeBlock, recursive };

enum class OpcodeAction {
  execute,            // the loop carries the instruction out (OpEnd ends the run)
  countArrayContext,  // OpArrayContext: the loop only counts it
  passOver,           // the reserved byte: nothing happens
  invalid,            // error 34 (invalid token) for the symbol being evaluated,
                      // the number 0 pushed, and the run stops
};

OpcodeAction opcodeAction(CodeLoop loop, std::uint8_t op);

}  // namespace kelvo
