/*
 * Checks the helpers around function objects: the lookup by handle, the spilled array of an anchor
 * cell, the search in a zero-ended list and the reading of instructions. The instruction tests
 * emit bytes into a CodeSegment and read them back, moving either a position held by the caller or
 * the segment's own cursor.
 */
#include "kelvomod/functions/logical/FunctionObjectEntries.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "support/CellRange.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace kelvo;

TEST(FunctionObjectEntries, NoIfObjectAnswersAHandle) {
  test::RuntimeValues v;
  EXPECT_TRUE(test::holdsError(findFunctionObjectByHandle(nullptr, v.number(1)), errorvalue::na));
}

TEST(FunctionObjectEntries, AnchorArrayGivesTheSpilledArrayWithItsLocation) {
  test::RuntimeValues v;
  Value& anchor = v.number(1);
  anchor.linked = std::make_unique<Value>(&v.context);
  ASSERT_TRUE(anchor.linked->makeArray(2, 1));
  anchor.linked->array->at(1, 0).setNumber(5);
  anchor.linked->location = std::make_unique<CellLocation>();
  test::setRange(*anchor.linked->location, {1, 3, 2, 4, 2});
  Value* r = fnANCHORARRAY(nullptr, &anchor);
  ASSERT_EQ(r->kind, kind::array);
  EXPECT_EQ(r->array->at(1, 0).number, 5);
  ASSERT_TRUE(r->location);
  EXPECT_TRUE(r->location->equals(*anchor.linked->location));
  // Without a spilled array the referenced value itself.
  EXPECT_TRUE(test::holdsNumber(fnANCHORARRAY(nullptr, &v.number(7)), 7));
  // The 7 has no location, so none may be left behind in the scratch value.
  EXPECT_FALSE(v.scratch.location);
}

TEST(FunctionObjectEntries, ContainsIntStopsAtTheEndMarker) {
  const int list[] = {5, 7, 0, 9};
  EXPECT_TRUE(containsInt(7, list));
  EXPECT_FALSE(containsInt(9, list));  // behind the end
  EXPECT_FALSE(containsInt(0, list));
  EXPECT_FALSE(containsInt(5, nullptr));
}

namespace {

// Writes the lowest byte first: 1234 is 0x4D2 and becomes D2, 04, 00, 00.
void emitLittleEndian(CodeSegment& s, std::int32_t x) {
  for (int i = 0; i < 4; ++i) s.emitByte(static_cast<std::uint8_t>(x >> (8 * i)));
}

}  // namespace

// An instruction with an operand or offset takes five bytes, the others one. The four instructions
// therefore start at 0, 5, 10 and 11, and the position ends at 12.
TEST(FunctionObjectEntries, ReadInstructionReadsOperandsAndOffsets) {
  test::RuntimeValues v;
  CodeSegment s(v.context, 10);
  s.emitByte(3);  // an operand follows
  emitLittleEndian(s, 1234);
  s.emitByte(33);  // an offset follows
  emitLittleEndian(s, 2);
  // The instruction byte is read back as signed, so this one returns as -5 and not as 251.
  s.emitByte(static_cast<std::uint8_t>(-5));  // neither
  s.emitByte(42);
  std::int32_t position = 0;
  std::int32_t operand = -1;
  const std::uint8_t* address = nullptr;
  EXPECT_EQ(s.readInstruction(operand, &address, &position), 3);
  EXPECT_EQ(operand, 1234);
  EXPECT_EQ(address, nullptr);
  EXPECT_EQ(s.readInstruction(operand, &address, &position), 33);
  EXPECT_EQ(operand, 0);
  // The offset counts from the start of the segment, not from the instruction that holds it.
  EXPECT_EQ(address, s.begin() + 2);
  EXPECT_EQ(s.readInstruction(operand, nullptr, &position), -5);
  EXPECT_EQ(s.readInstruction(operand, nullptr, &position), 42);
  EXPECT_EQ(position, 12);
  // The segment's own cursor serves without a position.
  ASSERT_TRUE(s.setCursor(0));
  EXPECT_EQ(s.readInstruction(operand), 3);
  EXPECT_EQ(s.cursor(), 5);
}

TEST(FunctionObjectEntries, ATruncatedInstructionReadsAsTheEnd) {
  test::RuntimeValues v;
  CodeSegment s(v.context, 0);  // five bytes
  // An instruction at 2 with a four-byte operand would need bytes 2 to 6, but the last one is 4.
  // The read must leave the position where it was and set the operand to 0.
  ASSERT_TRUE(s.setCursor(2));
  s.emitByte(1);  // its operand would run past the last byte
  std::int32_t position = 2;
  std::int32_t operand = -1;
  EXPECT_EQ(s.readInstruction(operand, nullptr, &position), 0);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(operand, 0);
  // Positions behind the last byte or before the first also read as the end.
  position = 99;
  EXPECT_EQ(s.readInstruction(operand, nullptr, &position), 0);
  position = -1;
  EXPECT_EQ(s.readInstruction(operand, nullptr, &position), 0);
}
