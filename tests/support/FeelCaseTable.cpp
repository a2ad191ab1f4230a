/*
 * Runs a text table of FEEL cases, evaluating the first column of each line afresh and comparing
 * the outcome with the second. A mismatch is reported and counted without stopping the run, and
 * the totals close the output.
 */
#include "support/FeelCaseTable.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "support/FeelEvaluation.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>

namespace kelvo::test {
namespace {

// The number a whole text reads as in the C locale, if it is one.
std::optional<double> feelCaseNumber(const std::wstring& text) {
  // strtod skips leading blanks, so they are ruled out beforehand; text with a space or tab is
  // never a number here.
  if (text.empty() || text.find_first_of(L" \t") != std::wstring::npos) return std::nullopt;
  const std::string narrow = toUtf8(text);
  char* end = nullptr;
  const double x = std::strtod(narrow.c_str(), &end);
  // The whole text must be consumed, so "12abc" stays text. NaN is refused because it never equals
  // itself; as text it can still match.
  if (end != narrow.c_str() + narrow.size() || std::isnan(x)) return std::nullopt;
  return x;
}

void reportFeelMismatch(std::ostream& out, int lineNumber, const std::string& expression,
                        const std::string& expected, const std::string& got) {
  out << "line " << lineNumber << ": " << expression << "\n  expected: " << expected
      << "\n  got:      " << got << "\n";
}

}  // namespace

bool feelCaseMatches(const std::wstring& expected, const std::wstring& got) {
  const std::optional<double> want = feelCaseNumber(expected);
  const std::optional<double> have = want ? feelCaseNumber(got) : std::nullopt;
  if (!want || !have) return expected == got;
  // The tolerance scales with the expected number: 200 allows a difference of 2e-10, while 0
  // allows none.
  return *want == *have || std::abs(*have - *want) <= 1e-12 * std::abs(*want);
}

FeelCaseCounts runFeelCases(std::istream& table, std::ostream& out) {
  FeelCaseCounts counts;
  std::string line;
  int lineNumber = 0;
  while (std::getline(table, line)) {
    ++lineNumber;
    // Without this, a CRLF file would leave the carriage return in the last column.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      reportFeelMismatch(out, lineNumber, line, "(a tab and the expected outcome)", "(nothing)");
      ++counts.failed;
      continue;
    }
    const std::size_t next = line.find('\t', tab + 1);
    const std::string expression = line.substr(0, tab);
    // For "a<TAB>b<TAB>note", tab is 1 and next is 3, so the length is 1 and expected is "b".
    const std::string expected =
        line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
    const std::wstring got = FeelEvaluation(fromUtf8(expression)).line();
    if (feelCaseMatches(fromUtf8(expected), got)) {
      ++counts.passed;
    } else {
      reportFeelMismatch(out, lineNumber, expression, expected, toUtf8(got));
      ++counts.failed;
    }
  }
  out << counts.passed << " passed, " << counts.failed << " failed\n";
  return counts;
}

}  // namespace kelvo::test
