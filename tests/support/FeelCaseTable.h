#pragma once
// A table of FEEL cases: lines "expression<TAB>expected", further columns
// (a note on where the case comes from) ignored, lines that start with '#'
// and blank lines skipped; UTF-8. Each expression is run on its own
// (FeelEvaluation) and its line compared with the expected text: a number
// within a relative 1e-12, anything else exactly.

#include <iosfwd>
#include <string>

namespace kelvo::test {

struct FeelCaseCounts {
  int passed = 0;
  int failed = 0;
};

// Whether a case's line matches its expected text.
bool feelCaseMatches(const std::wstring& expected, const std::wstring& got);

// Runs every case of the table and writes each mismatch (its line number,
// expression, expected and got) to out, then "N passed, N failed". A line
// without a tab is a failed case.
FeelCaseCounts runFeelCases(std::istream& table, std::ostream& out);

}  // namespace kelvo::test
