/*
 * Holds opcodeAction to a table of expected actions for every opcode byte in the three code loops.
 * expectedFor takes the exceptions from a map and the rest from ranges, and whatever is in neither
 * must be invalid.
 */
#include "kelvomod/formula/LoopOpcodes.h"

#include <gtest/gtest.h>

#include <map>

using namespace kelvo;

namespace {

constexpr auto E = OpcodeAction::execute;
constexpr auto X = OpcodeAction::invalid;

struct Row {
  OpcodeAction formula, codeBlock, recursive;
};

// Which loop accepts which opcode, as the instruction set lays it down.
Row expectedFor(int op) {
  const std::map<int, Row> special = {
      {13, {E, E, X}},
      {34, {E, E, X}},
      {14, {E, X, X}},
      {38, {X, X, E}},
      {39, {X, X, E}},
      {31,
       {OpcodeAction::countArrayContext, OpcodeAction::countArrayContext,
        OpcodeAction::countArrayContext}},
      {32, {OpcodeAction::passOver, OpcodeAction::passOver, OpcodeAction::passOver}},
  };
  if (auto it = special.find(op); it != special.end()) return it->second;
  // Opcodes 7, 9 and 10 fall in the gaps between these ranges, so they are expected to be invalid
  // in all three loops.
  const bool everywhere =
      (op >= 1 && op <= 6) || op == 8 || op == 11 || op == 12 || (op >= 15 && op <= 30) || op == 33;
  return everywhere ? Row{E, E, E} : Row{X, X, X};
}

}  // namespace

TEST(LoopOpcodes, EachLoopAcceptsItsOpcodesAndRefusesTheRest) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int op = 0; op < 256; ++op) {
    const Row want = expectedFor(op);
    const auto byte = static_cast<std::uint8_t>(op);
    EXPECT_EQ(opcodeAction(CodeLoop::formula, byte), want.formula) << op;
    EXPECT_EQ(opcodeAction(CodeLoop::codeBlock, byte), want.codeBlock) << op;
    EXPECT_EQ(opcodeAction(CodeLoop::recursive, byte), want.recursive) << op;
  }
}
