/*
 * Builds small workbooks in memory as lists of cell addresses and texts, and loads the reference
 * results their formulas are compared with. Each builder returns a WorkbookSketch by value, filled
 * in the order sheets, defined names, tables, and writes nothing to disk. The constants are small
 * enough to work out the results by hand when a comparison fails. The text keys paired with the
 * calculation books are also what the loader matches against the first field of each reference
 * line, so a key changed here must change there too.
 */
#include "support/WorkbookPeerBooks.h"

#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kelvo::test {

// Without markers the units 100, 40 and 0 give D5 = 4500 + 3200 + 0 = 7700 and F5 = 200 + 200 + 0
// = 400. That is already the best mix under the marked limits, since chairs earn 22.5 per unit of
// wood, tables 16 and desks about 15.7. With markers the units start at 0 instead.
WorkbookSketch productMixBook(bool markers) {
  SketchSheet mix{"Mix",
                  {{"A1", "product"},
                   {"B1", "units"},
                   {"C1", "profit"},
                   {"D1", "total"},
                   {"E1", "wood"},
                   {"F1", "used"}}};
  // Each row holds name, units, profit and wood; the wood goes to column E, after the total
  // formula in D.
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

// A3 is 6, so the ranges mix constants with a formula's result: B1 is 13, B2 is 13/3 and B3 is the
// square root of 7/3, about 1.53.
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

// Blank cells are simply absent from the list. Over A1:A9 that leaves three numbers, one text and
// five blanks: COUNT is 3, COUNTA 4, COUNTBLANK 5 and AVERAGE 12/3 = 4, not 12/9. In C1:C3 only C1
// is filled, with 6, so both its average and the maximum in B10 are 6.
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

// The unqualified name in A1 gives 10 on One, 20 on Two and 1000 on Three, which has no name of
// its own and falls back to the workbook's. The qualified reads agree on all sheets: A2 is 10, A3
// the text "+20" and A4 2000, again through the workbook's name.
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
  // Row 1 is written above because its balance has no predecessor; a count below 2 therefore still
  // gives that one row.
  for (int row = 2; row <= rows; ++row) {
    const std::string r = std::to_string(row);
    ledger.cells.push_back({"A" + r, "1"});
    ledger.cells.push_back({"B" + r, "=B" + std::to_string(row - 1) + "+A" + r});
  }
  return {{ledger}, {}, {}};
}

namespace {

// The results follow from sums of 1 to n: C1 is 5000 * 5001 / 2 = 12502500, C2 leaves out 1 to 10
// and gives 4501500 - 55 = 4501445, and C4 is 2500 * 2501 = 6252500.
WorkbookSketch largeRangesBook() {
  SketchSheet big{"Big",
                  {{"C1", "=SUM(A1:A5000)"},
                   {"C2", "=SUMIFS(A1:A3000,A1:A3000,\">10\")"},
                   {"C3", "=COUNTA(B1:B3000)"},
                   {"C4", "=SUM(B1:B2500)"}}};
  for (int row = 1; row <= 5000; ++row) {
    const std::string r = std::to_string(row);
    big.cells.push_back({"A" + r, r});
    // Column B stops at row 2500, so the last 500 cells of the range in C3 are blank and its
    // COUNTA is 2500.
    if (row <= 2500) big.cells.push_back({"B" + r, "=A" + r + "*2"});
  }
  return {{big}, {}, {}};
}

// The order of the sheets matters: S:T takes in M because M stands between them. With 1, 2 and 4 a
// skipped sheet shows in the total: the sum is 7, the product 8 and the sum of squares 21, while
// without M the sum would be 5.
WorkbookSketch sheetSpansBook() {
  return {{SketchSheet{"S", {{"A1", "1"}}}, SketchSheet{"M", {{"A1", "2"}}},
           SketchSheet{"T", {{"A1", "4"}}},
           SketchSheet{"R",
                       {{"A1", "=SUM(S:T!A1)"},
                        {"A2", "=AVERAGE(S:T!A1)"},
                        {"A3", "=COUNT(S:T!A1)"},
                        {"A4", "=MAX(S:T!A1)"},
                        {"A5", "=MIN(S:T!A1)"},
                        {"A6", "=PRODUCT(S:T!A1)"},
                        {"A7", "=SUM(M:T!A1,S!A1)"},
                        {"A8", "=SUMSQ(S:T!A1)"}}}},
          {},
          {}};
}

// Column B comes before C, so the flag decides which spelling of each pair sits in the earlier
// cell. STDEV and MODE agree with their dotted forms here, but the percentiles differ: the
// inclusive one is 4, while the exclusive one lies at rank 0.3 * 6 = 1.8, giving 2 + 0.8 * (4 - 2)
// = 3.6. Mixing up the two functions would therefore show.
WorkbookSketch dottedBook(bool undottedFirst) {
  SketchSheet dot{"Dot", {{"A1", "2"}, {"A2", "4"}, {"A3", "4"}, {"A4", "5"}, {"A5", "9"}}};
  const std::pair<std::string, std::string> pairs[] = {
      {"=STDEV(A1:A5)", "=_xlfn.STDEV.S(A1:A5)"},
      {"=PERCENTILE(A1:A5,0.3)", "=_xlfn.PERCENTILE.EXC(A1:A5,0.3)"},
      {"=MODE(A1:A5)", "=_xlfn.MODE.SNGL(A1:A5)"}};
  for (int k = 0; k < 3; ++k) {
    const std::string r = std::to_string(k + 1);
    const auto& [undotted, dotted] = pairs[k];
    dot.cells.push_back({"B" + r, undottedFirst ? undotted : dotted});
    dot.cells.push_back({"C" + r, undottedFirst ? dotted : undotted});
  }
  return {{dot}, {}, {}};
}

}  // namespace

