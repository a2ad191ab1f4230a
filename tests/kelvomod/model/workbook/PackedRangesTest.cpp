// Ranges of a workbook whose cells are all plain numbers are held packed,
// eight bytes a cell, from reading through a calculation; a range whose
// formula cells come out text or an error is held as element Values, and
// the functions over it give what they give over any range.

#include "kelvomod/model/WorkbookCalculation.h"
#include "kelvomod/model/workbook/XlsxWorkbookHost.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"
#include "support/TempDirectory.h"
#include "support/WorkbookSketch.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using kelvo::test::err;
using kelvo::test::num;
using kelvo::test::Outcome;
using kelvo::test::SketchSheet;
using kelvo::test::WorkbookSketch;

namespace {

// A data block of keys (A: 1, 2, 1, 2, 1, 2), quantities (B: 1 to 6) and
// amounts (C: =B*2.5, so 2.5 to 15), C3 given by the case, and its
// summary in E1:E5.
SketchSheet dataSheet(const std::string& name, const std::string& c3) {
  SketchSheet::Cells cells;
  for (int r = 1; r <= 6; ++r) {
    const std::string row = std::to_string(r);
    cells.push_back({"A" + row, std::to_string(2 - r % 2)});
    cells.push_back({"B" + row, row});
    cells.push_back({"C" + row, r == 3 ? c3 : "=B" + row + "*2.5"});
  }
  cells.push_back({"E1", "=SUMIFS(C1:C6,A1:A6,1)"});
  cells.push_back({"E2", "=SUMIFS(C1:C6,A1:A6,2)"});
  cells.push_back({"E3", "=AVERAGE(C1:C6)"});
  cells.push_back({"E4", "=VLOOKUP(3,B1:C6,2,FALSE)"});
  cells.push_back({"E5", "=VLOOKUP(4,B1:C6,2,FALSE)"});
  cells.push_back({"E6", "=SUM(A1:C6)"});
  return SketchSheet{name, cells};
}

// The summary from the closed forms: the amounts of key 1 are 2.5 + 7.5 +
// 12.5, those of key 2 5 + 10 + 15, the keys add up to 9 and the
// quantities to 21. A text C3 (7.5 no more) is skipped by SUMIFS, AVERAGE
// and SUM and found by VLOOKUP; an error C3 is the result of every function
// that reads it.
struct SummaryCase {
  const char* c3;
  Outcome sumKey1, sumKey2, average, lookup3, lookup4, sum;
  const wchar_t* lookup3Text;  // VLOOKUP(3, ...) when it is a text (lookup3 unused)
  bool packed;                 // C1:C6 held packed afterwards
};

const SummaryCase kSummaryCases[] = {
    {"=B3*2.5", num(22.5), num(30), num(52.5 / 6), num(7.5), num(10), num(82.5), nullptr, true},
    {"7.5", num(22.5), num(30), num(52.5 / 6), num(7.5), num(10), num(82.5), nullptr, true},
    {"=IF(B3=3,\"n/a\",B3*2.5)", num(15), num(30), num(45.0 / 5), Outcome{}, num(10), num(75),
     L"n/a", false},
    {"=1/(B3-3)", err(errorvalue::div0), num(30), err(errorvalue::div0), err(errorvalue::div0),
     num(10), err(errorvalue::div0), nullptr, false},
    {"=IF(B3=3,NA(),B3*2.5)", err(errorvalue::na), num(30), err(errorvalue::na),
     err(errorvalue::na), num(10), err(errorvalue::na), nullptr, false},
};

TEST(PackedRanges, NumericRangesStayPackedAndTextOrErrorsGiveTheSpreadsheetsSummary) {
  kelvo::test::TempDirectory folder;
  WorkbookSketch sketch;
  for (std::size_t k = 0; k < std::size(kSummaryCases); ++k)
    sketch.sheets.push_back(dataSheet("S" + std::to_string(k + 1), kSummaryCases[k].c3));
  const auto path = folder.path() / "packed.xlsx";
  kelvo::test::writeWorkbook(path, sketch);
  XlsxWorkbookHost host(path.wstring());
  WorkbookCalculation calculation(host);
  ASSERT_TRUE(calculation.calculate()) << calculation.errorDetail();
  for (std::size_t k = 0; k < std::size(kSummaryCases); ++k) {
    const SummaryCase& c = kSummaryCases[k];
    SCOPED_TRACE(c.c3);
    const auto sheet = static_cast<std::int32_t>(k + 1);
    const auto cell = [&](const wchar_t* a1) { return calculation.value(sheet, a1); };
    EXPECT_TRUE(test::matches(cell(L"E1"), c.sumKey1));
    EXPECT_TRUE(test::matches(cell(L"E2"), c.sumKey2));
    EXPECT_TRUE(test::matches(cell(L"E3"), c.average));
    if (c.lookup3Text) {
      ASSERT_NE(cell(L"E4"), nullptr);
      ASSERT_EQ(cell(L"E4")->kind, kind::text);
      EXPECT_EQ(cell(L"E4")->text, c.lookup3Text);
    } else {
      EXPECT_TRUE(test::matches(cell(L"E4"), c.lookup3));
    }
    EXPECT_TRUE(test::matches(cell(L"E5"), c.lookup4));
    EXPECT_TRUE(test::matches(cell(L"E6"), c.sum));
    // The keys are constants; the amounts and the blocks holding them
    // mix constants and formula cells.
    for (const wchar_t* range : {L"A1:A6", L"C1:C6", L"B1:C6", L"A1:C6"}) {
      const Value* held = cell(range);
      ASSERT_NE(held, nullptr) << range;
      ASSERT_EQ(held->kind, kind::array) << range;
      const bool keys = std::wstring(range) == L"A1:A6";
      EXPECT_EQ(held->array->isPacked(), keys || c.packed) << range;
    }
  }
}

}  // namespace
