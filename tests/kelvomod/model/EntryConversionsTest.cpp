#include "kelvomod/model/EntryConversions.h"

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/VariantCell.h"

#include <gtest/gtest.h>

#include <deque>

using namespace kelvo;

// Inline dataset values become the same cells as any other Value: an
// integer is held as a 32-bit integer.
TEST(EntryConversions, CellRowsHoldIntegersIn32Bits) {
  const struct {
    ValueKind kind;
    double number;
    VariantCell::Type type;
    double cellNumber;
  } cases[] = {
      {kind::integer, 2147483647, VariantCell::Type::integer, 2147483647},
      {kind::integer, 3e9, VariantCell::Type::integer, 0},  // above 2^31: does not fit
      {kind::integer, -7.9, VariantCell::Type::integer, -7},
      {kind::number, 3e9, VariantCell::Type::number, 3e9},
      {kind::boolean, 5, VariantCell::Type::boolean, 1},
  };
  for (const auto& c : cases) {
    std::deque<Value> values(1);
    values[0].setKind(c.kind);
    values[0].number = c.number;
    const CellTable rows = toCellRows(1, 1, values);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].type, c.type) << c.number;
    EXPECT_EQ(rows[0][0].number, c.cellNumber) << c.number;
  }
}
