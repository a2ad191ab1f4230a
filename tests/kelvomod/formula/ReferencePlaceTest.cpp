// Functions that read only where a reference lies (ROW, COLUMN, ROWS,
// COLUMNS, AREAS, SHEET, SHEETS, ISREF), not what its cells hold,
// do not make the formula depend on those cells: a formula may name a range
// holding its own cell there.

#include "kelvomod/model/WorkbookCalculation.h"
#include "kelvomod/model/workbook/XlsxWorkbookHost.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "support/TempDirectory.h"
#include "support/WorkbookSketch.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using kelvo::test::SketchSheet;
using kelvo::test::WorkbookSketch;

namespace {

// Each formula in A1 of a sheet of its own, with 5 in B2; the values are
// those of their closed forms (rows 1+2+3, columns 1+2+3, ...), which
// Gnumeric's `ssconvert --recalc` of the same book gives too (SHEET aside,
// which it gives as #VALUE! there).
struct PlaceCase {
  const char* formula;
  double expected;
};

constexpr PlaceCase kPlaceCases[] = {
    {"=SUM(ROW(A1:A3))", 6},
    {"=SUM(COLUMN(A1:C1))", 6},
    {"=ROW(A1)+COLUMN(A1)", 2},
    {"=ROWS(A1:A4)*COLUMNS(A1:C1)", 12},
    {"=IF(ISREF(A1:B2),B2,0)", 5},
    {"=ROWS(A1:B3)+B2", 8},  // B2 read for its value beside the place-only range
    {"=ROW(A1)+COLUMN(A1)+ROWS(A1)", 3},
    {"=LET(r,ROW(A1:A3),SUM(r))", 6},
    {"=AREAS(A1:A2)+SHEETS(A1)", 2},
    {"=SHEET(A1)", 10},  // the tenth sheet
};

TEST(ReferencePlace, AFunctionOfAReferencesPlaceDoesNotReadItsOwnCell) {
  kelvo::test::TempDirectory folder;
  WorkbookSketch sketch;
  for (std::size_t k = 0; k < std::size(kPlaceCases); ++k)
    sketch.sheets.push_back(SketchSheet{"S" + std::to_string(k + 1),
                                        {{"A1", kPlaceCases[k].formula}, {"B2", "5"}}});
  const auto path = folder.path() / "place.xlsx";
  kelvo::test::writeWorkbook(path, sketch);
  XlsxWorkbookHost host(path.wstring());
  WorkbookCalculation calculation(host);
  ASSERT_TRUE(calculation.calculate()) << calculation.errorDetail();
  for (std::size_t k = 0; k < std::size(kPlaceCases); ++k) {
    const Value* value = calculation.value(static_cast<std::int32_t>(k + 1), L"A1");
    ASSERT_NE(value, nullptr) << kPlaceCases[k].formula;
    EXPECT_EQ(value->number, kPlaceCases[k].expected) << kPlaceCases[k].formula;
  }
}

// A cell whose value the formula reads stays a dependence: its own cell
// there is a circle.
TEST(ReferencePlace, ReadingTheOwnCellsValueStaysACircle) {
  for (const char* formula : {"=SUM(A1:A3)+ROW(A1)", "=ROW(A1)+A1", "=A1+ROW(A1)", "=A1+ROWS(A1:A2)"}) {
    kelvo::test::TempDirectory folder;
    const auto path = folder.path() / "circle.xlsx";
    WorkbookSketch sketch;
    sketch.sheets.push_back(SketchSheet{"S", {{"A1", formula}}});
    kelvo::test::writeWorkbook(path, sketch);
    XlsxWorkbookHost host(path.wstring());
    WorkbookCalculation calculation(host);
    EXPECT_FALSE(calculation.calculate()) << formula;
    EXPECT_EQ(calculation.error(), kErrorCircularReference) << formula;
  }
}

}  // namespace
