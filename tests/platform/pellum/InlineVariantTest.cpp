/*
 * Checks how rows of typed cells become a data frame: the type of a column follows from its cells
 * together, rows of unequal length are refused, and no rows at all give an empty frame.
 */
#include "platform/pellum/InlineVariant.h"

#include <gtest/gtest.h>

using namespace Vexaro;

namespace {

InlineCell cell(std::uint8_t type, double number = 0, const wchar_t* text = nullptr) {
  return {type, number, text};
}

}  // namespace

TEST(InlineVariant, ColumnsTypedByTheirCells) {
  // Read this by columns: the last one holds 5e9 and 2, both integers, but 5e9 exceeds 2147483647
  // and makes the column real. Empty and Error cells both read back as empty.
  const InlineRows rows = {
      {cell(InlineCell::Integer, 1), cell(InlineCell::Number, 2.5), cell(InlineCell::Text, 0, L"a"),
       cell(InlineCell::Boolean, 1), cell(InlineCell::Integer, 5e9)},
      {cell(InlineCell::Empty), cell(InlineCell::Integer, 3), cell(InlineCell::Number, 0.25),
       cell(InlineCell::Error), cell(InlineCell::Integer, 2)},
  };
  const DataFrame frame = InlineVariant::toDataFrame(rows);
  ASSERT_EQ(frame.getNumRows(), 2u);
  EXPECT_EQ(frame.getColNames(), (StringVector{L"Col1", L"Col2", L"Col3", L"Col4", L"Col5"}));
  EXPECT_EQ(frame.getTypeCode(0), 1);
  EXPECT_EQ(frame(1, 0).getTypeCode(), 0);
  EXPECT_EQ(frame.getTypeCode(1), 2);
  EXPECT_EQ(frame(1, 1).toDouble(), 3.0);
  EXPECT_EQ(frame.getTypeCode(2), 3);  // a text makes the column text, numbers become texts
  EXPECT_EQ(frame(1, 2).toString(), L"0.25");
  EXPECT_EQ(frame(0, 3).toInt(), 1);   // a boolean is an integer
  EXPECT_EQ(frame(1, 3).getTypeCode(), 0);
  EXPECT_EQ(frame.getTypeCode(4), 2);  // beyond 32 bits
  EXPECT_EQ(frame(0, 4).toDouble(), 5e9);
}

TEST(InlineVariant, RaggedRowsThrowAndNoRowsGiveAnEmptyFrame) {
  EXPECT_THROW(InlineVariant::toDataFrame({{cell(InlineCell::Integer, 1)}, {}}), Exception);
  EXPECT_TRUE(InlineVariant::toDataFrame({}).empty());
  // The cell keeps the default null text, which must read as an empty string.
  const DataFrame texts = InlineVariant::toDataFrame({{cell(InlineCell::Text)}});
  EXPECT_EQ(texts(0, 0).toString(), L"");
}
