// Workbooks whose stored values lie at the edges of the double range, as
// other spreadsheet programs write them, calculated: constants hold what the
// C library's strtod makes of their texts, and the cached values of formula
// cells, which are calculated anew, never stop a calculation.
#include "kelvomod/model/WorkbookCalculation.h"
#include "kelvomod/model/workbook/XlsxWorkbookHost.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Value.h"
#include "support/CNumberTexts.h"
#include "support/RawWorkbook.h"
#include "support/TempDirectory.h"
#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <span>
#include <string>

using namespace kelvo;
using kelvo::test::CNumberRead;
using kelvo::test::kCNumberTexts;

// Each cell of the first sheet holds exactly its number.
void expectNumbers(WorkbookCalculation& calculation,
                   std::span<const std::pair<const wchar_t*, double>> expected) {
  for (const auto& [cell, number] : expected) {
    const Value* value = calculation.value(1, cell);
    ASSERT_NE(value, nullptr) << cell;
    EXPECT_EQ(value->number, number) << cell;
  }
}

// Column A: the texts strtod reads whole; column B: =A<n>, each with a
// cached value that is no number, a number past the doubles, or a subnormal.
TEST(XlsxEdgeValues, ConstantsHoldWhatStrtodGivesAndCachedValuesAreNotRead) {
  const char* cached[] = {"1e", "abc", "1e309", "2.47032822920620215371e-324", "nan"};
  std::string rows;
  std::int32_t row = 0;
  for (const auto& entry : kCNumberTexts) {
    if (entry.read == CNumberRead::none) continue;
    const std::string n = std::to_string(++row);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + entry.text + "</v></c><c r=\"B" + n +
            "\"><f>A" + n + "</f><v>" + cached[row % std::size(cached)] + "</v></c></row>";
  }
  kelvo::test::TempDirectory folder;
  kelvo::test::writePackage(folder.path() / "edges.xlsx",
                            kelvo::test::rawWorkbookParts({{"Numbers", rows}}));
  XlsxWorkbookHost host((folder.path() / "edges.xlsx").wstring());
  WorkbookCalculation calculation(host);
  ASSERT_TRUE(calculation.calculate()) << calculation.errorDetail();
  row = 0;
  for (const auto& entry : kCNumberTexts) {
    if (entry.read == CNumberRead::none) continue;
    const Value* value = calculation.value(1, L"B" + std::to_wstring(++row));
    ASSERT_NE(value, nullptr) << entry.text;
    if (entry.read == CNumberRead::number) {
      EXPECT_TRUE(value->kind == kind::number || value->kind == kind::integer) << entry.text;
      EXPECT_EQ(value->number, entry.value) << entry.text;
    } else {
      ASSERT_EQ(value->kind, kind::error) << entry.text;
      EXPECT_EQ(errorValueFromNumber(value->number), errorvalue::num) << entry.text;
    }
  }
}

// Gnumeric's ssconvert --recalc wrote this book from formulas alone: it
// stores EXP(-745.133219101941219997) as 2.47032822920620215371e-324,
// EXP(-800) as 3.66787458417768721343e-348, -EXP(-745.5) as
// -1.71184225049357683961e-324 and EXP(-745) as 2.82235073047193707641e-324,
// values below the smallest double or between subnormals.
TEST(XlsxEdgeValues, GnumericsCachedUnderflowsCalculateToWhatExpGivesHere) {
  XlsxWorkbookHost host((std::filesystem::path(kelvo::test::sourceDir()) /
                         "tests/kelvomod/model/workbook/gnumeric-exp-underflow.xlsx")
                            .wstring());
  WorkbookCalculation calculation(host);
  ASSERT_TRUE(calculation.calculate()) << calculation.errorDetail();
  const std::pair<const wchar_t*, double> expected[] = {
      {L"A1", std::exp(-745.133219101941219997)},
      {L"A2", std::exp(-800.0)},
      {L"A3", -std::exp(-745.5)},
      {L"A4", std::exp(-745.0)},
  };
  expectNumbers(calculation, expected);
}

// Gnumeric writes 0.1 in a formula as 0.100000000000000000001, more digits
// than a formula number takes: the calculation reads each as its double.
TEST(XlsxEdgeValues, GnumericsLongNumbersInFormulasReadAsTheirDoubles) {
  XlsxWorkbookHost host((std::filesystem::path(kelvo::test::sourceDir()) /
                         "tests/kelvomod/model/workbook/gnumeric-long-numbers.xlsx")
                            .wstring());
  WorkbookCalculation calculation(host);
  ASSERT_TRUE(calculation.calculate()) << calculation.errorDetail();
  const std::pair<const wchar_t*, double> expected[] = {
      {L"A2", 3 * 0.1},
      {L"A3", 3 * 0.1 + 0.3},
      {L"A4", (3 + 3 * 0.1 + (3 * 0.1 + 0.3)) * 0.7},
  };
  expectNumbers(calculation, expected);
}
