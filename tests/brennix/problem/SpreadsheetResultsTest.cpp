// A workbook's calculation gives each cell the value a spreadsheet shows:
// a plain formula intersects a range with its own row or column, an array
// formula and a dynamic-array formula keep the array (every cell of the
// block, and every cell the spill covers, a result of its own), a blank
// result shows as 0, and a number that overflows is #NUM!. The books are
// committed fixtures that reference/spreadsheet-results-books.py wrote with
// openpyxl (with Excel's cell metadata for the dynamic-array formulas);
// reference/spreadsheet-results-reference.txt holds, for each checked cell,
// the kind and text of its formula, the value Excel shows and Gnumeric's
// (the script says where Gnumeric differs). The inputs: intersection has
// 1, 2, 3 in C1:C3 and 1.5, 2.5, 3.7, 4.2, 5.9 in AM1:AM5; blanks has 5 in
// A2 and nothing else in A1:A3 or Z99; overflow has 45301 in A9;
// saved-values has 2 in A1, 1, 2, 3 in C1:C3 and, in cells of array
// formulas' ranges, values saved from another calculation (F2 999, J2 7,
// J3 8), which the calculation does not read.
#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/Workbook.h"
#include "SpreadsheetReference.h"

#include <gtest/gtest.h>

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

// One checked cell of a book.
struct ResultCase {
  std::string book;
  std::string sheet;
  std::string address;
  std::string kind;  // plain, array, dynamic, member
  std::string formula;
  std::string excel;
};

std::vector<ResultCase> resultCases() {
  std::ifstream in(folder() + "spreadsheet-results-reference.txt");
  EXPECT_TRUE(in) << "the reference values are missing";
  std::vector<ResultCase> cells;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    ResultCase c;
    std::string place;
    std::getline(fields, c.book, '\t');
    std::getline(fields, place, '\t');
    std::getline(fields, c.kind, '\t');
    std::getline(fields, c.formula, '\t');
    std::getline(fields, c.excel, '\t');
    const std::size_t bang = place.find('!');
    c.sheet = place.substr(0, bang);
    c.address = place.substr(bang + 1);
    cells.push_back(std::move(c));
  }
  EXPECT_GT(cells.size(), 30u);
  return cells;
}

// The kind and text of the cell's formula as the book holds it.
std::pair<std::string, std::string> formulaOf(const Vexaro::Xlsx::SheetCells& cells,
                                              const std::string& address) {
  const Vexaro::Xlsx::CellPosition position = *Vexaro::Xlsx::parseCellPosition(wide(address));
  const Vexaro::Xlsx::Cell* cell = cells.find(position);
  const std::string text =
      cell && !cell->formula.empty() ? "=" + Vexaro::toUtf8(cell->formula) : std::string();
  for (const Vexaro::Xlsx::ArrayFormula& array : cells.arrayFormulas) {
    if (!array.range.contains(position)) continue;
    if (!(array.range.first == position)) return {"member", text};
    return {array.dynamic ? "dynamic" : "array", text};
  }
  return {text.empty() ? "none" : "plain", text};
}

TEST(SpreadsheetResults, EveryCellShowsWhatExcelShows) {
  std::map<std::string, std::vector<ResultCase>> books;
  for (ResultCase& c : resultCases()) books[c.book].push_back(std::move(c));
  for (const auto& [book, cells] : books) {
    const std::string path = folder() + "spreadsheet-results/" + book + ".xlsx";
    const Vexaro::Xlsx::Workbook file{Vexaro::WString(wide(path))};
    CDAGProblem problem;
    problem.Load(wide(path), Load_Format_Workbook, L"");
    CJSONCalculator calculator(problem);
    calculator.Calculate();
    std::map<std::string, const CDAGObservation*> results;
    const CDAGObservationCollection& o = calculator.get_Observations();
    for (std::int32_t k = 0; k < o.get_Count(); ++k)
      results[Vexaro::toUtf8(o[k].get_Name())] = &o[k];
    for (const ResultCase& c : cells) {
      const std::string where = book + " " + c.sheet + "!" + c.address;
      const Vexaro::Xlsx::SheetCells sheetCells = file.readCells(file.findSheet(wide(c.sheet)));
      const auto [kind, formula] = formulaOf(sheetCells, c.address);
      EXPECT_EQ(kind, c.kind) << where;
      EXPECT_EQ(formula, c.formula) << where;
      const auto result = results.find(c.sheet + "_" + c.address);
      ASSERT_NE(result, results.end()) << where << " is no result";
      EXPECT_PRED2(sameValue, c.excel, shown(*result->second)) << where << " " << c.formula;
    }
  }
}

}  // namespace
}  // namespace Corvane::DAG
