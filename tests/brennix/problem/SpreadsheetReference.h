#pragma once
// What the tests of books checked against a spreadsheet's values share: the
// folder of the committed books and reference values, and a calculated
// observation shown and compared as a spreadsheet shows a cell.
#include "brennix/problem/CJSONCalculator.h"
#include "platform/pellum/Utf8.h"
#include "support/TestSourceDir.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Corvane::DAG::spreadsheet_reference {

// The folder of the reference scripts, their books and values.
inline std::string folder() { return kelvo::test::sourceDir() + "/tests/brennix/problem/reference/"; }

inline std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The observation as a spreadsheet shows it: a number (shortest round
// trip), "(blank)", TRUE or FALSE, an error value's text or a text.
inline std::string shown(const CDAGObservation& o) {
  switch (o.get_Kind()) {
    case CDAGObservation::Kind::number: {
      char digits[32];
      return std::string(digits, std::to_chars(digits, digits + sizeof digits, o.get_Value()).ptr);
    }
    case CDAGObservation::Kind::empty:
      return "(blank)";
    default:
      return Vexaro::toUtf8(o.get_Text());
  }
}

// Whether the engine's shown value is the expected one: numbers within
// 1e-14 relative (1e-14 absolute below 1), anything else the same text.
inline bool sameValue(const std::string& expected, const std::string& engine) {
  double a = 0;
  double b = 0;
  const bool numbers =
      std::from_chars(expected.data(), expected.data() + expected.size(), a).ec == std::errc() &&
      std::from_chars(engine.data(), engine.data() + engine.size(), b).ec == std::errc();
  if (numbers) return std::abs(a - b) <= 1e-14 * std::max(std::abs(a), 1.0);
  return expected == engine;
}

}  // namespace Corvane::DAG::spreadsheet_reference
