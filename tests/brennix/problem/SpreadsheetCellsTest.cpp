// A workbook's calculation gives every cell a value, as a spreadsheet does:
// a text read from a cell converts as the same text written in the formula,
// a call of a function that nothing serves is #NAME? where it stands (which
// IFERROR and ISERROR see), a cell that the engine cannot calculate holds
// its own error value with a warning while every other cell calculates, and
// both ends of a range may be computed. The books are committed fixtures
// that reference/spreadsheet-cells-books.py wrote with openpyxl;
// reference/spreadsheet-cells-reference.txt holds, for each checked cell,
// its formula, the value Excel shows, the engine's where it departs on
// purpose, and Gnumeric's (the script gives the inputs and says where and
// why each differs).
#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"
#include "platform/pellum/Utf8.h"
#include "SpreadsheetReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::DAG {
namespace {

using namespace spreadsheet_reference;

struct CellCase {
  std::string book;
  std::string place;  // Sheet!A1
  std::string formula;
  std::string excel;
  std::string engine;  // the value the engine gives
};

std::vector<CellCase> cellCases() {
  std::ifstream in(folder() + "spreadsheet-cells-reference.txt");
  EXPECT_TRUE(in) << "the reference values are missing";
  std::vector<CellCase> cells;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    CellCase c;
    std::getline(fields, c.book, '\t');
    std::getline(fields, c.place, '\t');
    std::getline(fields, c.formula, '\t');
    std::getline(fields, c.excel, '\t');
    std::getline(fields, c.engine, '\t');
    if (c.engine == "=") c.engine = c.excel;
    cells.push_back(std::move(c));
  }
  EXPECT_GT(cells.size(), 40u);
  return cells;
}

// Each book calculates to the end: every checked cell is a result with
// Excel's value (or the engine's where it departs on purpose), and each
// cell that is an error value has its warning.
TEST(SpreadsheetCells, EveryCellOfTheBookCalculates) {
  std::map<std::string, std::vector<CellCase>> books;
  for (CellCase& c : cellCases()) books[c.book].push_back(std::move(c));
  for (const auto& [book, cells] : books) {
    SCOPED_TRACE(book);
    const std::string path = folder() + "spreadsheet-cells/" + book + ".xlsx";
    CDAGProblem problem;
    problem.Load(wide(path), Load_Format_Workbook, L"");
    CJSONCalculator calculator(problem);
    calculator.Calculate();
    std::map<std::string, std::string> results;
    const CDAGObservationCollection& o = calculator.get_Observations();
    for (std::int32_t k = 0; k < o.get_Count(); ++k)
      results[Vexaro::toUtf8(o[k].get_Name())] = shown(o[k]);
    const std::vector<std::wstring>& warnings = calculator.get_Warnings();
    for (const CellCase& c : cells) {
      std::string name = c.place;
      std::replace(name.begin(), name.end(), '!', '_');
      const auto result = results.find(name);
      ASSERT_NE(result, results.end()) << c.place << " is no result";
      EXPECT_PRED2(sameValue, c.engine, result->second) << c.place << " " << c.formula;
      if (!c.engine.starts_with("#")) continue;
      const std::wstring warning = L"The formula '" + wide(c.place) + L"' gives " + wide(c.engine);
      EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                              [&](const std::wstring& w) { return w.starts_with(warning); }))
          << c.place << " has no warning";
    }
  }
}

// The cause of a cell's error value is in its warning: the function that
// nothing serves, the function the engine does not calculate, the sheet a
// reference names that the book does not have.
TEST(SpreadsheetCells, AWarningNamesTheCauseOfItsCellsError) {
  const struct {
    std::string book;
    std::wstring place;
    std::wstring cause;
  } cases[] = {
      {"unknown", L"S!B4", L"gives #NAME?: Unknown function name [summ]"},
      {"uncalculated", L"S!C1",
       L"gives #NAME?: it cannot be calculated: Unsupported Excel function [REGEXTEST]"},
      {"uncalculated", L"S!C4",
       L"gives #REF!: it cannot be calculated: Unrecognized or uninitialized name "
       L"[nonexist!w3]"},
  };
  for (const auto& c : cases) {
    CDAGProblem problem;
    problem.Load(wide(folder() + "spreadsheet-cells/" + c.book + ".xlsx"),
                 Load_Format_Workbook, L"");
    CJSONCalculator calculator(problem);
    calculator.Calculate();
    EXPECT_EQ(calculator.get_Status(), Calculate_Status_ErrorValues);
    const std::vector<std::wstring>& warnings = calculator.get_Warnings();
    const std::wstring expected = L"The formula '" + c.place + L"' " + c.cause;
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), expected), warnings.end()) << expected;
  }
}

}  // namespace
}  // namespace Corvane::DAG
