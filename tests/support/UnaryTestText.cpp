/*
 * Parses decision-table conditions from text into InputEntry and UnaryTest values. An entry loses
 * its optional not(...) wrapper and is split at its top-level commas, and each part becomes one
 * test. One operand reader turns a literal or name into a value, type, text or Symbol pointer, and
 * two setters copy that into the low or high side of a test. A failure at any level travels up as
 * an empty optional, so no partly read entry is returned. Names are resolved while parsing and the
 * tests keep the pointers, so the symbols must outlive any use of them.
 */
#include "support/UnaryTestText.h"

#include "kelvomod/runtime/IsoTemporalText.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <cmath>
#include <cwctype>
#include <tuple>
#include <limits>
#include <vector>

namespace kelvo::test {
namespace {

// Stays in an operand that has no number of its own: null, a quoted text or a name.
constexpr double kNoLiteralNumber = std::numeric_limits<double>::quiet_NaN();

std::wstring trimmedTestText(const std::wstring& text) {
  const std::size_t start = text.find_first_not_of(L" \t");
  if (start == std::wstring::npos) return {};
  const std::size_t end = text.find_last_not_of(L" \t");
  return text.substr(start, end - start + 1);
}

// The parts of a list separated by commas outside quotes and brackets.
std::vector<std::wstring> splitTestList(const std::wstring& text) {
  std::vector<std::wstring> parts;
  std::wstring part;
  int depth = 0;
  bool quoted = false;
  for (wchar_t ch : text) {
    if (ch == L'"') quoted = !quoted;
    // Both kinds of bracket share one counter because a range may close with the other kind: in
    // "[1..5),7" the depth is back at 0 after ")" and the comma splits.
    if (!quoted && (ch == L'(' || ch == L'[')) ++depth;
    if (!quoted && (ch == L')' || ch == L']')) --depth;
    if (!quoted && depth == 0 && ch == L',') {
      parts.push_back(trimmedTestText(part));
      part.clear();
    } else {
      part += ch;
    }
  }
  // The last part is added even when empty, so an empty list or a trailing comma yields an empty
  // part, which the test parser rejects.
  parts.push_back(trimmedTestText(part));
  return parts;
}

// A literal or a name as a bound of a test.
struct TestOperand {
  double value = kNoLiteralNumber;
  FeelTypeCode type = feeltype::unknown;
  std::wstring text;
  Symbol* reference = nullptr;
};

bool readQuoted(const std::wstring& text, std::wstring& inner) {
  // The size check keeps a lone quote, which is both front and back, from counting as a quoted
  // text.
  if (text.size() < 2 || text.front() != L'"' || text.back() != L'"') return false;
  inner = text.substr(1, text.size() - 2);
  return true;
}

std::optional<TestOperand> readTestOperand(const std::wstring& raw, SymbolTable& symbols) {
  const std::wstring text = trimmedTestText(raw);
  TestOperand operand;
  if (text.empty()) return std::nullopt;
  // null succeeds with the defaults: unknown type, NaN and no reference. An unreadable operand
  // gives nullopt instead.
  if (text == L"null") return operand;
  if (text == L"true" || text == L"false") {
    operand.type = feeltype::boolean;
    operand.value = text == L"true" ? 1 : 0;
    return operand;
  }
  std::wstring inner;
  if (readQuoted(text, inner)) {
    operand.type = feeltype::text;
    operand.text = inner;
    return operand;
  }
  for (const wchar_t* prefix : {L"date and time(", L"date(", L"time(", L"duration("}) {
    const std::wstring start(prefix);
    if (text.rfind(start, 0) != 0 || text.back() != L')') continue;
    if (!readQuoted(trimmedTestText(text.substr(start.size(), text.size() - start.size() - 1)),
                    inner))
      return std::nullopt;
    int code = 0;
    operand.value = parseTemporalText(inner, code, 0);
    operand.type = code;
    if (!std::isfinite(operand.value)) return std::nullopt;
    return operand;
  }
  wchar_t* end = nullptr;
  // The number must use up the whole text; anything left over, as in "5x", sends it on to the name
  // lookup.
  const double number = std::wcstod(text.c_str(), &end);
  if (end && *end == L'\0' && end != text.c_str()) {
    operand.type = feeltype::number;
    operand.value = number;
    return operand;
  }
  operand.reference = symbols.find(text);
  if (!operand.reference) return std::nullopt;
  return operand;
}

void setLowBound(UnaryTest& test, const TestOperand& operand) {
  test.low = operand.value;
  test.literalType = operand.type;
  test.text = operand.text;
  test.lowReference = operand.reference;
}

void setHighBound(UnaryTest& test, const TestOperand& operand) {
  test.high = operand.value;
  test.literalType = operand.type;
  test.highReference = operand.reference;
}

}  // namespace

std::optional<UnaryTest> parseUnaryTest(const std::wstring& raw, SymbolTable& symbols) {
  const std::wstring text = trimmedTestText(raw);
  UnaryTest test;
  if (text == L"-") {
    test.lowOperator = testoperator::any;
    return test;
  }
  const auto comparison = [&](const wchar_t* op, TestOperator code, bool low) {
    const std::wstring prefix(op);
    if (text.rfind(prefix, 0) != 0) return std::optional<UnaryTest>();
    const std::optional<TestOperand> operand = readTestOperand(text.substr(prefix.size()), symbols);
    if (!operand) return std::optional<UnaryTest>();
    UnaryTest made;
    if (low) {
      made.lowOperator = code;
      setLowBound(made, *operand);
    } else {
      made.highOperator = code;
      setHighBound(made, *operand);
    }
    return std::optional<UnaryTest>(made);
  };
  // Two-character operators come first: were ">" tried before ">=", the text ">=5" would leave
  // "=5" as its operand.
  for (const auto& [op, code, low] : {std::tuple{L">=", testoperator::greaterEqual, true},
                                      std::tuple{L"<=", testoperator::lessEqual, false},
                                      std::tuple{L">", testoperator::greater, true},
                                      std::tuple{L"<", testoperator::less, false}}) {
    if (text.rfind(op, 0) == 0) return comparison(op, code, low);
  }
  if (text.size() > 2 && (text.front() == L'[' || text.front() == L'(') &&
      (text.back() == L']' || text.back() == L')')) {
    // For "[1..5]" dots is 2, so low is one character from index 1 and high is 6 - 2 - 3 = 1
    // character from index 4.
    const std::size_t dots = text.find(L"..");
    if (dots == std::wstring::npos) return std::nullopt;
    const std::optional<TestOperand> low = readTestOperand(text.substr(1, dots - 1), symbols);
    const std::optional<TestOperand> high =
        readTestOperand(text.substr(dots + 2, text.size() - dots - 3), symbols);
    if (!low || !high) return std::nullopt;
    // Both setters write literalType, so the order matters: the low bound goes last and its type
    // stands. In [1..x] the name x sets unknown, then 1 sets number.
    setHighBound(test, *high);
    setLowBound(test, *low);
    test.lowOperator = text.front() == L'[' ? testoperator::greaterEqual : testoperator::greater;
    test.highOperator = text.back() == L']' ? testoperator::lessEqual : testoperator::less;
    return test;
  }
  const std::optional<TestOperand> operand = readTestOperand(text, symbols);
  if (!operand) return std::nullopt;
  test.lowOperator = testoperator::equal;
  setLowBound(test, *operand);
  return test;
}

std::optional<InputEntry> parseInputEntry(const std::wstring& raw, SymbolTable& symbols) {
  std::wstring text = trimmedTestText(raw);
  InputEntry entry;
  if (text.rfind(L"not(", 0) == 0 && text.back() == L')') {
    entry.negated = true;
    // Drops "not(" and ")", five characters in all: "not(1,2)" becomes "1,2".
    text = text.substr(4, text.size() - 5);
  }
  for (const std::wstring& part : splitTestList(text)) {
    std::optional<UnaryTest> test = parseUnaryTest(part, symbols);
    if (!test) return std::nullopt;
    entry.tests.push_back(*test);
  }
  return entry;
}

}  // namespace kelvo::test
