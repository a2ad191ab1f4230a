#include "kelvomod/model/workbook/HostSheetCells.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>

using namespace kelvo;
using Vexaro::Xlsx::CellKind;
using Vexaro::Xlsx::CellPosition;

namespace {

// Row 0: a number, a text with a formula; row 2: an error; read as the
// workbook reader gives them.
HostSheetCells readSheet() {
  Vexaro::Xlsx::SheetCells read;
  read.cells.push_back({{0, 0}, CellKind::Number, 2.5, {}, {}});
  read.cells.push_back({{0, 3}, CellKind::Text, 0, L"east", L"=LOWER(\"EAST\")"});
  read.cells.push_back({{2, 1}, CellKind::Error, 0, L"#N/A", {}});
  read.hiddenRows = {1};
  return HostSheetCells(std::move(read));
}

TEST(HostSheetCellsTest, KeepsEveryCellWithItsValueTextAndFormula) {
  const HostSheetCells cells = readSheet();
  ASSERT_EQ(cells.cells().size(), 3u);
  const HostSheetCells::Cell* number = cells.find({0, 0});
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->kind, CellKind::Number);
  EXPECT_EQ(number->number, 2.5);
  EXPECT_EQ(cells.text(*number), L"");
  EXPECT_EQ(cells.formula(*number), L"");
  const HostSheetCells::Cell* text = cells.find({0, 3});
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(cells.text(*text), L"east");
  EXPECT_EQ(cells.formula(*text), L"=LOWER(\"EAST\")");
  const HostSheetCells::Cell* error = cells.find({2, 1});
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind, CellKind::Error);
  EXPECT_EQ(cells.text(*error), L"#N/A");
  EXPECT_EQ(cells.hiddenRows, std::vector<std::int32_t>{1});
  // Neither a position between cells nor one past the last holds a cell.
  EXPECT_EQ(cells.find({0, 1}), nullptr);
  EXPECT_EQ(cells.find({1, 0}), nullptr);
  EXPECT_EQ(cells.find({3, 0}), nullptr);
}

TEST(HostSheetCellsTest, SetFormulaReplacesOneOrPlacesANewCellInOrder) {
  HostSheetCells cells = readSheet();
  cells.setFormula({0, 3}, L"=1");
  cells.setFormula({0, 0}, L"=2");
  cells.setFormula({1, 5}, L"=3");
  ASSERT_EQ(cells.cells().size(), 4u);
  EXPECT_EQ(cells.formula(*cells.find({0, 3})), L"=1");
  EXPECT_EQ(cells.text(*cells.find({0, 3})), L"east");
  EXPECT_EQ(cells.formula(*cells.find({0, 0})), L"=2");
  EXPECT_EQ(cells.find({0, 0})->number, 2.5);
  const HostSheetCells::Cell* made = cells.find({1, 5});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->kind, CellKind::Empty);
  EXPECT_EQ(cells.formula(*made), L"=3");
  EXPECT_EQ(cells.cells()[2].position, (CellPosition{1, 5}));
  // The search from a later cell finds the first cell at or after a position.
  const auto from = cells.firstFrom(cells.cells().cbegin() + 1, {0, 4});
  ASSERT_NE(from, cells.cells().cend());
  EXPECT_EQ(from->position, (CellPosition{1, 5}));
}

// Two cells a row (columns 1 and 3) in rows 0 to 39: from every cell, the
// first cell at or after every position of rows -1 to 40 and columns 0 to
// 4 is the one a search of the whole sheet finds when it lies at or after
// the start, else the start.
TEST(HostSheetCellsTest, TheSearchFromACellFindsTheFirstCellAtOrAfterAPosition) {
  Vexaro::Xlsx::SheetCells read;
  for (std::int32_t row = 0; row < 40; ++row)
    for (std::int32_t column : {1, 3})
      read.cells.push_back({{row, column}, CellKind::Number, 1, {}, {}});
  const HostSheetCells cells(std::move(read));
  const auto& all = cells.cells();
  const auto before = [](const HostSheetCells::Cell& cell, CellPosition p) {
    return cell.position.row != p.row ? cell.position.row < p.row : cell.position.column < p.column;
  };
  for (auto from = all.cbegin(); from != all.cend(); ++from)
    for (std::int32_t row = -1; row <= 40; ++row)
      for (std::int32_t column = 0; column <= 4; ++column) {
        const CellPosition position{row, column};
        const auto whole = std::lower_bound(all.cbegin(), all.cend(), position, before);
        EXPECT_EQ(cells.firstFrom(from, position), std::max(whole, from))
            << (from - all.cbegin()) << " " << row << " " << column;
      }
}

TEST(HostSheetCellsTest, FindGivesTheCellAtAPositionWhicheverCellWasFoundBefore) {
  Vexaro::Xlsx::SheetCells read;
  for (std::int32_t row = 0; row < 40; ++row)
    for (std::int32_t column : {1, 3})
      read.cells.push_back({{row, column}, CellKind::Number, row * 10.0 + column, {}, {}});
  const HostSheetCells cells(std::move(read));
  // Each search starts after a find of another cell: before, at or after
  // the one looked for, near it or far from it, or a find of a gap.
  for (std::int32_t firstRow = -1; firstRow <= 40; ++firstRow)
    for (std::int32_t firstColumn : {1, 2, 3})
      for (std::int32_t row = -1; row <= 40; ++row)
        for (std::int32_t column = 0; column <= 4; ++column) {
          cells.find({firstRow, firstColumn});
          const HostSheetCells::Cell* found = cells.find({row, column});
          const bool exists = row >= 0 && row < 40 && (column == 1 || column == 3);
          ASSERT_EQ(found != nullptr, exists) << firstRow << " " << firstColumn << " " << row
                                              << " " << column;
          if (exists) {
            EXPECT_EQ(found->position, (CellPosition{row, column}));
            EXPECT_EQ(found->number, row * 10.0 + column);
          }
        }
}

}  // namespace
