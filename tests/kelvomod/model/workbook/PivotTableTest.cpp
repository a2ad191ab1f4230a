/*
 * Checks how a PivotTable reduces a body with subtotals and grand totals to the cells of its
 * innermost items, and how its fields are read by number. The helpers turn nested lists into label
 * grids and back, and number the body so that a surviving value names the cell it came from. The
 * tests fill fields, items, labels and data first, then call compact(), which rewrites the labels,
 * the data and the body's size in place.
 */
#include "kelvomod/model/workbook/PivotTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;

namespace {

using TextRows = std::vector<std::vector<std::wstring>>;

TextGrid pivotGrid(const TextRows& rows) {
  // The first row sets the width, so there must be one, and no later row may be longer.
  TextGrid grid(static_cast<std::int32_t>(rows.size()),
                static_cast<std::int32_t>(rows.at(0).size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      grid.at(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c)) = rows[r][c];
  return grid;
}

TextRows gridRows(const TextGrid& grid) {
  TextRows rows(static_cast<std::size_t>(grid.rows));
  for (std::int32_t r = 0; r < grid.rows; ++r)
    for (std::int32_t c = 0; c < grid.columns; ++c)
      rows[static_cast<std::size_t>(r)].push_back(grid.at(r, c));
  return rows;
}

// Data values r * 10 + c of a rows x columns body.
void numberedData(PivotTable& p, std::int32_t rows, std::int32_t columns) {
  p.dataRows = rows;
  p.dataColumns = columns;
  // Values are appended row by row, so data already there would stay in front. With at most ten
  // columns no two cells share a value: 23 can only be row 2, column 3.
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c) p.data.push_back(r * 10 + c);
}

// One row field of three items (a subtotal row and a grand-total row
// below them) and one column field of four items plus a grand-total
// column.
void regionByQuarter(PivotTable& p) {
  p.rowFields = {L"Region"};
  p.rowItems = {{L"East", L"North", L"West"}};
  p.columnFields = {L"Quarter"};
  p.columnItems = {{L"Q1", L"Q2", L"Q3", L"Q4"}};
  // The first label row is a heading, so six label rows go with five data rows; the column labels
  // have no corner cell and match the five data columns directly.
  p.rowLabels =
      pivotGrid({{L"Row Labels"}, {L"East"}, {L"North"}, {L"West"}, {L""}, {L"Grand Total"}});
  p.columnLabels = pivotGrid(
      {{L"Column Labels", L"", L"", L"", L""}, {L"Q1", L"Q2", L"Q3", L"Q4", L"Grand Total"}});
  numberedData(p, 5, 5);
}

}  // namespace

TEST(PivotTable, CompactsToTheInnermostItems) {
  PivotTable p;
  regionByQuarter(p);
  ASSERT_TRUE(p.compact());
  EXPECT_EQ(p.dataRows, 3);
  EXPECT_EQ(p.dataColumns, 4);
  // Column 4 (4, 14, 24) and rows 3 and 4 (30 and up) held the totals and are gone.
  EXPECT_EQ(p.data, (std::vector<double>{0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}));
  EXPECT_EQ(gridRows(p.rowLabels), (TextRows{{L"Row Labels"}, {L"East"}, {L"North"}, {L"West"}}));
  // The caption row is folded away: its first cell becomes the corner, in a new column above the
  // row labels.
  EXPECT_EQ(gridRows(p.columnLabels), (TextRows{{L"Column Labels", L"Q1", L"Q2", L"Q3", L"Q4"}}));
}

TEST(PivotTable, ItemCountsMustMatchTheCompactedBody) {
  PivotTable p;
  regionByQuarter(p);
  // Only four columns remain once the grand total is dropped, so five items cannot match.
  p.columnItems = {{L"Q1", L"Q2", L"Q3", L"Q4", L"Q5"}};
  EXPECT_FALSE(p.compact());
}

