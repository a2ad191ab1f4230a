#pragma once
// The byte buffer that holds the compiled code of one formula (the encoding
// is described with the opcodes). The compilers write instructions at the
// cursor; the evaluator reads them back with decode, through the cursor or
// through a read position of its own. The capacity is set at creation and
// every write is bounds-tested: a write that does not fit records error 20,
// writes nothing and leaves the cursor where it was, so the last byte of the
// buffer is never written. Reads are bounds-tested too: an instruction that
// does not lie whole inside the buffer reads as the end of the code. Once a
// formula is compiled, its compiler fits the buffer to the code (most
// formulas need far less than their capacity), so that a model's many
// segments hold little more than their code: code that fits in the segment
// itself moves there, and the segment takes no buffer of its own. Segments
// made with new, and buffers of a few hundred bytes at most, come from the
// pool of formula records (FormulaRecordPool): the buffer a formula is
// compiled in goes back there when its code is fitted, for the next formula
// to take.
//
// Positions are byte offsets from the start of the buffer; jump targets are
// such offsets as well.

#include "kelvomod/runtime/ErrorCode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelvo {

class Context;

// The jump target that decode gives for an instruction that is no jump.
inline constexpr std::int32_t kNoJumpTarget = -1;

class CodeSegment {
 public:
  // The segment of a formula text of textLength characters: 5n + 5 bytes,
  // holding a lone end instruction, with the cursor at the start. A length
  // whose capacity would not fit in 32 bits records error 21 and gives a
  // segment of capacity 0, which reads as a lone end and accepts nothing.
  CodeSegment(Context& context, std::int32_t textLength);
  ~CodeSegment();
  CodeSegment(const CodeSegment&) = delete;
  CodeSegment& operator=(const CodeSegment&) = delete;
  static void* operator new(std::size_t size);
  static void operator delete(void* segment, std::size_t size);

  // The capacity a segment holds inside itself, without a buffer of its own:
  // room for the code of a formula of a few operands and a call or two
  // (=1+MOD(53*A2,17) takes 29 bytes with its last byte).
  static constexpr std::int32_t kInlineBytes = 32;

  // The segment of an argument cell that receives instructionCount
  // instructions: 5 x (n + 3) bytes, prepared like every segment.
  static std::unique_ptr<CodeSegment> forInstructions(Context& context,
                                                      std::int32_t instructionCount);

  std::int32_t capacity() const { return capacity_; }
  // The start of the buffer (capacity bytes).
  const std::uint8_t* begin() const { return bytes_; }
  std::int32_t cursor() const { return cursor_; }
  // Moves the cursor; a position outside 0..capacity records error 75 and
  // leaves the cursor unchanged.
  bool setCursor(std::int32_t position);

  // Appends one byte at the cursor. When cursor + 1 reaches the capacity,
  // records error 20 and writes nothing.
  bool emitByte(std::uint8_t op);
  // Appends a 32-bit little-endian value at the cursor. When cursor + 4
  // reaches the capacity, records error 20 and writes nothing.
  bool emitInt(std::int32_t value);
  // Writes a 32-bit value at a position (jump patching). A position whose
  // four bytes would reach the last byte of the buffer records error 20 and
  // writes nothing.
  bool patchInt(std::int32_t position, std::int32_t value);

  // Reads the instruction at the read position (the cursor when position is
  // null), moves that position past it and returns the opcode. operand
  // receives the symbol id of opcodes 1 to 6, 33 and 34, else 0; jumpTarget
  // (when given) receives the target position of opcodes 38 and 39, else
  // kNoJumpTarget. An instruction that does not lie whole inside the buffer
  // reads as OpEnd and the position stays.
  std::uint8_t decode(std::int32_t& operand, std::int32_t* jumpTarget = nullptr,
                      std::int32_t* position = nullptr);

