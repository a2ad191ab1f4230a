/*
 * Checks the dimension and cube functions for pivot tables against a workbook held in memory. The
 * fixture builds one pivot and hangs a linked model of its workbook on the shared context. A test
 * then declares dimensions, passes a reference to a cell and compares the result and the first
 * recorded error. Dimensions have to exist before the calls, because pivot fields are matched to
 * them by name. The dimension test fills dimensions from the pivot, while the cube tests start
 * from dimensions that already carry the item names.
 */
#include "StructuredTestContext.h"
#include "kelvomod/decision/structured/CubeFunctions.h"
#include "kelvomod/decision/structured/DimensionFunctions.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "support/InMemoryWorkbookHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::InMemoryWorkbookHost;

namespace {

using PivotHostCell = InMemoryWorkbookHost::Cell;

// Empty text gives a cell of type empty rather than an empty string, which is how the blank cells
// beside a header caption are made. The pointer is dereferenced, so it must not be null.
PivotHostCell pivotLabel(const wchar_t* text) {
  PivotHostCell c;
  c.type = *text ? InlineCell::Type::text : InlineCell::Type::empty;
  c.text = text;
  return c;
}

PivotHostCell pivotNumber(double x) {
  PivotHostCell c;
  c.type = InlineCell::Type::number;
  c.number = x;
  return c;
}

// A workbook whose sheet 1 holds a pivot on A1:D6: Region (East, North,
// West) by Quarter (Q1, Q2) with grand totals; its data 11, 12 / 21, 22 /
// 31, 32 by region and quarter.
class PivotCubes : public ::testing::Test, public test::StructuredTestContext {
 protected:
  PivotCubes() {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    host.books[1].name = L"Book1.xlsx";
    host.books[1].sheets = {{L"Sales"}};
    context.workbook = std::make_unique<CWorkbookLink>();
    context.workbook->linkedModel = std::make_unique<CWorkbookModel>(&context, &host);
    CWorkbookModel& model = *context.workbook->linkedModel;
    model.activeBook = 1;
    model.activeSheet = 1;
    WorkbookRecord& book = model.addBook(1, L"Book1.xlsx");
    // Sheets are numbered from 1, so slot 0 stays null and the one sheet takes slot 1. The name
    // and index repeat what the host holds for the same sheet.
    book.sheets.resize(2);
    book.sheets[1] = std::make_unique<SheetRecord>();
    book.sheets[1]->name = L"Sales";
    book.sheets[1]->index = 1;

    InMemoryWorkbookHost::Pivot p;
    // The last four numbers are first row, first column, last row and last column, hence A1:D6.
    // The label and data blocks below have to fill that rectangle exactly: five row labels in
    // A2:A6, two rows of column labels in B1:D2 and four rows of data in B3:D6.
    p.whole = InMemoryWorkbookHost::rect(1, 1, 1, 1, 6, 4);
    p.name = L"PivotTable1";
    p.rowFields = {L"Region"};
    p.rowItems = {{L"East", L"North", L"West"}};
    p.columnFields = {L"Quarter"};
    p.columnItems = {{L"Q1", L"Q2"}};
    p.rowLabels = {{pivotLabel(L"Row Labels")},
                   {pivotLabel(L"East")},
                   {pivotLabel(L"North")},
                   {pivotLabel(L"West")},
                   {pivotLabel(L"Grand Total")}};
    p.columnLabels = {{pivotLabel(L"Column Labels"), pivotLabel(L""), pivotLabel(L"")},
                      {pivotLabel(L"Q1"), pivotLabel(L"Q2"), pivotLabel(L"Grand Total")}};
    // Totals are part of the data block: 11 + 12 = 23 ends the East row, 11 + 21 + 31 = 63 starts
    // the total row, and 129 is the sum of all six.
    p.data = {{pivotNumber(11), pivotNumber(12), pivotNumber(23)},
              {pivotNumber(21), pivotNumber(22), pivotNumber(43)},
              {pivotNumber(31), pivotNumber(32), pivotNumber(63)},
              {pivotNumber(63), pivotNumber(66), pivotNumber(129)}};
    host.pivots.push_back(p);
  }

  // A reference to the cell at row, column of sheet 1.
  Value& cellAt(std::int32_t row, std::int32_t column) {
    // The reference covers a single cell, so first and last row and column are the same. No number
    // or text is set; only the location matters to the caller.
    Value& v = make();
    v.location = std::make_unique<CellLocation>();
    v.location->set(1, row, column, row, column, 0);
    return v;
  }

  InMemoryWorkbookHost host;
};

}  // namespace

