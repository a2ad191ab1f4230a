/*
 * Compares the opcode classifiers with a hand-written table over all 256 byte values, so bytes
 * that are no instruction are covered too.
 */
#include "kelvomod/runtime/Opcode.h"

#include <gtest/gtest.h>

#include <set>

using namespace kelvo;

namespace {

// The opcode table, written out by hand from the instruction list.
const std::set<int> kSymbolOperand = {1, 2, 3, 4, 5, 6, 33, 34};
const std::set<int> kJumps = {38, 39};
const std::set<int> kOneByte = {8,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

}  // namespace

TEST(Opcode, EveryByteHasItsLengthAndOperandKind) {
  for (int b = 0; b < 256; ++b) {
    const auto op = static_cast<std::uint8_t>(b);
    const bool symbol = kSymbolOperand.count(b) > 0;
    const bool jump = kJumps.count(b) > 0;
    EXPECT_EQ(hasSymbolOperand(op), symbol) << b;
    EXPECT_EQ(isJump(op), jump) << b;
    // An operand adds four bytes to the opcode byte. Unknown bytes also report 1, so a length does
    // not prove that a byte is an instruction.
    EXPECT_EQ(instructionLength(op), symbol || jump ? 5 : 1) << b;
    EXPECT_EQ(isInstruction(op), symbol || jump || kOneByte.count(b) > 0) << b;
  }
}

TEST(Opcode, BinaryOperatorsAreExactlyPowerToIn) {
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(isBinaryOperator(static_cast<std::uint8_t>(b)), b >= 18 && b <= 30) << b;
}
