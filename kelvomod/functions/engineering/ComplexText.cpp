/*
 * Converts between complex numbers and their text form and computes modulus and argument. Reading
 * resets the number, refuses unsuitable texts, splits the rest into parts and then checks that
 * they are finite. Writing picks a format for each part by its magnitude and appends the parts
 * step by step, trimming exponent forms as it goes.
 */
#include "kelvomod/functions/engineering/ComplexText.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "kelvomod/functions/engineering/CLocaleText.h"

namespace kelvo {
namespace {

// The working buffer of a complex text holds 255 characters.
constexpr std::size_t kLongestComplexText = 255;

constexpr double kExponentFormBelow = 0.1;

bool isSuffixLetter(wchar_t c) { return c == L'i' || c == L'j'; }

// The suffix letter at p that ends the text.
bool suffixEndsText(const wchar_t* p) { return isSuffixLetter(p[0]) && p[1] == L'\0'; }

bool malformed(ComplexNumber& z) {
  z.suffix = L'\0';
  return false;
}

// The parts of a text that reads as a complex number.
bool parseParts(const wchar_t* text, ComplexNumber& z) {
  // z still has its defaults here, so an empty text reads as 0 with the suffix i.
  if (text[0] == L'\0') return true;
  if (isSuffixLetter(text[0])) {
    if (text[1] != L'\0') return false;
    z.imaginary = 1;
    z.suffix = text[0];
    return true;
  }
  const wchar_t* e1 = nullptr;
  const double first = readNumberInCLocale(text, &e1);
  if (*e1 == L'\0') {
    z.real = first;
    return true;
  }
  if (isSuffixLetter(*e1)) {
    if (e1[1] != L'\0') return false;
    z.imaginary = first;
    z.suffix = *e1;
    return true;
  }
  z.real = first;
  const wchar_t* e2 = nullptr;
  const double second = readNumberInCLocale(e1, &e2);
  if ((*e2 == L'-' || *e2 == L'+') && suffixEndsText(e2 + 1)) {
    z.imaginary = *e2 == L'-' ? -1 : 1;
    z.suffix = e2[1];
    return true;
  }
  if (e2 != e1 && suffixEndsText(e2)) {
    z.imaginary = second;
    z.suffix = *e2;
    return true;
  }
  return false;
}

// Zero would count as exponent form too, but complexToText handles zero parts before it formats
// them.
bool isExponentForm(double p) { return std::fabs(p) < kExponentFormBelow; }

const wchar_t* partFormat(double p) { return isExponentForm(p) ? L"%.14E" : L"%.15G"; }

// Appends one formatting step; a step that wrote in the exponent form loses
// the zeros before the first E of its text.
template <class... Numbers>
void appendStep(std::wstring& out, const std::wstring& format, Numbers... numbers) {
  // Trimming starts where this step began, so text from an earlier step stays as it is.
  const std::size_t start = out.size();
  out += formatInCLocale(format.c_str(), numbers...);
  if (format.find(L"%.14E") != std::wstring::npos) trimExponentZeros(out, start);
}

}  // namespace

bool parseComplexText(const std::wstring& text, ComplexNumber& z) {
  z = ComplexNumber{};
  // parseParts stops at the first null character, so a text with one inside would otherwise be
  // judged by its beginning alone.
  if (text.size() > kLongestComplexText || text.find(L'\0') != std::wstring::npos)
    return malformed(z);
  if (!parseParts(text.c_str(), z) || !std::isfinite(z.real) || !std::isfinite(z.imaginary))
    return malformed(z);
  return true;
}

// The loop ends at the decimal point, so digits before it survive: "5.00E-02" becomes "5.E-02".
void trimExponentZeros(std::wstring& text, std::size_t from) {
  const std::size_t e = text.find(L'E', from);
  if (e == std::wstring::npos) return;
  std::size_t zeros = e;
  while (zeros > from && text[zeros - 1] == L'0') --zeros;
  text.erase(zeros, e - zeros);
}

bool complexToText(double x, double y, std::wstring_view suffix, std::wstring& out) {
  if (suffix != L"i" && suffix != L"j") return false;
  std::wstring text;
  const std::wstring xFormat = partFormat(x);
  const std::wstring yFormat = partFormat(y);
  if (y == 0) {
    if (x == 0) {
      out = L"0";
      return true;
    }
    appendStep(text, xFormat, x);
    out = text;
    return true;
  }
  if (x == 0) {
    if (y == -1)
      text = L"-";
    else if (y != 1)
      appendStep(text, yFormat, y);
  } else if (y == 1 || y == -1) {
    appendStep(text, xFormat + (y == 1 ? L"+" : L"-"), x);
  } else if (isExponentForm(x) && isExponentForm(y)) {
    // Two steps are needed because each trims one exponent: 0.05 and 0.02 give "5.E-02", then
    // "+2.E-02". A negative y brings its own minus sign.
    appendStep(text, xFormat, x);
    appendStep(text, (y > 0 ? L"+" : L"") + yFormat, y);
  } else {
    appendStep(text, xFormat + (y > 0 ? L"+" : L"") + yFormat, x, y);
  }
  text += suffix;
  out = text;
  return true;
}

// Scaling by the larger part avoids squaring large numbers: 3E200 and 4E200 give 4E200 * 1.25 =
// 5E200, though their squares would overflow. The zero test prevents 0 / 0.
bool complexModulus(const ComplexNumber& z, double& modulus) {
  const double a = std::fabs(z.real);
  const double b = std::fabs(z.imaginary);
  const double m = std::max(a, b);
  const double s = std::min(a, b);
  if (m == 0) {
    modulus = 0;
    return true;
  }
  const double q = s / m;
  modulus = m * std::sqrt(q * q + 1);
  return std::isfinite(modulus);
}

// Callers choose what zero means: fnIMARGUMENT answers #DIV/0!, logarithmBy #NUM!, and squareRoot
// ignores it.
void complexArgument(const ComplexNumber& z, double& angle, bool& zero) {
  zero = z.real == 0 && z.imaginary == 0;
  angle = zero ? 0 : std::atan2(z.imaginary, z.real);
}

}  // namespace kelvo