  // Reads one instruction the way the FEEL runtime steps through code, at
  // the read position (the segment's cursor when position is null), and
  // moves that position past it: a signed opcode byte; a 4-byte operand for
  // the opcodes 1, 2, 3, 4, 5, 7, 11, 14, 15, 37, 40 and 41 (else operand
  // 0); for the opcodes 33 and 34 a further 4-byte offset, whose address in
  // the buffer goes to address when asked (else null). An instruction that
  // does not lie whole inside the buffer reads as the end (opcode 0), and
  // the position stays.
  std::int8_t readInstruction(std::int32_t& operand, const std::uint8_t** address = nullptr,
                              std::int32_t* position = nullptr);

  // The number of instructions that start from `from` up to, not including,
  // `to`. The walk also ends at the end of the buffer.
  std::int32_t countInstructions(std::int32_t from, std::int32_t to) const;
  // The symbol id of the single instruction between `from` and the cursor;
  // 0 when that range holds no instruction, more than one, or one without a
  // symbol id.
  std::int32_t loneOperand(std::int32_t from) const;

  // Replaces the code from `at` through `after` (the position of its last
  // byte) by an OpName push of the symbol and moves the code that follows,
  // through the first OpEnd, to follow the push; the cursor ends right behind
  // the push. Jumps anywhere in the code are kept on their targets: a target
  // in the moved code moves with it, a target at `at` lands on the push. The
  // segment is left unchanged, and false returned, when
  //  - the code does not fit (error 20),
  //  - a jump leads into the replaced code past its first byte or off the
  //    code (before the start or past the end instruction), or `at` and
  //    `after` + 1 are not instruction boundaries of the code (error 75).
  bool insertPush(std::int32_t at, std::int32_t after, std::int32_t symbolId);

  // Appends the instructions of source from `from` up to `to` at the cursor.
  // Jumps among them are carried over to the same instructions in the copy
  // (a target of `to` becomes the copy's end). Nothing is written, and false
  // returned, when the code does not fit (error 20), or when a jump leads out
  // of the copied code or `to` is not an instruction boundary (error 75).
  bool appendInstructions(const CodeSegment& source, std::int32_t from, std::int32_t to);

  // For code that is complete: a segment with a buffer of its own gives it
  // up for one that holds just the code from the start through its first
  // end instruction, plus the last byte that is never written (inside the
  // segment itself when that is short enough); the capacity shrinks to
  // match, and the cursor moves back to that end when it stood past it.
  // Reads of the code give what they gave before, and rewriting the code
  // in place (which never makes it longer) still fits. A segment whose code
  // does not end inside the buffer, or that holds it inline already, stays
  // as it is.
  void fitToCode();

 private:
  struct Instruction {
    std::int32_t position = 0;
    std::uint8_t opcode = 0;
    std::int32_t operand = 0;  // the 32 bits after the opcode; 0 for one-byte instructions

    std::int32_t end() const;
  };
  using Instructions = std::vector<Instruction>;

  struct Capacity {
    std::int64_t bytes;
  };
  CodeSegment(Context& context, Capacity capacity);

  // The instruction at a position; none when it does not lie whole inside
  // the buffer.
  std::optional<Instruction> instructionAt(std::int32_t position) const;
  // The instructions from `from` up to `to`; none when the walk leaves the
  // buffer or steps over `to`.
  std::optional<Instructions> instructionsBetween(std::int32_t from, std::int32_t to) const;
  // The position right after the first OpEnd of the code from the start;
  // none when the buffer ends first.
  std::optional<std::int32_t> endOfCode() const;
  // The instructions from `from` through the first OpEnd; none when the
  // buffer ends first.
  std::optional<Instructions> instructionsThroughEnd(std::int32_t from) const;

  std::int32_t readInt(std::int32_t position) const;
  void writeInt(std::int32_t position, std::int32_t value);
  // Whether `length` more bytes fit at the cursor.
  bool fits(std::int32_t length) const;
  bool emitInstruction(const Instruction& instruction);
  bool refuse(ErrorCode code, const wchar_t* detail);

  Context* context_;  // where errors are recorded; not owned
  std::uint8_t* bytes_ = inline_;  // inline_ or a buffer of its own of capacity_ bytes
  std::int32_t capacity_ = 0;
  std::int32_t cursor_ = 0;
  std::uint8_t inline_[kInlineBytes] = {};
};

}  // namespace kelvo
