/*
 * Checks the byte code buffer of a formula: writing and decoding instructions, patching and
 * replacing code, copying a part into another segment, and shrinking the buffer to its code. An
 * instruction is one opcode byte, followed for some opcodes by a four-byte operand, and jump
 * targets count from the start of the segment. Writes go to a cursor, and the last byte of the
 * buffer stays 0. Refused edits report through the context and leave the bytes alone. Most tests
 * emit a listing, edit the segment and read the listing back.
 */
#include "kelvomod/runtime/CodeSegment.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Opcode.h"
#include "support/CodeListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

using namespace kelvo;

namespace {

using kelvo::test::bytes;
using kelvo::test::Code;
using kelvo::test::emit;
using kelvo::test::Ins;
using kelvo::test::read;

class CodeSegmentTest : public ::testing::Test {
 protected:
  Context ctx;
};

}  // namespace

TEST_F(CodeSegmentTest, ANewSegmentReadsAsALoneEnd) {
  for (std::int32_t textLength : {0, 1, 7}) {
    CodeSegment segment(ctx, textLength);
    // Text length 7 gives 5 * 7 + 5 = 40 bytes, and an empty text still gets 5, enough for the end
    // and the reserved last byte.
    EXPECT_EQ(segment.capacity(), 5 * textLength + 5);
    EXPECT_EQ(segment.cursor(), 0);
    EXPECT_EQ(read(segment), (Code{{OpEnd}}));
  }
  std::unique_ptr<CodeSegment> cell = CodeSegment::forInstructions(ctx, 2);
  // Two instructions take at most 2 * 5 = 10 bytes, so an end and the reserved byte still fit
  // behind them.
  EXPECT_EQ(cell->capacity(), 25);
  EXPECT_EQ(read(*cell), (Code{{OpEnd}}));
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(CodeSegmentTest, EachOpcodeHasItsEncoding) {
  struct Case {
    std::uint8_t op;
    std::vector<std::uint8_t> encoded;  // bytes written for operand 0x01020304
    std::int32_t operand;               // what decode gives as operand
    std::int32_t target;                // and as jump target
  };
  // The lowest byte comes first: 0x01020304 is stored as 4, 3, 2, 1.
  const std::vector<std::uint8_t> operandBytes = {4, 3, 2, 1};
  auto withOperand = [&](std::uint8_t op) {
    std::vector<std::uint8_t> encoded{op};
    encoded.insert(encoded.end(), operandBytes.begin(), operandBytes.end());
    return encoded;
  };
  std::vector<Case> cases;
  for (std::uint8_t op :
       {OpCall, OpLiteral, OpName, OpNumber, OpString, OpArray, OpSubscript, OpSelect})
    cases.push_back({op, withOperand(op), 0x01020304, kNoJumpTarget});
  // Jumps are stored like other operands, but decode hands the number out as the target and sets
  // the operand to 0.
  for (std::uint8_t op : {OpJumpIfFalse, OpJump})
    cases.push_back({op, withOperand(op), 0, 0x01020304});
  // These take a single byte, so the operand passed to emit is not written. The reserved opcode
  // and the numbers 0 and 40 decode the same way without an error.
  for (std::uint8_t op : std::initializer_list<std::uint8_t>{
           OpEnd, OpParen, OpNegate, OpAdd, OpArrayContext, kReservedOpcode, 0, 40})
    cases.push_back({op, {op}, 0, kNoJumpTarget});

  for (const Case& c : cases) {
    CodeSegment segment(ctx, 4);
    emit(segment, {{c.op, 0x01020304}});
    ASSERT_EQ(segment.cursor(), static_cast<std::int32_t>(c.encoded.size())) << int(c.op);
    EXPECT_EQ(std::vector<std::uint8_t>(segment.begin(), segment.begin() + segment.cursor()),
              c.encoded)
        << int(c.op);

    std::int32_t position = 0;
    // The start value -7 is none of the expected results, so an output that decode failed to set
    // would show.
    std::int32_t operand = -7;
    std::int32_t target = -7;
    EXPECT_EQ(segment.decode(operand, &target, &position), c.op);
    EXPECT_EQ(operand, c.operand) << int(c.op);
    EXPECT_EQ(target, c.target) << int(c.op);
    EXPECT_EQ(position, static_cast<std::int32_t>(c.encoded.size())) << int(c.op);
  }
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(CodeSegmentTest, NegativeOperandsRoundTrip) {
  CodeSegment segment(ctx, 4);
  // The target 2147483647 lies far outside the buffer. Neither writing nor decoding checks where a
  // jump leads; insertPush does that when it moves code.
  emit(segment, {{OpName, -5}, {OpJump, 2147483647}, {OpEnd}});
  EXPECT_EQ(read(segment), (Code{{OpName, -5}, {OpJump, 2147483647}, {OpEnd}}));
}

TEST_F(CodeSegmentTest, AFullSegmentRefusesEveryWriteAndNeverWritesItsLastByte) {
  CodeSegment segment(ctx, 1);  // capacity 10
  // Nine one-byte instructions fill positions 0 to 8. Position 9 is the reserved byte, so the
  // tenth write has no room although the capacity is 10.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(segment.emitByte(OpNegate)) << i;
  EXPECT_EQ(ctx.errorCount, 0);

  EXPECT_FALSE(segment.emitByte(OpNegate));
  EXPECT_FALSE(segment.emitInt(-1));
  EXPECT_EQ(ctx.errorCode, kErrorCodeSegmentOverflow);
  EXPECT_EQ(ctx.errorCount, 2);  // one count per refused write
  EXPECT_EQ(segment.cursor(), 9);
  EXPECT_EQ(segment.begin()[9], 0);
}

TEST_F(CodeSegmentTest, AnOperandFitsOnlyWhileItStaysBeforeTheLastByte) {
  struct Case {
    std::int32_t cursor;
    bool fits;
  };
  for (Case c : {Case{0, true}, Case{5, true}, Case{6, false}, Case{9, false}, Case{10, false}}) {
    // A context of its own for each case, because an error left by a refused write would still be
    // there when a fitting one expects kNoError.
    Context local;
    CodeSegment segment(local, 1);  // capacity 10
    ASSERT_TRUE(segment.setCursor(c.cursor));
    const std::vector<std::uint8_t> before = bytes(segment);
    // An operand at 5 covers bytes 5 to 8 and fits; at 6 it would cover 6 to 9 and touch the
    // reserved byte. A refusal writes none of the four bytes.
    EXPECT_EQ(segment.emitInt(-1), c.fits) << c.cursor;
    EXPECT_EQ(segment.cursor(), c.fits ? c.cursor + 4 : c.cursor);
    EXPECT_EQ(local.errorCode, c.fits ? kNoError : kErrorCodeSegmentOverflow);
    if (!c.fits) {
      EXPECT_EQ(bytes(segment), before) << c.cursor;
    }
    EXPECT_EQ(segment.begin()[9], 0);
  }
}

TEST_F(CodeSegmentTest, AJumpTargetCountsFromTheSegmentStart) {
  CodeSegment segment(ctx, 4);
  ASSERT_TRUE(segment.setCursor(3));
  emit(segment, {{OpJumpIfFalse, 12}});

  std::int32_t position = 3;
  std::int32_t operand = -1;
  std::int32_t target = -1;
  EXPECT_EQ(segment.decode(operand, &target, &position), OpJumpIfFalse);
  // The target stays 12 although the jump itself stands at 3. It is not relative to the
  // instruction, whose five bytes only move the position from 3 to 8.
  EXPECT_EQ(target, 12);
  EXPECT_EQ(operand, 0);
  EXPECT_EQ(position, 8);

  // Without a position of its own the reader moves the cursor.
  ASSERT_TRUE(segment.setCursor(3));
  EXPECT_EQ(segment.decode(operand), OpJumpIfFalse);
  EXPECT_EQ(segment.cursor(), 8);
}

TEST_F(CodeSegmentTest, ReadingNeverLeavesTheBuffer) {
  CodeSegment segment(ctx, 1);  // capacity 10
  ASSERT_TRUE(segment.setCursor(6));
  EXPECT_TRUE(segment.emitByte(OpName));
  EXPECT_FALSE(segment.emitInt(3));  // the operand would reach the last byte

  for (std::int32_t start : {6, 10, -1, 1000}) {
    std::int32_t position = start;
    std::int32_t operand = -1;
    // At 6 an opcode stands without room for its operand; the other starts are outside the buffer.
    // Both cases read as an end and leave the position where it was, so a loop over the code has
    // to stop at OpEnd or it would not advance.
    EXPECT_EQ(segment.decode(operand, nullptr, &position), OpEnd) << start;
    EXPECT_EQ(position, start);
    EXPECT_EQ(operand, 0);
  }
  EXPECT_FALSE(segment.setCursor(11));
  EXPECT_FALSE(segment.setCursor(-1));
  EXPECT_EQ(segment.cursor(), 7);
}

TEST_F(CodeSegmentTest, CountingWalksWholeInstructions) {
  // Capacity 55; the code ends at 17.
  CodeSegment segment(ctx, 10);
  emit(segment, {{OpName, 7}, {OpName, 8}, {OpCall, 9}, {OpAdd}, {OpEnd}});
  ASSERT_EQ(segment.cursor(), 17);

  struct Case {
    std::int32_t from, to, count;
  };
  for (Case c : {Case{0, 16, 4}, Case{0, 17, 5}, Case{5, 15, 2}, Case{5, 5, 0}, Case{0, 7, 2},
                 Case{9, 0, 0}, Case{0, 1000, 5 + (55 - 17)}}) {
    // An instruction counts when it starts before the upper bound: up to 7, the push at 5 counts
    // although it ends at 10. A reversed range gives 0. A bound past the buffer is cut to 55, and
    // the 38 zero bytes behind the code count as one instruction each.
    EXPECT_EQ(segment.countInstructions(c.from, c.to), c.count) << c.from << ".." << c.to;
  }
  EXPECT_EQ(segment.cursor(), 17);
}

TEST_F(CodeSegmentTest, LoneOperandNamesTheSymbolOfASinglePush) {
  CodeSegment segment(ctx, 10);
  emit(segment, {{OpName, 7}, {OpName, 8}, {OpAdd}, {OpJump, 0}});
  struct Case {
    std::int32_t from, cursor, operand;
  };
  for (Case c : {Case{0, 5, 7}, Case{0, 10, 0}, Case{5, 5, 0}, Case{10, 11, 0}, Case{11, 16, 0},
                 Case{1, 5, 0}}) {
    ASSERT_TRUE(segment.setCursor(c.cursor));
    // The range runs from the argument to the cursor. Only 0 to 5 holds exactly one push, of 7.
    // Two pushes, an empty range, an add, a jump and a start inside an instruction give 0, so 0
    // means that there is no lone push.
    EXPECT_EQ(segment.loneOperand(c.from), c.operand) << c.from << ".." << c.cursor;
    EXPECT_EQ(segment.cursor(), c.cursor);
  }
}

TEST_F(CodeSegmentTest, PatchingWritesInsideTheBufferOnly) {
  CodeSegment segment(ctx, 3);  // capacity 20
  emit(segment, {{OpName, 1}, {OpJumpIfFalse, 0}, {OpName, 2}, {OpEnd}});
  // The jump's opcode is at 5, so its operand begins at 6. This is how a forward jump gets its
  // target once the code behind it is known.
  EXPECT_TRUE(segment.patchInt(6, 15));
  EXPECT_EQ(read(segment), (Code{{OpName, 1}, {OpJumpIfFalse, 15}, {OpName, 2}, {OpEnd}}));

  const std::vector<std::uint8_t> before = bytes(segment);
  for (std::int32_t position : {16, 19, -1})
    EXPECT_FALSE(segment.patchInt(position, 1)) << position;
  EXPECT_EQ(bytes(segment), before);
  EXPECT_EQ(ctx.errorCode, kErrorCodeSegmentOverflow);
  EXPECT_TRUE(segment.patchInt(15, 0));  // the last four bytes before the last one
}

TEST_F(CodeSegmentTest, InsertPushReplacesACallByAPushOfItsResult) {
  CodeSegment segment(ctx, 10);
  // f(a, b) + c: the call's code runs from 0 through 14.
  emit(segment, {{OpName, 10}, {OpName, 11}, {OpCall, 12}, {OpName, 13}, {OpAdd}, {OpEnd}});

  // Both bounds are inclusive: the 15 bytes from 0 to 14 give way to a push of 5, and the rest
  // moves down by 10. The cursor ends right behind the push.
  ASSERT_TRUE(segment.insertPush(0, 14, 99));
  EXPECT_EQ(segment.cursor(), 5);
  EXPECT_EQ(read(segment), (Code{{OpName, 99}, {OpName, 13}, {OpAdd}, {OpEnd}}));
  EXPECT_EQ(segment.countInstructions(0, 11), 3);
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(CodeSegmentTest, InsertPushKeepsEveryJumpOnItsTarget) {
  // IF(c, f(a, b), d) in a recursive body:
  //  0 push c | 5 jump-if-false 30 | 10 push a | 15 push b | 20 call f
  //  25 jump 35 | 30 push d | 35 end
  CodeSegment segment(ctx, 10);
  emit(segment, {{OpName, 1},
                 {OpJumpIfFalse, 30},
                 {OpName, 2},
                 {OpName, 3},
                 {OpCall, 4},
                 {OpJump, 35},
                 {OpName, 5},
                 {OpEnd}});

  // The replaced code shrinks from 15 bytes to 5, so targets behind it drop by 10: 30 becomes 20
  // and 35 becomes 25. Left alone, the first jump would miss the push of d.
  ASSERT_TRUE(segment.insertPush(10, 24, 9));
  // 0 push c | 5 jump-if-false 20 | 10 push 9 | 15 jump 25 | 20 push d | 25 end
  EXPECT_EQ(
      read(segment),
      (Code{{OpName, 1}, {OpJumpIfFalse, 20}, {OpName, 9}, {OpJump, 25}, {OpName, 5}, {OpEnd}}));
  EXPECT_EQ(segment.cursor(), 15);
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(CodeSegmentTest, InsertPushGrowsShortCodeAndLandsJumpsToItOnThePush) {
  //  0 push c | 5 jump-if-false 20 | 10 push a | 15 jump 21 | 20 negate | 21 end
  CodeSegment segment(ctx, 10);
  emit(segment, {{OpName, 1}, {OpJumpIfFalse, 20}, {OpName, 2}, {OpJump, 21}, {OpNegate}, {OpEnd}});

  // The one-byte code at 20 becomes a five-byte push: the end moves on by 4.
  ASSERT_TRUE(segment.insertPush(20, 20, 9));
  EXPECT_EQ(
      read(segment),
      (Code{{OpName, 1}, {OpJumpIfFalse, 20}, {OpName, 2}, {OpJump, 25}, {OpName, 9}, {OpEnd}}));
  EXPECT_EQ(segment.cursor(), 25);
}

TEST_F(CodeSegmentTest, InsertPushRefusesCodeItCannotMoveAndChangesNothing) {
  struct Case {
    const char* what;
    std::int32_t textLength;
    // The last position is inclusive, so a value one below the start replaces nothing and just
    // inserts. In the last case 21 bytes of code would grow to 26, more than the buffer of 25
    // holds.
    std::int32_t at, after;
    ErrorCode error;
  };
  // 0 push a | 5 push b | 10 call f | 15 jump 5 | 20 end
  for (Case c : {Case{"jump into the replaced code", 10, 0, 14, kErrorInternal},
                 Case{"start inside an instruction", 10, 2, 14, kErrorInternal},
                 Case{"end inside an instruction", 10, 0, 12, kErrorInternal},
                 Case{"end before the start", 10, 10, 3, kErrorInternal},
                 Case{"end past the buffer", 10, 0, 2147483647, kErrorInternal},
                 Case{"no room to grow", 4, 20, 19, kErrorCodeSegmentOverflow}}) {
    Context local;
    CodeSegment segment(local, c.textLength);
    emit(segment, {{OpName, 1}, {OpName, 2}, {OpCall, 3}, {OpJump, 5}, {OpEnd}});
    const std::vector<std::uint8_t> before = bytes(segment);
    const std::int32_t cursor = segment.cursor();

    // The jump to 5 is what forbids replacing 0 to 14: its target would no longer exist. The
    // checks have to come before the first move of a byte, since the old code must survive a
    // refusal.
    EXPECT_FALSE(segment.insertPush(c.at, c.after, 9)) << c.what;
    EXPECT_EQ(local.errorCode, c.error) << c.what;
    EXPECT_EQ(bytes(segment), before) << c.what;
    EXPECT_EQ(segment.cursor(), cursor) << c.what;
  }
}

TEST_F(CodeSegmentTest, InsertPushRefusesAJumpOffTheCode) {
  CodeSegment segment(ctx, 10);
  emit(segment, {{OpName, 1}, {OpJump, 40}, {OpName, 2}, {OpCall, 3}, {OpEnd}});
  // The code ends at 20, so the target 40 is inside the buffer of 55 bytes but names no
  // instruction, and there is no right place to move it to.
  EXPECT_FALSE(segment.insertPush(10, 19, 9));
  EXPECT_EQ(ctx.errorCode, kErrorInternal);
}

TEST_F(CodeSegmentTest, AppendInstructionsCarriesJumpsWithTheCode) {
  // An argument IF(b, c, d) from 5 up to 30, after a push of a:
  //  0 push a | 5 push b | 10 jump-if-false 25 | 15 push c | 20 jump 30 | 25 push d | 30 end
  CodeSegment formula(ctx, 10);
  emit(formula, {{OpName, 1},
                 {OpName, 2},
                 {OpJumpIfFalse, 25},
                 {OpName, 3},
                 {OpJump, 30},
                 {OpName, 4},
                 {OpEnd}});

  std::unique_ptr<CodeSegment> cell = CodeSegment::forInstructions(ctx, 5);
  // The upper bound is exclusive. The code moves from 5 to 0, so its targets drop by 5: 25 becomes
  // 20 and 30 becomes 25. A jump to the upper bound itself is allowed and lands on whatever is
  // written next, here the end.
  ASSERT_TRUE(cell->appendInstructions(formula, 5, 30));
  EXPECT_EQ(cell->cursor(), 25);
  cell->emitByte(OpEnd);
  EXPECT_EQ(
      read(*cell),
      (Code{{OpName, 2}, {OpJumpIfFalse, 20}, {OpName, 3}, {OpJump, 25}, {OpName, 4}, {OpEnd}}));
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(CodeSegmentTest, AppendInstructionsRefusesWhatItCannotCarryOver) {
  struct Case {
    const char* what;
    std::int32_t from, to;
    std::int32_t cellInstructions;
    ErrorCode error;
  };
  // 0 push a | 5 jump-if-false 0 | 10 push b | 15 end
  for (Case c : {Case{"jump out of the copied code", 5, 15, 5, kErrorInternal},
                 Case{"end inside an instruction", 10, 12, 5, kErrorInternal},
                 Case{"no room", 0, 15, 0, kErrorCodeSegmentOverflow}}) {
    Context local;
    CodeSegment formula(local, 10);
    emit(formula, {{OpName, 1}, {OpJumpIfFalse, 0}, {OpName, 2}, {OpEnd}});
    std::unique_ptr<CodeSegment> cell = CodeSegment::forInstructions(local, c.cellInstructions);
    const std::vector<std::uint8_t> before = bytes(*cell);

    // Copying from 5 leaves out position 0, where the jump leads, so there is nothing to point it
    // at. The last case copies position 0 as well and fails for lack of room alone.
    EXPECT_FALSE(cell->appendInstructions(formula, c.from, c.to)) << c.what;
    EXPECT_EQ(local.errorCode, c.error) << c.what;
    EXPECT_EQ(bytes(*cell), before) << c.what;
    EXPECT_EQ(cell->cursor(), 0) << c.what;
  }
}

TEST_F(CodeSegmentTest, AnOverlongTextGetsNoCode) {
  // Five bytes per character would exceed a 32-bit size. The segment then has no buffer, yet
  // reading it still gives a lone end and writing is refused.
  CodeSegment segment(ctx, 2147483647);
  EXPECT_EQ(ctx.errorCode, kErrorExpressionTooLong);
  EXPECT_EQ(segment.capacity(), 0);
  EXPECT_EQ(read(segment), (Code{{OpEnd}}));
  EXPECT_FALSE(segment.emitByte(OpEnd));
}

TEST_F(CodeSegmentTest, FittingKeepsTheCodeInJustTheRoomItNeeds) {
  // Eight pushes, an add and the end: 42 bytes, more than a segment holds
  // inline.
  Code longCode;
  for (std::int32_t id = 1; id <= 8; ++id) longCode.push_back({OpName, id});
  longCode.push_back({OpAdd});
  longCode.push_back({OpEnd});
  struct Case {
    const char* what;
    std::int32_t textLength;
    Code code;
    std::int32_t cursor;       // where the cursor stands before fitting (-1: after the code)
    // The length of the code with its end, plus the reserved byte: two pushes, an add and an end
    // take 12 bytes and give 13. A segment that was inline from the start keeps its 20, and code
    // without an end is not shrunk, as its length is unknown.
    std::int32_t capacity;     // after fitting
    std::int32_t cursorAfter;  // after fitting
  };
  const Case cases[] = {
      {"short code moves inline", 10, {{OpName, 7}, {OpName, 8}, {OpAdd}, {OpEnd}}, -1, 13, 12},
      {"long code gets a buffer of its size", 20, longCode, -1, 43, 42},
      {"the cursor past the end moves back to it", 10, {{OpName, 7}, {OpEnd}}, 30, 7, 6},
      {"the cursor inside the code stays", 10, {{OpName, 7}, {OpEnd}}, 5, 7, 5},
      {"an inline segment stays as it is", 3, {{OpName, 7}, {OpEnd}}, -1, 20, 6},
      {"code without an end stays as it is", 10, {{OpName, 7}, {OpName, 8}}, -1, 55, 10},
  };
  for (const Case& c : cases) {
    CodeSegment segment(ctx, c.textLength);
    emit(segment, c.code);
    if (c.cursor >= 0) {
      ASSERT_TRUE(segment.setCursor(c.cursor)) << c.what;
    }
    const Code code = read(segment);

    segment.fitToCode();
    EXPECT_EQ(segment.capacity(), c.capacity) << c.what;
    EXPECT_EQ(segment.cursor(), c.cursorAfter) << c.what;
    EXPECT_EQ(read(segment), code) << c.what;
    EXPECT_EQ(segment.begin()[segment.capacity() - 1], 0) << c.what;
  }
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(CodeSegmentTest, FittedCodeLiesInTheSegmentItselfWhileItsRoomHoldsIt) {
  // Code of n bytes (pushes, one-byte operators and the end) needs n + 1.
  auto codeOfBytes = [](std::int32_t n) {
    Code code;
    // For 13 bytes, two pushes leave 3, then two adds leave 1 for the end. Stopping the pushes at
    // 6 keeps at least that one byte free.
    for (; n > 6; n -= 5) code.push_back({OpName, n});
    for (; n > 1; --n) code.push_back({OpAdd});
    code.push_back({OpEnd});
    return code;
  };
  struct Case {
    std::int32_t codeBytes;
    bool inside;
  };
  const std::int32_t room = CodeSegment::kInlineBytes;
  // Code of room - 1 bytes fills the inline space exactly with its reserved byte; one byte more
  // needs a buffer outside.
  for (const Case& c : {Case{room - 1, true}, Case{room, false}, Case{6, true}}) {
    CodeSegment segment(ctx, 40);
    emit(segment, codeOfBytes(c.codeBytes));
    ASSERT_EQ(segment.cursor(), c.codeBytes);
    const Code code = read(segment);

    segment.fitToCode();
    const auto* self = reinterpret_cast<const std::uint8_t*>(&segment);
    // The code is inline when its first byte lies within the bytes of the segment object itself.
    const bool inside = segment.begin() >= self && segment.begin() < self + sizeof segment;
    EXPECT_EQ(inside, c.inside) << c.codeBytes;
    EXPECT_EQ(segment.capacity(), c.codeBytes + 1) << c.codeBytes;
    EXPECT_EQ(read(segment), code) << c.codeBytes;
  }
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(CodeSegmentTest, FittedCodeStillTakesItsRewritingButNothingMore) {
  CodeSegment segment(ctx, 10);
  // f(a, b) + c
  emit(segment, {{OpName, 10}, {OpName, 11}, {OpCall, 12}, {OpName, 13}, {OpAdd}, {OpEnd}});
  segment.fitToCode();
  // The code takes 22 bytes, so the cursor already stands on the reserved byte and nothing can be
  // appended.
  ASSERT_EQ(segment.capacity(), 23);

  // Appending reaches the last byte: refused, nothing written.
  EXPECT_FALSE(segment.emitByte(OpNegate));
  EXPECT_EQ(ctx.errorCode, kErrorCodeSegmentOverflow);
  EXPECT_EQ(segment.begin()[22], 0);

  // Folding the call into a push shortens the code in place.
  ASSERT_TRUE(segment.insertPush(0, 14, 99));
  EXPECT_EQ(read(segment), (Code{{OpName, 99}, {OpName, 13}, {OpAdd}, {OpEnd}}));
}

TEST_F(CodeSegmentTest, ABufferGivenBackWithCodeStartsTheNextSegmentClean) {
  // Sizes that a segment's first buffer and a fitted code's buffer take.
  for (std::int32_t textLength : {12, 40, 1000}) {
    // The second round may get the buffers that the first gave back. Old pushes left in them would
    // show up as code behind the new segment's end.
    for (int round = 0; round < 2; ++round) {
      CodeSegment segment(ctx, textLength);
      const std::int32_t capacity = segment.capacity();
      // The check begins at the second byte because the first holds the end that a new segment
      // reads as.
      const bool clean = std::all_of(segment.begin() + 1, segment.begin() + capacity,
                                     [](std::uint8_t b) { return b == 0; });
      EXPECT_TRUE(clean) << textLength << " round " << round;
      EXPECT_EQ(read(segment), (Code{{OpEnd}}));
      // Half filled with pushes, then fitted into a buffer of its own: both
      // buffers go back holding code.
      std::int32_t id = 1;
      while (segment.cursor() + 6 < capacity / 2) emit(segment, {{OpName, id++}});
      ASSERT_TRUE(segment.emitByte(OpEnd));
      const Code code = read(segment);
      segment.fitToCode();
      EXPECT_EQ(read(segment), code);
      EXPECT_EQ(segment.begin()[segment.capacity() - 1], 0);
    }
  }
  EXPECT_EQ(ctx.errorCount, 0);
}
