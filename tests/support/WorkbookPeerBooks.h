#pragma once
// The workbooks of the formula-range tests (per-product formulas summed,
// ranges of formula cells, blanks and a text inside a range, sheet-qualified
// local names), as tests/brennix/problem/reference/workbook-ranges-reference.py
// writes them for Gnumeric, and the values Gnumeric's `ssconvert --recalc`
// gives their cells (workbook-ranges-reference.txt beside the script).

#include "support/WorkbookSketch.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::test {

// Chairs (profit 45, wood 2), tables (80, 5) and desks (110, 7) in Mix!B2:B4,
// each product's profit and wood formulas in D2:D4 and F2:F4 summed in D5
// and F5; with markers the units are variables in [0, 100], F5 <= 400 and
// D5 is maximised.
WorkbookSketch productMixBook(bool markers);
// Calc!A1 3, A2 4, A3 =A1*2; B1:B3 their SUM, AVERAGE and _xlfn.STDEV.S.
WorkbookSketch formulaCellsBook();
// Blanks!A2:A5 3, 4, 5, "txt", the rest of A1:A9 blank, C1 =A2*2; B1:B10
// blank-aware functions over them.
WorkbookSketch blanksBook();
// Sheets One, Two, Three with 10, 20, 1000 in B3; LOCAL_B3 a name of One and
// of Two for their own B3 and of the workbook for Three!B3; A1:A4 of every
// sheet read it unqualified and qualified by each sheet.
WorkbookSketch localNamesBook();

// A running balance down the rows: Ledger!A1:An 1, B1 =A1, Bk =Bk-1+Ak,
// a chain of precedents rows deep (Bn is n).
WorkbookSketch runningBalanceBook(int rows);

// The books of the classes of formulas a calculation reads over its own
// cells, by the script's names: large ranges of constants and formulas,
// whole columns and rows, spans of sheets, OFFSET and INDIRECT, SORTBY by a
// separate range and ROW and COLUMN of ranges, dotted names after and
// before their undotted siblings, subtotals with a hidden row and nested
// subtotals, this-row table references, LET and a LAMBDA of a defined name,
// an unknown function.
std::vector<std::pair<std::string, WorkbookSketch>> calculationClassBooks();

// Gnumeric's values of the book's cells ("Sheet!A1" to the text it prints).
std::map<std::string, std::string> peerValues(const std::string& book);

}  // namespace kelvo::test
