// Ranges that grow a row per row down a column ($K$4:K4, $K$4:K5, ...) and
// windows that slide down it: the calculation gives every cell what
// Gnumeric's `ssconvert --recalc` gives it, whether the column holds
// numbers, formulas (a running balance, with or without a number at its
// top), numbers broken by a text and a blank, or all of these mixed with
// formulas, one of which gives a text.

#include "kelvomod/model/WorkbookCalculation.h"
#include "kelvomod/model/workbook/XlsxWorkbookHost.h"
#include "kelvomod/runtime/Value.h"
#include "support/TempDirectory.h"
#include "support/WorkbookSketch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::SketchSheet;
using kelvo::test::WorkbookSketch;

namespace {

constexpr int kFirstRow = 4;
constexpr int kRows = 40;
constexpr int kLastRow = kFirstRow + kRows - 1;

enum class Column { numbers, balance, formulas, broken, mixed };

// K4:K43 as the case has it (formulas: the balance whose first cell is a
// formula too, so that no cell of the column holds a number; mixed: every
// third row a running balance of
// the rows above, K10 a formula giving a text, a text in K15 and a blank
// K30); L the last cell of the growing range by INDEX plus one, M the
// growing range's SUM, N the SUM of a window of five rows from the row on
// (running past the last row), O the growing range's AVERAGE, P the SUM
// from the row to the last, which reads formula cells that come after it.
WorkbookSketch growingBook(Column column) {
  SketchSheet::Cells cells;
  for (int r = kFirstRow; r <= kLastRow; ++r) {
    const std::string row = std::to_string(r);
    const std::string number = std::to_string((r * 7) % 13);
    std::string k = number;
    if (column == Column::balance)
      k = r == kFirstRow ? number : "=K" + std::to_string(r - 1) + "+" + number;
    if (column == Column::formulas)
      k = r == kFirstRow ? "=" + number : "=K" + std::to_string(r - 1) + "+" + number;
    if (column == Column::mixed && r % 3 == 0) k = "=K" + std::to_string(r - 1) + "+" + number;
    if (column == Column::mixed && r == 10) k = "=\"t\"";
    const bool breaks = column == Column::broken || column == Column::mixed;
    if (breaks && r == 15) k = "text";
    if (!(breaks && r == 30)) cells.push_back({"K" + row, k});
    const std::string growing = "$K$4:K" + row;
    cells.push_back({"L" + row, "=INDEX(" + growing + ",ROWS(" + growing + "))+1"});
    cells.push_back({"M" + row, "=SUM(" + growing + ")"});
    cells.push_back({"N" + row, "=SUM(K" + row + ":K" + std::to_string(r + 4) + ")"});
    cells.push_back({"O" + row, "=AVERAGE(" + growing + ")"});
    cells.push_back({"P" + row, "=SUM(K" + row + ":K" + std::to_string(kLastRow) + ")"});
  }
  return WorkbookSketch{{SketchSheet{"S", cells}}, {}, {}};
}

// The rows of the CSV file, split at commas.
std::vector<std::vector<std::string>> csvRows(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

class GrowingRangesTest : public ::testing::TestWithParam<Column> {};

TEST_P(GrowingRangesTest, EveryCellIsGnumericsValue) {
  kelvo::test::TempDirectory folder;
  const std::string book = (folder.path() / "growing.xlsx").string();
  kelvo::test::writeWorkbook(book, growingBook(GetParam()));
  const std::string csv = (folder.path() / "peer.csv").string();
  ASSERT_EQ(
      std::system(("ssconvert --recalc '" + book + "' '" + csv + "' >/dev/null 2>&1").c_str()), 0)
      << "ssconvert (gnumeric, which scripts/install-deps installs) failed";
  const std::vector<std::vector<std::string>> peer = csvRows(csv);

  XlsxWorkbookHost host{std::filesystem::path(book).wstring()};
  WorkbookCalculation calculation(host);
  ASSERT_TRUE(calculation.calculate())
      << std::string(calculation.errorDetail().begin(), calculation.errorDetail().end());
  std::int32_t errors = 0;
  for (int r = kFirstRow; r <= kLastRow; ++r)
    for (const char column : std::string("LMNOP")) {
      const std::string place = column + std::to_string(r);
      // The file Gnumeric writes starts at the sheet's first used cell, K4.
      const std::vector<std::string>& fields = peer.at(static_cast<std::size_t>(r - kFirstRow));
      const std::string expected = fields.at(static_cast<std::size_t>(column - 'K'));
      const Value* value = calculation.value(1, std::wstring(place.begin(), place.end()));
      ASSERT_NE(value, nullptr) << place;
      if (expected.starts_with('#')) {
        EXPECT_EQ(value->kind, kind::error) << place << " is " << expected << " to Gnumeric";
        ++errors;
        continue;
      }
      ASSERT_TRUE(value->kind == kind::number || value->kind == kind::integer)
          << place << " is " << expected << " to Gnumeric";
      const double want = std::stod(expected);
      EXPECT_NEAR(value->number, want, 1e-12 * std::max(1.0, std::abs(want))) << place;
    }
  // INDEX of a text cell plus one is the one error of the broken column;
  // the mixed column has two text cells.
  EXPECT_EQ(errors, GetParam() == Column::broken ? 1 : GetParam() == Column::mixed ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Columns, GrowingRangesTest,
                         ::testing::Values(Column::numbers, Column::balance, Column::formulas,
                                           Column::broken, Column::mixed),
                         [](const ::testing::TestParamInfo<Column>& info) {
                           switch (info.param) {
                             case Column::numbers:
                               return std::string("Numbers");
                             case Column::balance:
                               return std::string("RunningBalance");
                             case Column::formulas:
                               return std::string("FormulasOnly");
                             case Column::broken:
                               return std::string("TextAndBlank");
                             case Column::mixed:
                               return std::string("MixedWithFormulas");
                           }
                           return std::string();
                         });

}  // namespace