std::vector<std::pair<std::string, WorkbookSketch>> calculationClassBooks() {
  // Some cells depend on more than their own formula shows. In whole-columns, D4 sums row 2, which
  // includes the lookup result in D2: 2 + 20 + 30 = 52. In subtotals, the trailing {5} hides row
  // 5; B1 skips the nested subtotal in A4 and gives 1 + 2 + 3 + 10 = 16, while function 109 in B2
  // also skips the hidden 10 and gives 6. In this-row, the three totals 10, 21 and 6 are written
  // in three reference styles and add up to 37. In unknown-function, B2 and B3 do not depend on
  // the SUMA cell, but B4 does.
  return {{"large-ranges", largeRangesBook()},
          {"whole-columns",
           {{SketchSheet{"Cols",
                         {{"A1", "1"},
                          {"B1", "10"},
                          {"C1", "a"},
                          {"A2", "2"},
                          {"B2", "20"},
                          {"C2", "b"},
                          {"A3", "3"},
                          {"B3", "30"},
                          {"C3", "c"},
                          {"D1", "=SUM(B:B)"},
                          {"D2", "=VLOOKUP(3,A:C,2,FALSE)"},
                          {"D3", "=COUNTA(C:C)"},
                          {"D4", "=SUM(2:2)"}}}},
            {},
            {}}},
          {"sheet-spans", sheetSpansBook()},
          {"dynamic",
           {{SketchSheet{"Dyn",
                         {{"A1", "5"},
                          {"A2", "6"},
                          {"A3", "7"},
                          {"B1", "=SUM(OFFSET(A1,0,0,2,1))"},
                          {"B2", "=INDIRECT(\"A2\")"},
                          {"B3", "=INDIRECT(\"A\"&3)*2"},
                          {"B4", "=SUM(OFFSET(A1,1,0,2,1))"}}}},
            {},
            {}}},
          {"places",
           {{SketchSheet{"Pl",
                         {{"A1", "3"},
                          {"B1", "a"},
                          {"A2", "1"},
                          {"B2", "b"},
                          {"A3", "2"},
                          {"B3", "c"},
                          {"C1", "=INDEX(_xlfn.SORTBY(B1:B3,A1:A3),1)"},
                          {"C2", "=INDEX(_xlfn.SORTBY(B1:B3,A1:A3,-1),1)"},
                          {"C3", "=INDEX(_xlfn.SORTBY(A1:B3,A1:A3),3,2)"},
                          {"D1", "=SUM(ROW(A1:A3))"},
                          {"D2", "=SUM(COLUMN(A1:C1))"},
                          {"D3", "=SUMPRODUCT(ROW(A2:A3)*A2:A3)"},
                          {"D4", "=ROW(A2:A3)"},
                          {"D5", "=MAX(COLUMN(E2:G9))+ROWS(A1:A3)"}}}},
            {},
            {}}},
          {"dotted-after", dottedBook(true)},
          {"dotted-before", dottedBook(false)},
          {"subtotals",
           {{SketchSheet{"Sub",
                         {{"A1", "1"},
                          {"A2", "2"},
                          {"A3", "3"},
                          {"A4", "=SUBTOTAL(9,A1:A3)"},
                          {"A5", "10"},
                          {"C1", "=SUBTOTAL(9,A1:A2)"},
                          {"B1", "=SUBTOTAL(9,A1:A5)"},
                          {"B2", "=SUBTOTAL(109,A1:A5)"},
                          {"B3", "=_xlfn.AGGREGATE(9,0,A1:A5)"},
                          {"B4", "=_xlfn.AGGREGATE(9,5,A1:A5)"},
                          {"B5", "=SUBTOTAL(9,C1,A1:A3)"},
                          {"B6", "=SUBTOTAL(1,A1:A5)"}},
                         {5}}},
            {},
            {}}},
          {"this-row",
           {{SketchSheet{"Ord",
                         {{"A1", "Qty"},
                          {"B1", "Price"},
                          {"C1", "Total"},
                          {"A2", "2"},
                          {"B2", "5"},
                          {"A3", "3"},
                          {"B3", "7"},
                          {"A4", "4"},
                          {"B4", "1.5"},
                          {"C2", "=[@Qty]*[@Price]"},
                          {"C3", "=Orders[[#This Row],[Qty]]*Orders[[#This Row],[Price]]"},
                          {"C4", "=Orders[@Qty]*Orders[@Price]"},
                          {"E1", "=SUM(Orders[Total])"}}}},
            {},
            {{"Ord", "A1:C4", "Orders", {"Qty", "Price", "Total"}}}}},
          {"let-lambda",
           {{SketchSheet{"Fn",
                         {{"A1", "3"},
                          {"A2", "4"},
                          {"B1", "=_xlfn.LET(_xlpm.s,A1,_xlpm.s*2)"},
                          {"B2", "=Hyp(A1,A2)"},
                          {"B3", "=_xlfn.LET(_xlpm.s,A1,_xlpm.t,A2*_xlpm.s,_xlpm.t-_xlpm.s)"},
                          {"B4", "=_xlfngnumeric.IFNA(1/0,A2)"},
                          {"B5", "=_xlfn.LET(_xlpm.f,_xlfn.LAMBDA(_xlpm.x,_xlpm.x*2),_xlpm.f(A1))"},
                          {"C1", "1"},
                          {"B6", "=SUM(_xlfn.MAP(A1:A2,_xlfn.LAMBDA(_xlpm.x,_xlpm.x*100)))"},
                          {"B7", "=SUM(_xlfn.MAP(A1:A2,C1))"}}}},
            {{"Hyp", "=_xlfn.LAMBDA(_xlpm.x,_xlpm.y,SQRT(_xlpm.x^2+_xlpm.y^2))"}},
            {}}},
          {"unknown-function",
           {{SketchSheet{"Unk",
                         {{"A1", "1"},
                          {"A2", "2"},
                          {"A3", "3"},
                          {"B1", "=SUMA(A1:A3)"},
                          {"B2", "=SUM(A1:A3)"},
                          {"B3", "=B2*2"},
                          {"B4", "=B1+1"}}}},
            {},
            {}}}};
}

std::map<std::string, std::string> peerValues(const std::string& book) {
  std::ifstream in(sourceDir() + "/tests/brennix/problem/reference/workbook-ranges-reference.txt");
  // A missing file does not stop the function: the loop reads nothing, the check at the end fails
  // too, and the caller gets an empty map.
  EXPECT_TRUE(in) << "the reference values are missing";
  std::map<std::string, std::string> values;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, place, value;
    fields >> name >> place;
    // The value is the whole rest of the line, so a printed text with spaces stays in one piece.
    // It is kept as text; turning it into a number is left to the caller.
    std::getline(fields >> std::ws, value);
    if (name == book) values[place] = value;
  }
  EXPECT_FALSE(values.empty()) << book;
  return values;
}

}  // namespace kelvo::test