TEST_F(PivotCubes, PivotDimensionsTakeTheItemsOfTheirFields) {
  context.dimensionSetup = true;
  // Both dimensions start with one element and with the kind opposite to the one expected later,
  // so the checks fail if a call leaves count, names or kind untouched. The lower-case name also
  // has to find the field Region.
  Dimension& region = dimension(L"region", dimensionkind::parametric, 1);
  Dimension& quarter = dimension(L"Quarter", dimensionkind::structural, 1);
  // Without a third argument the dimension becomes structural; the 1 passed for Quarter below
  // makes it parametric.
  auto& regionArgs = arguments({&cellAt(3, 2), &text(L"region")});
  EXPECT_EQ(test::resultText(*QorPivotDim(nullptr, 2, regionArgs.data(), &context)), L"\"region\"");
  EXPECT_EQ(region.count, 3);
  // Slot 0 is a blank filler, so elements count from 1 and three items need four slots. The grand
  // total is no element.
  EXPECT_EQ(region.elementNames, (std::vector<std::wstring>{L"", L"East", L"North", L"West"}));
  EXPECT_EQ(region.kind, dimensionkind::structural);

  auto& quarterArgs = arguments({&cellAt(2, 3), &text(L"Quarter"), &number(1)});
  EXPECT_EQ(test::resultText(*QorPivotDim(nullptr, 3, quarterArgs.data(), &context)),
            L"\"Quarter\"");
  EXPECT_EQ(quarter.elementNames, (std::vector<std::wstring>{L"", L"Q1", L"Q2"}));
  EXPECT_EQ(quarter.kind, dimensionkind::parametric);
  EXPECT_EQ(firstError(), kNoError);

  // Descriptors are taken only for a parametric pivot dimension.
  Value& lock = table({{154.0, 1.0}});
  // The same descriptor table is refused with 0 as the third argument and accepted with 1. The
  // refusal gives #VALUE! but records no error.
  auto& structuralLock = arguments({&cellAt(2, 3), &text(L"Quarter"), &number(0), &lock});
  EXPECT_EQ(test::resultText(*QorPivotDim(nullptr, 4, structuralLock.data(), &context)),
            L"#VALUE!");
  EXPECT_EQ(firstError(), kNoError);
  auto& parametricLock = arguments({&cellAt(2, 3), &text(L"Quarter"), &number(1), &lock});
  EXPECT_EQ(test::resultText(*QorPivotDim(nullptr, 4, parametricLock.data(), &context)),
            L"\"Quarter\"");
  EXPECT_TRUE(quarter.isFixed(-1));

  // No pivot table at the cell: error 103.
  auto& outside = arguments({&cellAt(20, 20), &text(L"Quarter")});
  EXPECT_EQ(test::resultText(*QorPivotDim(nullptr, 2, outside.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorPivotTableUse);
}

TEST_F(PivotCubes, APivotCubeReadsTheDataOfTheCurrentItems) {
  Dimension& region =
      namedDimension(L"Region", dimensionkind::structural, {L"East", L"North", L"West"});
  Dimension& quarter = namedDimension(L"Quarter", dimensionkind::structural, {L"Q1", L"Q2"});
  // The cell is C4, which holds 22 for North and Q2, yet it only picks the pivot: the loop gets
  // all six values through this one reference.
  auto& args = arguments({&cellAt(4, 3)});
  for (std::int32_t r = 0; r < 3; ++r)
    for (std::int32_t q = 0; q < 2; ++q) {
      // Current positions count from 0, unlike the element names, so r = 2 and q = 1 select West
      // and Q2 and give 10 * 3 + 1 + 1 = 32.
      region.putIndex(r, -1);
      quarter.putIndex(q, -1);
      EXPECT_EQ(QorPivotCube(nullptr, 1, args.data(), &context)->number, 10 * (r + 1) + q + 1);
    }
  EXPECT_EQ(firstError(), kNoError);

  // In this mode a single call returns the whole cube. The loop has left both dimensions on their
  // last element, and that does not narrow the result.
  context.evalMode = kind::dimArray;
  context.structuralDimensionsActive = true;
  const Value& all = *QorPivotCube(nullptr, 1, args.data(), &context);
  ASSERT_EQ(all.kind, kind::dimArray);
  const auto& array = static_cast<const DimArrayValue&>(*all.payload);
  // Six values come back, not twelve: the totals stay out of the array.
  EXPECT_EQ(std::vector<double>(array.data.get(), array.data.get() + array.count),
            (std::vector<double>{11, 12, 21, 22, 31, 32}));
  // Quarter runs fastest: it comes first among the array's dimensions.
  EXPECT_EQ(array.dimensions.dimensions, (std::vector<Dimension*>{&quarter, &region}));
}

TEST_F(PivotCubes, APivotFieldWithoutADimensionRecords115) {
  // Only Region is declared, so the pivot's second field, Quarter, has no dimension to take a
  // position from.
  namedDimension(L"Region", dimensionkind::structural, {L"East", L"North", L"West"});
  auto& args = arguments({&cellAt(4, 3)});
  EXPECT_EQ(test::resultText(*QorPivotCube(nullptr, 1, args.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorPivotDimensionUndefined);
}
