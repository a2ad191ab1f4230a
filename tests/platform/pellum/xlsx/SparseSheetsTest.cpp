// Sheets whose cells lie far apart, or that hold many cells with nothing in
// them: reading costs what the cells that hold something cost, and a range
// too large to read is a clear error, within a bound of memory.
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/Workbook.h"
#include "support/AddressSpaceBound.h"
#include "support/RawWorkbook.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vexaro;

namespace {

constexpr const char* kFarCell = R"(<row r="1048576"><c r="XFD1048576"><v>5</v></c></row>)";

class SparseSheetFiles : public ::testing::Test {
 protected:
  // A workbook of one sheet "Sheet" with those rows.
  WString book(const std::string& name, const std::string& rows) {
    kelvo::test::writePackage(directory_.path() / name,
                              kelvo::test::rawWorkbookParts({{"Sheet", rows}}));
    return WString((directory_.path() / name).wstring());
  }
  // A1 and the grid's last cell, XFD1048576.
  WString spreadBook() {
    return book("spread.xlsx",
                std::string(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>x</t></is></c></row>)") +
                    kFarCell);
  }
  static std::string refusal(const WString& spread) {
    return "The range A1:XFD1048576 of sheet 'Sheet' of workbook " + Vexaro::quoted(spread) +
           " spans 17179869184 cells, more than the 8388608 that are read.";
  }

 private:
  kelvo::test::TempDirectory directory_;
};

// The texts of a frame's column, "-" for an empty element.
std::vector<std::wstring> columnTexts(const DataFrame& frame, std::size_t column) {
  std::vector<std::wstring> texts;
  for (std::size_t row = 0; row < frame.getNumRows(); ++row)
    texts.push_back(frame(Util::all, column).isEmptyAt(row) ? L"-"
                                                            : frame(row, column).toString());
  return texts;
}

}  // namespace

TEST_F(SparseSheetFiles, TheCellsBetweenCellsThatHoldSomethingAreEmptyElements) {
  const WString path = book("sparse.xlsx",
                            R"(<row r="2"><c r="B2" t="inlineStr"><is><t>x</t></is></c>)"
                            R"(<c r="D2" t="inlineStr"><is><t>y</t></is></c></row>)"
                            R"(<row r="3"><c r="A3"><v>9</v></c><c r="B3"><v>1</v></c></row>)"
                            R"(<row r="5"><c r="C5" t="inlineStr"><is><t>t</t></is></c></row>)"
                            R"(<row r="7"><c r="D7"><v>2.5</v></c><c r="E7"><v>9</v></c></row>)"
                            R"(<row r="9"><c r="B9"><v>3</v></c></row>)");
  const DataFrame frame = Reader::excelTable(path, L"Sheet", L"B2:D8", true);
  EXPECT_EQ(frame.getColNames(), (StringVector{L"x", L"Col2", L"y"}));
  EXPECT_EQ(columnTexts(frame, 0), (std::vector<std::wstring>{L"1", L"-", L"-", L"-", L"-", L"-"}));
  EXPECT_EQ(columnTexts(frame, 1), (std::vector<std::wstring>{L"-", L"-", L"t", L"-", L"-", L"-"}));
  EXPECT_EQ(columnTexts(frame, 2),
            (std::vector<std::wstring>{L"-", L"-", L"-", L"-", L"2.5", L"-"}));
  // Without a range: the used area A2:E9, its leading empty row kept.
  const DataFrame whole = Reader::excelTable(path, L"Sheet", L"", false);
  ASSERT_EQ(whole.getNumCols(), 5u);
  EXPECT_EQ(columnTexts(whole, 1),
            (std::vector<std::wstring>{L"x", L"1", L"-", L"-", L"-", L"-", L"-", L"3"}));
  EXPECT_EQ(columnTexts(whole, 4),
            (std::vector<std::wstring>{L"-", L"-", L"-", L"-", L"-", L"9", L"-", L"-"}));
}

TEST_F(SparseSheetFiles, ACellAtTheGridsLastCornerReadsAloneOrFailsClearlyWithA1) {
  const WString alone = book("far.xlsx", kFarCell);
  const DataFrame cell = Reader::excelTable(alone, L"", L"", false);
  ASSERT_EQ(cell.getNumCols(), 1u);
  EXPECT_EQ(columnTexts(cell, 0), std::vector<std::wstring>{L"5"});
  const DataFrame corner = Reader::excelTable(alone, L"Sheet", L"XFA1048570:XFD1048576", false);
  ASSERT_EQ(corner.getNumCols(), 4u);
  EXPECT_EQ(columnTexts(corner, 3),
            (std::vector<std::wstring>{L"-", L"-", L"-", L"-", L"-", L"-", L"5"}));

  const WString spread = spreadBook();
  for (const wchar_t* range : {L"", L"A1:XFD1048576"}) {
    try {
      Reader::excelTable(spread, L"Sheet", range, true);
      ADD_FAILURE() << "no failure";
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), refusal(spread));
    }
  }
}

// The sanitizer build leaves out the tests of a bound of memory: the
// shadow memory of AddressSanitizer makes any bound of the address space
// meaningless. The Release build runs them.
#ifndef KELVO_TEST_ADDRESS_SANITIZER

namespace {

constexpr std::uint64_t kReadingBound = std::uint64_t{192} << 20;

}  // namespace

TEST_F(SparseSheetFiles, ARangeTooLargeToReadFailsWithinABoundOfMemory) {
  const WString spread = spreadBook();
  EXPECT_EQ(kelvo::test::runWithinAddressSpace(kReadingBound,
                                               [&] {
                                                 try {
                                                   Reader::excelTable(spread, L"", L"", true);
                                                 } catch (const Exception& e) {
                                                   return e.what() == refusal(spread);
                                                 }
                                                 return false;
                                               }),
            0);
}

TEST_F(SparseSheetFiles, MillionsOfEmptyCellsAreReadWithinABoundOfMemory) {
  // 160 rows of 16,000 cells that hold nothing, 2,560,000 elements: a tree
  // of the whole part would not fit in the bound.
  std::string cells;
  for (std::int32_t column = 0; column < 16000; ++column) cells += "<c/>";
  std::string rows;
  for (std::int32_t row = 1; row <= 160; ++row)
    rows += "<row r=\"" + std::to_string(row) + "\">" + cells + "</row>";
  rows += R"(<row r="161"><c r="C161"><v>7</v></c></row>)";
  const WString path = book("empty.xlsx", rows);
  rows.clear();
  rows.shrink_to_fit();
  EXPECT_EQ(kelvo::test::runWithinAddressSpace(kReadingBound,
                                               [&] {
                                                 const DataFrame frame =
                                                     Reader::excelTable(path, L"", L"", false);
                                                 return frame.getNumCols() == 1 &&
                                                        frame.getNumRows() == 1 &&
                                                        frame(0, 0).toDouble() == 7;
                                               }),
            0);
}

#endif  // KELVO_TEST_ADDRESS_SANITIZER
