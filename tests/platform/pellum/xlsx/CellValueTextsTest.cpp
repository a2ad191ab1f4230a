// Cell values as other spreadsheet programs store them: number texts at the
// edges of the double range read as the C library's strtod reads them, and
// values that cannot be read at all, which are errors of their own cells.
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/Workbook.h"
#include "support/CNumberTexts.h"
#include "support/RawWorkbook.h"
#include "support/TempDirectory.h"
#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

using namespace Vexaro;
using kelvo::test::CNumberRead;
using kelvo::test::kCNumberTexts;

namespace {

// Column A: a header, then each number text strtod reads whole (row 2 on);
// column C: each text it does not read, in the row of its table entry;
// column D: a shared string that does not exist, an unknown type and a
// date that is none.
class NumberTextBook : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>value</t></is></c></row>)";
    for (std::size_t i = 0; i < std::size(kCNumberTexts); ++i) {
      const std::string row = std::to_string(i + 2);
      const std::string column = kCNumberTexts[i].read == CNumberRead::none ? "C" : "A";
      rows += "<row r=\"" + row + "\"><c r=\"" + column + row + "\"><v>" + kCNumberTexts[i].text +
              "</v></c>";
      if (i < std::size(kOtherUnreadable))
        rows += "<c r=\"D" + row + "\" " + kOtherUnreadable[i] + "</c>";
      rows += "</row>";
    }
    kelvo::test::writePackage(directory.path() / "numbers.xlsx",
                              kelvo::test::rawWorkbookParts({{"Numbers", rows}}));
    path = WString((directory.path() / "numbers.xlsx").wstring());
  }

  static constexpr const char* kOtherUnreadable[] = {
      R"(t="s"><v>7</v>)", R"(t="q"><v>1</v>)", R"(t="d"><v>yesterday</v>)"};
  kelvo::test::TempDirectory directory;
  WString path;
};

std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

}  // namespace

TEST_F(NumberTextBook, EachCellHoldsWhatStrtodGivesOrAnErrorOfItsOwn) {
  const Xlsx::SheetCells cells = Xlsx::Workbook(path).readCells(0);
  std::size_t unreadable = 0;
  for (std::size_t i = 0; i < std::size(kCNumberTexts); ++i) {
    const auto& entry = kCNumberTexts[i];
    const std::int32_t row = static_cast<std::int32_t>(i) + 1;
    const Xlsx::Cell* cell = cells.find({row, entry.read == CNumberRead::none ? 2 : 0});
    ASSERT_NE(cell, nullptr) << entry.text;
    switch (entry.read) {
      case CNumberRead::number:
        EXPECT_EQ(cell->kind, Xlsx::CellKind::Number) << entry.text;
        EXPECT_EQ(bitsOf(cell->number), bitsOf(entry.value)) << entry.text;  // -0 and subnormals
        break;
      case CNumberRead::outOfRange:
        EXPECT_EQ(cell->kind, Xlsx::CellKind::Error) << entry.text;
        EXPECT_EQ(cell->text, L"#NUM!") << entry.text;
        break;
      case CNumberRead::none: {
        EXPECT_EQ(cell->kind, Xlsx::CellKind::Error) << entry.text;
        EXPECT_EQ(cell->text, L"#VALUE!") << entry.text;
        const Xlsx::CellProblem* problem = cells.firstProblemIn({{row, 2}, {row, 2}});
        ASSERT_NE(problem, nullptr) << entry.text;
        EXPECT_EQ(problem->message, "Cell C" + std::to_string(row + 1) +
                                        " of part 'xl/worksheets/sheet1.xml' of workbook " +
                                        Vexaro::quoted(path) + " holds no number.");
        ++unreadable;
        break;
      }
    }
  }
  const char* otherReasons[] = {"names a shared string that does not exist",
                                "has the unknown type 'q'", "holds no date"};
  for (std::int32_t row = 1; row <= 3; ++row) {
    const Xlsx::CellProblem* problem = cells.firstProblemIn({{row, 3}, {row, 3}});
    ASSERT_NE(problem, nullptr) << row;
    EXPECT_NE(problem->message.find("Cell D" + std::to_string(row + 1) + " of part"),
              std::string::npos)
        << problem->message;
    EXPECT_NE(problem->message.find(otherReasons[row - 1]), std::string::npos) << problem->message;
    EXPECT_EQ(cells.find({row, 3})->text, L"#VALUE!");
  }
  EXPECT_EQ(cells.problems.size(), unreadable + 3);
}

TEST_F(NumberTextBook, ADataSourceFailsOnlyOnAnUnreadableCellItSelects) {
  const DataFrame values = Reader::excelTable(path, L"Numbers", L"A1:A40", true);
  ASSERT_EQ(values.getNumRows(), std::size(kCNumberTexts));
  for (std::size_t i = 0; i < std::size(kCNumberTexts); ++i) {
    const auto& entry = kCNumberTexts[i];
    const bool empty = values(Util::all, 0).isEmptyAt(i);
    // A number beyond the doubles is an error value, an empty element as
    // #N/A is; a text strtod does not read lies in another column.
    EXPECT_EQ(empty, entry.read != CNumberRead::number) << entry.text;
    if (!empty) {
      EXPECT_EQ(values(i, 0).toDouble(), entry.value) << entry.text;
    }
  }
  std::size_t first = 0;  // the first text that is none, in row first + 2
  while (kCNumberTexts[first].read != CNumberRead::none) ++first;
  const std::string row = std::to_string(first + 2);
  const std::string where =
      " of part 'xl/worksheets/sheet1.xml' of workbook " + Vexaro::quoted(path) + " ";
  const std::string noNumber = "Cell C" + row + where + "holds no number.";
  const std::pair<WString, std::string> failing[] = {
      {WString(L"B1:C40"), noNumber},
      {WString(L"C" + std::wstring(row.begin(), row.end())), noNumber},
      {WString(), "Cell D2" + where + "names a shared string that does not exist."},
  };
  for (const auto& [range, message] : failing) {
    try {
      Reader::excelTable(path, L"Numbers", range, true);
      ADD_FAILURE() << "no failure";
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  EXPECT_THROW(Reader::excelTable(path, L"Numbers", L"D1:D2", false), Exception);
  // The rows above it read: empty cells.
  const WString above(L"C1:C" + std::to_wstring(first + 1));
  EXPECT_EQ(Reader::excelTable(path, L"Numbers", above, true).getNumRows(), first);
}

// Gnumeric's ssconvert --recalc wrote this book from formulas alone; the
// cached values it stores lie below the smallest double or between
// subnormals.
TEST(GnumericCachedValues, ReadAsADataSourceAsStrtodReadsThem) {
  const WString path((std::filesystem::path(kelvo::test::sourceDir()) /
                      "tests/kelvomod/model/workbook/gnumeric-exp-underflow.xlsx")
                         .wstring());
  const DataFrame frame = Reader::excelTable(path, L"Sheet1", L"A1:A4", false);
  const char* cached[] = {"2.47032822920620215371e-324", "3.66787458417768721343e-348",
                          "-1.71184225049357683961e-324", "2.82235073047193707641e-324"};
  ASSERT_EQ(frame.getNumRows(), std::size(cached));
  for (std::size_t row = 0; row < std::size(cached); ++row) {
    const auto* entry = std::find_if(std::begin(kCNumberTexts), std::end(kCNumberTexts),
                                     [&](const auto& e) { return !std::strcmp(e.text, cached[row]); });
    ASSERT_NE(entry, std::end(kCNumberTexts)) << cached[row];
    EXPECT_EQ(frame(row, 0).toDouble(), entry->value) << cached[row];
  }
}
