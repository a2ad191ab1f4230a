#include "kelvomod/formula/LoopOpcodes.h"

#include "kelvomod/runtime/Opcode.h"

namespace kelvo {

OpcodeAction opcodeAction(CodeLoop loop, std::uint8_t op) {
  if (op == kReservedOpcode) return OpcodeAction::passOver;
  if (!isInstruction(op)) return OpcodeAction::invalid;
  switch (op) {
    case OpArrayContext:
      return OpcodeAction::countArrayContext;
    case OpPath:
    case OpSelect:  // declared-type paths and selections: not in recursive bodies
      return loop == CodeLoop::recursive ? OpcodeAction::invalid : OpcodeAction::execute;
    case OpSpill:  // spill references exist only in model formulas
      return loop == CodeLoop::formula ? OpcodeAction::execute : OpcodeAction::invalid;
    case OpJumpIfFalse:
    case OpJump:  // jumps come only from IF inside a recursive LAMBDA
      return loop == CodeLoop::recursive ? OpcodeAction::execute : OpcodeAction::invalid;
    default:
      return OpcodeAction::execute;
  }
}

}  // namespace kelvo
