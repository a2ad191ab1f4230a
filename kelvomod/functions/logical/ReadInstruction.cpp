// CodeSegment::readInstruction, the instruction reader of the FEEL runtime.
#include "kelvomod/runtime/CodeSegment.h"

#include <cstring>

namespace kelvo {
namespace {

bool hasIntOperand(std::int8_t op) {
  switch (op) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 11:
    case 14: case 15: case 37: case 40: case 41:
      return true;
    default:
      return false;
  }
}

// No code is also in hasIntOperand, so an instruction takes 1 or 5 bytes.
bool hasOffset(std::int8_t op) { return op == 33 || op == 34; }

// Bytes 2C 01 00 00 give 300; memcpy keeps the bit pattern, so four FF bytes give -1.
std::int32_t littleEndianInt(const std::uint8_t* at) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | at[i];
  std::int32_t value;
  std::memcpy(&value, &u, sizeof value);
  return value;
}

}  // namespace

std::int8_t CodeSegment::readInstruction(std::int32_t& operand, const std::uint8_t** address,
                                         std::int32_t* position) {
  operand = 0;
  if (address) *address = nullptr;
  // A reference, so the advance at the end moves the caller's position when given, else cursor_.
  std::int32_t& at = position ? *position : cursor_;
  const std::int64_t size = capacity();
  if (at < 0 || at >= size) return 0;
  const auto op = static_cast<std::int8_t>(bytes_[static_cast<std::size_t>(at)]);
  const std::int64_t length = 1 + (hasIntOperand(op) ? 4 : 0) + (hasOffset(op) ? 4 : 0);
  // An instruction cut off by the end returns 0 with the position unmoved, whereas a stored 0 byte
  // also returns 0 but advances by one.
  if (at + length > size) return 0;
  const std::uint8_t* next = bytes_ + at + 1;
  if (hasIntOperand(op)) {
    operand = littleEndianInt(next);
    next += 4;
  }
  if (hasOffset(op)) {
    const std::int32_t offset = littleEndianInt(next);
    // The offset counts from the segment's start; one out of range gives null, yet the instruction
    // is still consumed.
    if (address) *address = offset >= 0 && offset < size ? bytes_ + offset : nullptr;
  }
  at += static_cast<std::int32_t>(length);
  return op;
}

}  // namespace kelvo
