#include "support/WorkbookPeerBooks.h"

#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kelvo::test {

WorkbookSketch productMixBook(bool markers) {
  SketchSheet mix{"Mix",
                  {{"A1", "product"},
                   {"B1", "units"},
                   {"C1", "profit"},
                   {"D1", "total"},
                   {"E1", "wood"},
                   {"F1", "used"}}};
  const char* products[][4] = {
      {"chairs", "100", "45", "2"}, {"tables", "40", "80", "5"}, {"desks", "0", "110", "7"}};
  for (int k = 0; k < 3; ++k) {
    const std::string row = std::to_string(k + 2);
    mix.cells.insert(mix.cells.end(), {{"A" + row, products[k][0]},
                                       {"B" + row, markers ? "0" : products[k][1]},
                                       {"C" + row, products[k][2]},
                                       {"D" + row, "=B" + row + "*C" + row},
                                       {"E" + row, products[k][3]},
                                       {"F" + row, "=B" + row + "*E" + row}});
  }
  mix.cells.insert(mix.cells.end(), {{"D5", "=SUM(D2:D4)"}, {"F5", "=SUM(F2:F4)"}});
  if (markers)
    mix.cells.insert(mix.cells.end(), {{"H1", "=QorVar(B2:B4,0,100)"},
                                       {"H2", "=QorObj(D5,\"max\")"},
                                       {"H3", "=QorCon(F5,\"<=\",400)"}});
  return {{mix}, {}, {}};
}

WorkbookSketch formulaCellsBook() {
  return {{SketchSheet{"Calc",
                       {{"A1", "3"},
                        {"A2", "4"},
                        {"A3", "=A1*2"},
                        {"B1", "=SUM(A1:A3)"},
                        {"B2", "=AVERAGE(A1:A3)"},
                        {"B3", "=_xlfn.STDEV.S(A1:A3)"}}}},
          {},
          {}};
}

WorkbookSketch blanksBook() {
  return {{SketchSheet{"Blanks",
                       {{"A2", "3"},
                        {"A3", "4"},
                        {"A4", "5"},
                        {"A5", "txt"},
                        {"C1", "=A2*2"},
                        {"B1", "=AVERAGE(A1:A9)"},
                        {"B2", "=COUNT(A1:A9)"},
                        {"B3", "=COUNTA(A1:A9)"},
                        {"B4", "=COUNTBLANK(A1:A9)"},
                        {"B5", "=MIN(A1:A9)"},
                        {"B6", "=ISBLANK(A1)"},
                        {"B7", "=A1+1"},
                        {"B8", "=COUNTBLANK(C1:C3)"},
                        {"B9", "=AVERAGE(C1:C3)"},
                        {"B10", "=MAX(A6:A9,C1:C3)"}}}},
          {},
          {}};
}

WorkbookSketch localNamesBook() {
  WorkbookSketch book{
      {},
      {{"One!LOCAL_B3", "=One!$B$3"}, {"Two!LOCAL_B3", "=Two!$B$3"}, {"LOCAL_B3", "=Three!$B$3"}},
      {}};
  const std::pair<const char*, const char*> sheets[] = {
      {"One", "10"}, {"Two", "20"}, {"Three", "1000"}};
  for (const auto& [name, value] : sheets)
    book.sheets.push_back({name,
                           {{"B3", value},
                            {"A1", "=LOCAL_B3"},
                            {"A2", "=One!LOCAL_B3"},
                            {"A3", "=\"+\"&Two!LOCAL_B3"},
                            {"A4", "=Three!LOCAL_B3*2"}}});
  return book;
}

WorkbookSketch runningBalanceBook(int rows) {
  SketchSheet ledger{"Ledger", {{"A1", "1"}, {"B1", "=A1"}}};
  for (int row = 2; row <= rows; ++row) {
    const std::string r = std::to_string(row);
    ledger.cells.push_back({"A" + r, "1"});
    ledger.cells.push_back({"B" + r, "=B" + std::to_string(row - 1) + "+A" + r});
  }
  return {{ledger}, {}, {}};
}

std::map<std::string, std::string> peerValues(const std::string& book) {
  std::ifstream in(sourceDir() + "/tests/brennix/problem/reference/workbook-ranges-reference.txt");
  EXPECT_TRUE(in) << "the reference values are missing";
  std::map<std::string, std::string> values;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, place, value;
    fields >> name >> place;
    std::getline(fields >> std::ws, value);
    if (name == book) values[place] = value;
  }
  EXPECT_FALSE(values.empty()) << book;
  return values;
}

}  // namespace kelvo::test
