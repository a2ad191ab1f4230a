/*
 * Evaluates an arithmetic expression over the columns of a frame, giving one value per row. The
 * reader descends from sums through products, signs and powers to single operands, one method per
 * precedence level with the loosest binding first. No syntax tree is built: each level returns a
 * whole list of computed values, and combine folds the right operand into the left. The methods
 * share one position in the text, which only moves forward, while the nesting depth travels down
 * as an argument.
 */
#include "platform/pellum/UtilExpression.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/NumberText.h"
#include "platform/pellum/Utf8.h"

#include <cmath>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

using Values = std::vector<double>;

// Bounds the recursion, so that a long run of "(", signs or "^" ends in an exception before it can
// exhaust the call stack.
constexpr int kMaxDepth = 200;

// A recursive-descent reader that evaluates each part over all rows at once.
class ExpressionReader {
 public:
  // Only references are kept, so the frame and the text must outlive the reader.
  ExpressionReader(const DataFrame& frame, const WString& text) : frame_(frame), text_(text) {}

  Values read() {
    Values result = sum(0);
    skipSpace();
    // The grammar stops at the first character it cannot use, so leftovers such as the ")" in "1)"
    // are caught here.
    if (at_ != text_.size()) fail("unexpected text");
    return result;
  }

 private:
  // Looping instead of recursing on the right makes the operators left-associative: "8-3-2" is
  // (8-3)-2 = 3.
  Values sum(int depth) {
    Values left = product(depth);
    while (true) {
      const wchar_t op = peek();
      if (op != L'+' && op != L'-') return left;
      ++at_;
      const Values right = product(depth);
      combine(left, right, [op](double a, double b) { return op == L'+' ? a + b : a - b; });
    }
  }

  Values product(int depth) {
    Values left = signed_(depth);
    while (true) {
      const wchar_t op = peek();
      if (op != L'*' && op != L'/') return left;
      ++at_;
      const Values right = signed_(depth);
      combine(left, right, [op](double a, double b) { return op == L'*' ? a * b : a / b; });
    }
  }

  // A sign applies to the whole power after it, so "-2^2" is -(2^2) = -4. Every sign in a run such
  // as "--1" uses up one level of depth.
  Values signed_(int depth) {
    const wchar_t op = peek();
    if (op != L'-' && op != L'+') return power(depth);
    ++at_;
    Values value = signed_(deeper(depth));
    if (op == L'-') {
      for (double& v : value) v = -v;
    }
    return value;
  }

  Values power(int depth) {
    Values base = primary(depth);
    if (peek() != L'^') return base;
    ++at_;
    // Reading the exponent through signed_ admits "2^-1" and, as signed_ leads back to power,
    // groups "2^3^2" as 2^(3^2) = 512.
    const Values exponent = signed_(deeper(depth));
    combine(base, exponent, [](double a, double b) { return std::pow(a, b); });
    return base;
  }

  Values primary(int depth) {
    const wchar_t c = peek();
    if (c == L'(') {
      ++at_;
      Values inner = sum(deeper(depth));
      if (peek() != L')') fail("missing \")\"");
      ++at_;
      return inner;
    }
    if (c == L'[') return column(bracketedName());
    // A constant is repeated for every row, so that combine can treat it like a column.
    if (std::iswdigit(c) || c == L'.') return Values(frame_.getNumRows(), number());
    if (std::iswalpha(c) || c == L'_') return column(plainName());
    fail(at_ == text_.size() ? "the text ends early" : "unexpected character");
  }

  // Digits with an optional fraction and exponent.
  double number() {
    const std::size_t start = at_;
    skipDigits();
    if (at_ < text_.size() && text_[at_] == L'.') {
      ++at_;
      skipDigits();
    }
    // An "e" directly after the digits is taken as an exponent mark, not as the start of a column
    // name.
    if (at_ < text_.size() && (text_[at_] == L'e' || text_[at_] == L'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == L'+' || text_[at_] == L'-')) ++at_;
      skipDigits();
    }
    const std::optional<double> value =
        parseNumber(std::wstring_view(text_).substr(start, at_ - start));
    if (!value) fail("malformed number");
    return *value;
  }

  void skipDigits() {
    while (at_ < text_.size() && std::iswdigit(text_[at_])) ++at_;
  }

  WString plainName() {
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           (std::iswalnum(text_[at_]) || text_[at_] == L'_' || text_[at_] == L'.'))
      ++at_;
    return text_.substr(start, at_ - start);
  }

  WString bracketedName() {
    // Entered with the position on "[". The name runs to the first "]" with its spaces kept: "[a
    // b]" at position 0 has its close at 4, gives "a b" and leaves the position at 5.
    const std::size_t close = text_.find(L']', at_);
    if (close == WString::npos) fail("missing \"]\"");
    WString name = text_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    return name;
  }

  Values column(const WString& name) {
    if (!frame_.isColumn(name)) fail("unknown column \"" + toUtf8(name) + "\"");
    const DataFrameColumn& found = frame_(Util::All(), name);
    if (!found.isNumeric()) fail("column \"" + toUtf8(name) + "\" does not hold numbers");
    return found.toDoubleVector().items();
  }

  template <typename Op>
  static void combine(Values& left, const Values& right, Op op) {
    // Indexes right by the length of left, which holds because every operand has one value per
    // row.
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = op(left[i], right[i]);
  }

  int deeper(int depth) {
    if (depth + 1 > kMaxDepth) fail("nested too deeply");
    return depth + 1;
  }

  // Skips spaces first, so the position stands on the returned character and a plain ++at_
  // consumes it. At the end it returns a null character, which matches no operator and so ends the
  // loops above.
  wchar_t peek() {
    skipSpace();
    return at_ < text_.size() ? text_[at_] : L'\0';
  }

  void skipSpace() {
    while (at_ < text_.size() && std::iswspace(text_[at_])) ++at_;
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw Exception("Expression \"" + toUtf8(text_) + "\" at character " + std::to_string(at_ + 1) +
                        ": " + what + ".",
                    InvalidData);
  }

  const DataFrame& frame_;
  const WString& text_;
  std::size_t at_ = 0;
};

}  // namespace

DataFrame calculateExpression(const DataFrame& frame, const WString& expression) {
  ExpressionReader reader(frame, expression);
  return DataFrame(DataFrameColumn(expression, Vector(reader.read())));
}

}  // namespace Vexaro::Util
