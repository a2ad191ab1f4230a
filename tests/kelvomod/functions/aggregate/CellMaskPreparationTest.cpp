/*
 * Tests the search for function calls in formula text and the cell mask that prepareCellMask
 * builds with it. The mask flags hidden rows and cells whose formulas hold a nested aggregate
 * call, as the fake workbook reports them.
 */
#include "kelvomod/functions/aggregate/NestedAggregateCall.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "support/CellRange.h"
#include "support/FakeWorkbook.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;

TEST(NestedAggregateCall, OnlyCallsOutsideQuotedTextCount) {
  const struct {
    const wchar_t* formula;
    bool calls;
  } cases[] = {
      {L"=SUBTOTAL(9,A1:A3)", true},
      {L"=1+subtotal (9,A1:A3)", true},
      {L"=\"subtotal(\"&A1", false},
      {L"=\"say \"\"x\"\"\"&SUBTOTAL(1,B2)", true},
      {L"=MYSUBTOTAL(1)", false},
      {L"=SUBTOTALS", false},
      {L"=A1", false},
  };
  // The name must stand whole before a parenthesis, in any case and with spaces allowed between. A
  // doubled quote does not end a quoted text.
  for (const auto& c : cases) EXPECT_EQ(formulaCallsFunction(c.formula, L"subtotal"), c.calls);
}

class CellMaskPreparationTest : public ::testing::Test {
 protected:
  CellMaskPreparationTest() : host(test::attachFakeWorkbook(values.context)) {
    range.location = std::make_unique<CellLocation>();
    test::setRange(*range.location, {1, 1, 1, 3, 2});  // A1:B3
    host.cellFormulas[{0, 1, 1, 1}] = L"=SUBTOTAL(9,C1:C3)";
    host.cellFormulas[{0, 1, 2, 2}] = L"=AGGREGATE(9,4,C1:C3)";
    host.cellFormulas[{0, 1, 3, 1}] = L"=\"subtotal\"";
    host.hiddenRows.insert({0, 1, 2});
  }

  // Must stay the first member: host is bound through its context and range is made from it.
  test::RuntimeValues values;
  test::FakeWorkbookModel& host;
  Value& range = values.make();
};

TEST_F(CellMaskPreparationTest, MarksNestedCallsAndHiddenRows) {
  ASSERT_TRUE(values.context.prepareCellMask(range, false));
  CellMask& mask = *range.location->mask;
  // Workbook rows count from 1 and mask rows from 0, so hidden row 2 is flag 1.
  EXPECT_EQ(mask.rowFlags, (std::vector<std::uint8_t>{0, 1, 0}));
  EXPECT_EQ(mask.cellFlag(0, 0), 1);
  EXPECT_EQ(mask.cellFlag(1, 1), 0);  // AGGREGATE only when asked
  EXPECT_EQ(mask.cellFlag(2, 0), 0);  // the word inside a text
  // A filled mask is kept: asking again with AGGREGATE changes nothing.
  ASSERT_TRUE(values.context.prepareCellMask(range, true));
  EXPECT_EQ(mask.cellFlag(1, 1), 0);

  Value& other = values.make();
  other.location = std::make_unique<CellLocation>();
  // The copied location does not bring the filled mask along, so this call builds a new one and
  // now marks B2.
  other.location->assign(*range.location);
  ASSERT_TRUE(values.context.prepareCellMask(other, true));
  EXPECT_EQ(other.location->mask->cellFlag(1, 1), 1);
}

TEST_F(CellMaskPreparationTest, WithoutLocationOrCellsNothingIsAsked) {
  EXPECT_TRUE(values.context.prepareCellMask(values.number(1), false));
  Value& empty = values.make();
  empty.location = std::make_unique<CellLocation>();
  // The last row, 1, lies before the first, 2, which makes the range empty.
  test::setRange(*empty.location, {1, 2, 1, 1, 1});  // no cells
  // With the workbook gone, success shows that an empty range never needs it.
  values.context.workbook.reset();
  EXPECT_TRUE(values.context.prepareCellMask(empty, false));
  // With cells but no workbook: the host cannot be asked.
  EXPECT_FALSE(values.context.prepareCellMask(range, false));
  EXPECT_EQ(values.firstError(), kErrorSpecialFunction);
}
