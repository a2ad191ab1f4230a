#pragma once
// Writes and reads compiled code for tests: instructions as (opcode,
// operand) pairs, where the operand is the symbol id, or the target
// position of a jump.

#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Opcode.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace kelvo::test {

struct Ins {
  std::uint8_t op;
  std::int32_t operand = 0;
  bool operator==(const Ins&) const = default;
};

[[maybe_unused]] inline std::ostream& operator<<(std::ostream& out, const Ins& i) {
  return out << '{' << int(i.op) << ", " << i.operand << '}';
}

using Code = std::vector<Ins>;

// Emits the instructions at the segment's cursor.
inline void emit(CodeSegment& segment, const Code& code) {
  for (const Ins& i : code) {
    segment.emitByte(i.op);
    if (instructionLength(i.op) > 1) segment.emitInt(i.operand);
  }
}

// The code from the start through the first end, read with a position of
// the reader's own.
inline Code read(CodeSegment& segment) {
  Code code;
  std::int32_t position = 0;
  for (int guard = 0; guard < 1000; ++guard) {
    std::int32_t operand = 0;
    std::int32_t target = 0;
    const std::uint8_t op = segment.decode(operand, &target, &position);
    code.push_back({op, isJump(op) ? target : operand});
    if (op == OpEnd) break;
  }
  return code;
}

// Every byte of the segment's buffer.
inline std::vector<std::uint8_t> bytes(const CodeSegment& segment) {
  return {segment.begin(), segment.begin() + segment.capacity()};
}

}  // namespace kelvo::test