// With two column fields the grand-total column carries its caption in the
// middle label row and nothing in the innermost one: no real column goes.
TEST(PivotTable, TwoColumnFieldsKeepEveryRealColumn) {
  PivotTable p;
  p.rowFields = {L"Region"};
  p.rowItems = {{L"East", L"North", L"West"}};
  p.columnFields = {L"Year", L"Half"};
  p.columnItems = {{L"2019", L"2020"}, {L"H1", L"H2"}};
  p.rowLabels = pivotGrid({{L"Row Labels"}, {L"East"}, {L"North"}, {L"West"}, {L"Grand Total"}});
  p.columnLabels =
      pivotGrid({{L"Column Labels", L"", L"", L"", L"", L"", L""},
                 {L"2019", L"", L"2019 Total", L"2020", L"", L"2020 Total", L"Grand Total"},
                 {L"H1", L"H2", L"", L"H1", L"H2", L"", L""}});
  numberedData(p, 4, 7);
  ASSERT_TRUE(p.compact());
  EXPECT_EQ(p.dataRows, 3);
  EXPECT_EQ(p.dataColumns, 4);
  // Columns 2, 5 and 6 have an empty innermost label and go, as does the grand-total row 3.
  EXPECT_EQ(p.data, (std::vector<double>{0, 1, 3, 4, 10, 11, 13, 14, 20, 21, 23, 24}));
  EXPECT_EQ(gridRows(p.columnLabels), (TextRows{{L"Column Labels", L"2019", L"", L"2020", L""},
                                                {L"", L"H1", L"H2", L"H1", L"H2"}}));
}

TEST(PivotTable, OneLabelRowTakesTheOnlyRowFieldAsCorner) {
  for (const auto& [fields, corner] :
       {std::pair{std::vector<std::wstring>{L"Region"}, L"Region"},
        std::pair{std::vector<std::wstring>{L"Region", L"City"}, L""}}) {
    PivotTable p;
    p.rowFields = fields;
    p.columnLabels = pivotGrid({{L"Q1", L"Q2"}});
    numberedData(p, 1, 2);
    p.compact();
    EXPECT_EQ(gridRows(p.columnLabels), (TextRows{{corner, L"Q1", L"Q2"}}));
    // Without row labels the single data row is the first one.
    EXPECT_EQ(p.data, (std::vector<double>{0, 1}));
  }
}

TEST(PivotTable, WithoutLabelsTheBodyIsItsFirstValue) {
  PivotTable p;
  numberedData(p, 2, 2);
  // A value other than zero tells the kept cell from a default one.
  p.data[0] = 42;
  EXPECT_TRUE(p.compact());
  EXPECT_EQ(p.data, std::vector<double>{42});
}

// A body smaller than its labels is refused rather than read past.
TEST(PivotTable, ABodySmallerThanItsLabelsIsRefused) {
  PivotTable p;
  regionByQuarter(p);
  p.freeDataGrid();
  // Two data rows face five labelled ones.
  numberedData(p, 2, 5);
  EXPECT_FALSE(p.compact());
}

TEST(PivotTable, FieldsAndItemsAreReadByNumberFromOne) {
  PivotTable p;
  regionByQuarter(p);
  std::vector<std::wstring> items;
  EXPECT_EQ(p.rowFieldItems(1, items), L"Region");
  // A blank entry comes first, so item n stands at index n.
  EXPECT_EQ(items, (std::vector<std::wstring>{L"", L"East", L"North", L"West"}));
  EXPECT_EQ(p.columnFieldItems(1, items), L"Quarter");
  // Four quarters and the blank: the region items from the call before are replaced, not added to.
  EXPECT_EQ(items.size(), 5u);
  EXPECT_EQ(*p.rowName(1), L"Region");
  EXPECT_EQ(p.rowName(2), nullptr);
  EXPECT_EQ(p.colName(0), nullptr);
  EXPECT_EQ(p.rowCount(), 1);
  EXPECT_EQ(p.colCount(), 1);
}
