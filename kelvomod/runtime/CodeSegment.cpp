/*
 * Stores a formula's byte code and edits it: one-byte instructions, and long ones with a four-byte
 * operand, lowest byte first. Emitting writes at the cursor and moves it; instructionAt() is the
 * checked reader on which walking, decoding and counting rest. Jump operands are positions in the
 * same buffer, so insertPush() and appendInstructions() rewrite them when code moves. Failed edits
 * go through refuse(), which sets the context's error. fitToCode() finally trades the roomy first
 * buffer for one just large enough.
 */
#include "kelvomod/runtime/CodeSegment.h"

#include "kelvomod/numeric/memory/RecordPool.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaRecordPool.h"
#include "kelvomod/runtime/Opcode.h"

#include <algorithm>
#include <limits>

namespace kelvo {

namespace {

// A formula's segment has room for one long instruction per character of
// its text, plus one; an argument cell's for its instructions plus three.
constexpr std::int64_t kBytesPerUnit = 5;
constexpr std::int64_t kArgumentCellSlack = 3;

// Buffers up to this size come from the pool of formula records, so that a
// formula's first buffer, given back once its code is fitted, serves the
// next formula, and the fitted code of a model's many formulas lies close
// together; larger ones come from the heap.
constexpr std::int32_t kPooledBufferBytes = 256;

// A buffer of that many bytes, all zero.
std::uint8_t* takeBuffer(std::int32_t bytes) {
  const auto size = static_cast<std::size_t>(bytes);
  if (bytes > kPooledBufferBytes) return new std::uint8_t[size]();
  auto* buffer = static_cast<std::uint8_t*>(formulaRecordPool().take(size));
  // A pooled buffer may still hold an earlier formula's code, so it is zeroed here; the heap
  // branch gets its zeros from the trailing ().
  std::fill_n(buffer, size, std::uint8_t{0});
  return buffer;
}

// Gives back a buffer that takeBuffer gave for that many bytes.
void giveBuffer(std::uint8_t* buffer, std::int32_t bytes) {
  // The size alone tells pool from heap, so bytes must be the very number takeBuffer() was given.
  if (bytes > kPooledBufferBytes)
    delete[] buffer;
  else
    formulaRecordPool().give(buffer, static_cast<std::size_t>(bytes));
}

}  // namespace

void* CodeSegment::operator new(std::size_t size) { return formulaRecordPool().take(size); }

void CodeSegment::operator delete(void* segment, std::size_t size) {
  formulaRecordPool().give(segment, size);
}

std::int32_t CodeSegment::Instruction::end() const { return position + instructionLength(opcode); }

// A text of 10 characters gets 5 * 10 + 5 = 55 bytes; a negative length counts as 0. The product
// is formed in 64 bits, so the limit can be tested before narrowing.
CodeSegment::CodeSegment(Context& context, std::int32_t textLength)
    : CodeSegment(context, Capacity{kBytesPerUnit * std::max(textLength, 0) + kBytesPerUnit}) {}

CodeSegment::CodeSegment(Context& context, Capacity capacity) : context_(&context) {
  if (capacity.bytes > std::numeric_limits<std::int32_t>::max()) {
    context_->setError(kErrorExpressionTooLong);
    return;
  }
  capacity_ = static_cast<std::int32_t>(capacity.bytes);
  if (capacity_ > kInlineBytes) bytes_ = takeBuffer(capacity_);
  // An empty segment already reads as OpEnd; with the cursor back at 0, the first instruction
  // emitted overwrites it.
  emitByte(OpEnd);
  cursor_ = 0;
}

CodeSegment::~CodeSegment() {
  if (bytes_ != inline_) giveBuffer(bytes_, capacity_);
}

std::unique_ptr<CodeSegment> CodeSegment::forInstructions(Context& context,
                                                          std::int32_t instructionCount) {
  const std::int64_t bytes =
      kBytesPerUnit * (std::max<std::int64_t>(instructionCount, 0) + kArgumentCellSlack);
  return std::unique_ptr<CodeSegment>(new CodeSegment(context, Capacity{bytes}));
}

bool CodeSegment::setCursor(std::int32_t position) {
  if (position < 0 || position > capacity())
    return refuse(kErrorInternal, L"code position out of range");
  cursor_ = position;
  return true;
}

// The strict comparison keeps the last byte unwritten: with a capacity of 10, an operand fits at
// cursor 5 (9 < 10) but not at 6.
bool CodeSegment::fits(std::int32_t length) const {
  return static_cast<std::int64_t>(cursor_) + length < capacity();
}

bool CodeSegment::emitByte(std::uint8_t op) {
  if (!fits(1)) return refuse(kErrorCodeSegmentOverflow, nullptr);
  bytes_[cursor_++] = op;
  return true;
}

bool CodeSegment::emitInt(std::int32_t value) {
  if (!fits(kOperandLength)) return refuse(kErrorCodeSegmentOverflow, nullptr);
  writeInt(cursor_, value);
  cursor_ += kOperandLength;
  return true;
}

bool CodeSegment::patchInt(std::int32_t position, std::int32_t value) {
  if (position < 0 || static_cast<std::int64_t>(position) + kOperandLength >= capacity())
    return refuse(kErrorCodeSegmentOverflow, nullptr);
  writeInt(position, value);
  return true;
}

// No range check here: callers must know that four bytes can be read at position, as
// instructionAt() does.
std::int32_t CodeSegment::readInt(std::int32_t position) const {
  static_assert(kOperandLength == 4);
  // Written out byte by byte (lowest first), so that the compiler reads the
  // four bytes at once.
  const std::uint8_t* at = bytes_ + position;
  const std::uint32_t value = static_cast<std::uint32_t>(at[0]) |
                              static_cast<std::uint32_t>(at[1]) << 8 |
                              static_cast<std::uint32_t>(at[2]) << 16 |
                              static_cast<std::uint32_t>(at[3]) << 24;
  return static_cast<std::int32_t>(value);
}

void CodeSegment::writeInt(std::int32_t position, std::int32_t value) {
  // Byte by byte, lowest first, as readInt reads them.
  const auto bits = static_cast<std::uint32_t>(value);
  std::uint8_t* at = bytes_ + position;
  at[0] = static_cast<std::uint8_t>(bits);
  at[1] = static_cast<std::uint8_t>(bits >> 8);
  at[2] = static_cast<std::uint8_t>(bits >> 16);
  at[3] = static_cast<std::uint8_t>(bits >> 24);
}

std::optional<CodeSegment::Instruction> CodeSegment::instructionAt(std::int32_t position) const {
  if (position < 0 || position >= capacity()) return std::nullopt;
  Instruction instruction{position, bytes_[position], 0};
  if (static_cast<std::int64_t>(instruction.end()) > capacity()) return std::nullopt;
  if (instructionLength(instruction.opcode) > 1) instruction.operand = readInt(position + 1);
  return instruction;
}

// The walk must start on an instruction and land exactly on its end position: a five-byte
// instruction at 0 with to = 3 ends at 5 and gives none. An empty stretch gives an empty list, and
// a start beyond the end gives none.
std::optional<CodeSegment::Instructions> CodeSegment::instructionsBetween(std::int32_t from,
                                                                          std::int32_t to) const {
  Instructions walked;
  std::int32_t position = from;
  while (position < to) {
    std::optional<Instruction> instruction = instructionAt(position);
    if (!instruction) return std::nullopt;
    walked.push_back(*instruction);
    position = instruction->end();
  }
  if (position != to) return std::nullopt;
  return walked;
}

std::optional<CodeSegment::Instructions> CodeSegment::instructionsThroughEnd(
    std::int32_t from) const {
  Instructions walked;
  for (std::int32_t position = from;;) {
    std::optional<Instruction> instruction = instructionAt(position);
    if (!instruction) return std::nullopt;
    walked.push_back(*instruction);
    if (instruction->opcode == OpEnd) return walked;
    position = instruction->end();
  }
}

// Reads at *position when one is passed, leaving the cursor still, else at the cursor. Where
// nothing can be read it returns OpEnd without advancing, so a loop that stops at OpEnd ends there
// too.
std::uint8_t CodeSegment::decode(std::int32_t& operand, std::int32_t* jumpTarget,
                                 std::int32_t* position) {
  std::int32_t& readPosition = position ? *position : cursor_;
  operand = 0;
  if (jumpTarget) *jumpTarget = kNoJumpTarget;
  std::optional<Instruction> instruction = instructionAt(readPosition);
  if (!instruction) return OpEnd;
  if (hasSymbolOperand(instruction->opcode)) operand = instruction->operand;
  if (isJump(instruction->opcode) && jumpTarget) *jumpTarget = instruction->operand;
  readPosition = instruction->end();
  return instruction->opcode;
}

std::int32_t CodeSegment::countInstructions(std::int32_t from, std::int32_t to) const {
  std::int32_t count = 0;
  for (std::int32_t position = from; position < to; ++count) {
    std::optional<Instruction> instruction = instructionAt(position);
    if (!instruction) break;
    position = instruction->end();
  }
  return count;
}

// Gives an operand only when a single instruction with a symbol operand fills the stretch up to
// the cursor, and 0 otherwise.
std::int32_t CodeSegment::loneOperand(std::int32_t from) const {
  std::optional<Instruction> instruction = instructionAt(from);
  if (!instruction || instruction->end() != cursor_ || !hasSymbolOperand(instruction->opcode))
    return 0;
  return instruction->operand;
}

// A failed operand leaves the opcode byte behind, so insertPush() and appendInstructions() test
// the room for all their code beforehand.
bool CodeSegment::emitInstruction(const Instruction& instruction) {
  if (!emitByte(instruction.opcode)) return false;
  return instructionLength(instruction.opcode) == 1 || emitInt(instruction.operand);
}

// Replaces the bytes from at through after by a push of symbolId; after = at - 1 replaces nothing.
// What can fail is tested first on copied instruction lists, so a refusal leaves the code and the
// cursor as they were.
bool CodeSegment::insertPush(std::int32_t at, std::int32_t after, std::int32_t symbolId) {
  std::optional<Instructions> before = instructionsBetween(0, at);
  std::optional<Instructions> replaced;
  if (at >= 0 && after >= at - 1 && after < capacity())
    replaced = instructionsBetween(at, after + 1);
  std::optional<Instructions> moved;
  if (replaced) moved = instructionsThroughEnd(after + 1);
  if (!before || !moved)
    return refuse(kErrorInternal, L"code positions off instruction boundaries");

  const std::int32_t pushEnd = at + kLongInstructionLength;
  // Replacing bytes 10 to 29 by a five-byte push gives pushEnd 15 and shift 15 - 30 = -15; with
  // after = 9 the shift is +5.
  const std::int32_t shift = pushEnd - (after + 1);
  if (static_cast<std::int64_t>(moved->back().end()) + shift >= capacity())
    return refuse(kErrorCodeSegmentOverflow, nullptr);

  // Carry every jump that stays over to its target's new position. A target
  // at `at` lands on the push, which stands for the code replaced there.
  const std::int32_t endPosition = moved->back().position;
  auto relocate = [&](Instructions& code) {
    for (Instruction& instruction : code) {
      if (!isJump(instruction.opcode)) continue;
      const std::int32_t target = instruction.operand;
      // With at = 10 and after = 29, a jump to 40 becomes 25, one to 10 stays, and one to 15 is
      // refused because its target vanishes.
      if (target < 0 || target > endPosition || (target > at && target <= after)) return false;
      if (target > after) instruction.operand += shift;
    }
    return true;
  };
  if (!relocate(*before) || !relocate(*moved))
    return refuse(kErrorInternal, L"a jump leads into the code being replaced or off the code");

  for (const Instruction& instruction : *before)
    if (isJump(instruction.opcode)) writeInt(instruction.position + 1, instruction.operand);
  cursor_ = at;
  emitInstruction({at, OpName, symbolId});
  // Emitted from the list, as the push may already have overwritten the old bytes of this code.
  for (const Instruction& instruction : *moved) emitInstruction(instruction);
  // The cursor ends right behind the push, ahead of the moved code.
  cursor_ = pushEnd;
  return true;
}

bool CodeSegment::appendInstructions(const CodeSegment& source, std::int32_t from,
                                     std::int32_t to) {
  std::optional<Instructions> copied = source.instructionsBetween(from, to);
  if (!copied) return refuse(kErrorInternal, L"code positions off instruction boundaries");
  if (!copied->empty() && !fits(to - from)) return refuse(kErrorCodeSegmentOverflow, nullptr);

  const std::int32_t base = cursor_;
  for (Instruction& instruction : *copied) {
    if (!isJump(instruction.opcode)) continue;
    if (instruction.operand < from || instruction.operand > to)
      return refuse(kErrorInternal, L"a jump leads out of the code being copied");
    // Copying from 20 to 30 at cursor 50 adds 30: a jump to 25 becomes 55, and one to 30, just
    // past the copy, becomes 60.
    instruction.operand += base - from;
  }
  for (const Instruction& instruction : *copied) emitInstruction(instruction);
  return true;
}

std::optional<std::int32_t> CodeSegment::endOfCode() const {
  std::int32_t position = 0;
  while (std::optional<Instruction> instruction = instructionAt(position)) {
    position = instruction->end();
    if (instruction->opcode == OpEnd) return position;
  }
  return std::nullopt;
}

void CodeSegment::fitToCode() {
  const std::optional<std::int32_t> end = endOfCode();
  if (!end || bytes_ == inline_) return;
  const std::int32_t fitted = *end + 1;  // with the last byte, never written
  if (fitted >= capacity_) return;
  std::uint8_t* const code = bytes_;
  // Code ending at 40 in a buffer of 305 needs 41 bytes. The old buffer is given back only after
  // the copy, and with the old capacity_, which tells where it came from.
  bytes_ = fitted <= kInlineBytes ? inline_ : takeBuffer(fitted);
  std::copy_n(code, *end, bytes_);
  giveBuffer(code, capacity_);
  capacity_ = fitted;
  // Bytes after the end are not copied, so a cursor beyond it is pulled back.
  cursor_ = std::min(cursor_, *end);
}

bool CodeSegment::refuse(ErrorCode code, const wchar_t* detail) {
  context_->setError(code, detail);
  return false;
}

}  // namespace kelvo
