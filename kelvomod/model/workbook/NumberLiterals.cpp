#include "kelvomod/model/workbook/NumberLiterals.h"

#include "kelvomod/model/workbook/FormulaQuotes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace kelvo {
namespace {

constexpr std::size_t kMostLiteralDigits = 21;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A character that continues a name or a reference (A1, Sheet1, x.2), so
// that digits after it are no number of their own.
bool continuesName(wchar_t c) {
  return std::iswalpha(c) || isDigit(c) || c == L'_' || c == L'.' || c == L'$' || c == L'\\';
}

// The end of the number literal at formula[start] (a digit, or a point
// before a digit), and how many mantissa digits it has.
std::size_t literalEnd(std::wstring_view formula, std::size_t start, std::size_t& digits) {
  std::size_t i = start;
  digits = 0;
  auto skipDigits = [&] {
    while (i < formula.size() && isDigit(formula[i])) {
      ++i;
      ++digits;
    }
  };
  skipDigits();
  if (i < formula.size() && formula[i] == L'.') {
    ++i;
    skipDigits();
  }
  if (i < formula.size() && (formula[i] == L'e' || formula[i] == L'E')) {
    std::size_t exponent = i + 1;
    if (exponent < formula.size() && (formula[exponent] == L'+' || formula[exponent] == L'-'))
      ++exponent;
    if (exponent < formula.size() && isDigit(formula[exponent])) {
      i = exponent;
      while (i < formula.size() && isDigit(formula[i])) ++i;
    }
  }
  return i;
}

// The shortest text that reads back as the literal's double, or the
// literal itself when it lies beyond a double's range.
std::wstring shortened(std::wstring_view literal) {
  const std::string narrow(literal.begin(), literal.end());
  double value = 0;
  const auto read = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  if (read.ec != std::errc() || !std::isfinite(value)) return std::wstring(literal);
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::wstring(text, written.ptr);
}

}  // namespace

bool mayHoldLongNumbers(std::wstring_view formula) {
  return static_cast<std::size_t>(std::count_if(formula.begin(), formula.end(), isDigit)) >
         kMostLiteralDigits;
}

std::wstring withLongNumbersShortened(std::wstring_view formula) {
  // A formula of no more digits than a literal may have has no literal to shorten.
  if (!mayHoldLongNumbers(formula)) return std::wstring(formula);
  return rewrittenOutsideQuotes(
      formula, [](std::wstring_view text, std::size_t i, std::wstring& out) {
        const bool startsNumber =
            isDigit(text[i]) || (text[i] == L'.' && i + 1 < text.size() && isDigit(text[i + 1]));
        if (!startsNumber || (i > 0 && continuesName(text[i - 1]))) return i;
        std::size_t digits = 0;
        const std::size_t end = literalEnd(text, i, digits);
        const std::wstring_view literal = text.substr(i, end - i);
        out += digits > kMostLiteralDigits ? shortened(literal) : std::wstring(literal);
        return end;
      });
}

}  // namespace kelvo
