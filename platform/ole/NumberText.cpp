#include "platform/ole/NumberText.h"

#include "platform/ole/TextScan.h"

#include <charconv>
#include <string>

namespace platform::ole {
namespace {

// Reads the integer part at pos: digits, grouped by the thousands separator
// into a first group of one to three digits and later groups of exactly three.
// Appends the digits to plain; false on a malformed grouping.
bool readIntegerPart(std::wstring_view text, std::size_t& pos, wchar_t separator,
                     std::string& plain) {
  std::size_t groupLength = 0;
  bool grouped = false;
  while (pos < text.size()) {
    wchar_t c = text[pos];
    if (isDigit(c)) {
      plain.push_back(char(c));
      ++groupLength;
      ++pos;
    } else if (c == separator) {
      if (groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3)) return false;
      grouped = true;
      groupLength = 0;
      ++pos;
    } else {
      break;
    }
  }
  return !grouped || groupLength == 3;
}

std::size_t readDigits(std::wstring_view text, std::size_t& pos, std::string& plain) {
  std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) plain.push_back(char(text[pos++]));
  return pos - start;
}

// The power of ten of the leading significant digit of a C-form number
// ("digits[.digits][e[+-]digits]"), or -1 when every digit is 0.
long long decimalMagnitude(const std::string& plain) {
  std::size_t exponentAt = plain.find('e');
  std::string mantissa = plain.substr(0, exponentAt);
  long long exponent = 0;
  if (exponentAt != std::string::npos) {
    std::size_t pos = exponentAt + 1;
    bool negative = plain[pos] == '-';
    if (plain[pos] == '-' || plain[pos] == '+') ++pos;
    for (; pos < plain.size() && exponent < 1000000; ++pos)
      exponent = exponent * 10 + (plain[pos] - '0');
    if (negative) exponent = -exponent;
  }
  std::size_t point = mantissa.find('.');
  if (point == std::string::npos) point = mantissa.size();
  std::size_t leading = mantissa.find_first_of("123456789");
  if (leading == std::string::npos) return -1;
  long long position =
      leading < point ? (long long)(point - leading) - 1 : -(long long)(leading - point);
  return position + exponent;
}

}  // namespace

ConversionStatus parseNumberText(std::wstring_view text, const Locale& locale, double& out) {
  text = trimBlanks(text);
  std::string plain;  // the unsigned number in the C form that std::from_chars reads
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) negative = text[pos++] == L'-';
  if (!readIntegerPart(text, pos, locale.thousandsSeparator, plain))
    return ConversionStatus::TypeMismatch;
  std::size_t integerDigits = plain.size();
  std::size_t fractionDigits = 0;
  if (pos < text.size() && text[pos] == locale.decimalSeparator) {
    ++pos;
    plain.push_back('.');
    fractionDigits = readDigits(text, pos, plain);
  }
  if (integerDigits + fractionDigits == 0) return ConversionStatus::TypeMismatch;
  if (pos < text.size() && (text[pos] == L'e' || text[pos] == L'E')) {
    ++pos;
    plain.push_back('e');
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-'))
      plain.push_back(char(text[pos++]));
    if (readDigits(text, pos, plain) == 0) return ConversionStatus::TypeMismatch;
  }
  if (pos != text.size()) return ConversionStatus::TypeMismatch;

  double value = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (end != plain.data() + plain.size()) return ConversionStatus::TypeMismatch;
  if (error == std::errc::result_out_of_range) {
    // Out of range is an overflow when the number is at least 1, else an
    // underflow, which reads as 0.
    if (decimalMagnitude(plain) >= 0) return ConversionStatus::Overflow;
    value = 0;
  } else if (error != std::errc()) {
    return ConversionStatus::TypeMismatch;
  }
  out = negative ? -value : value;
  return ConversionStatus::Ok;
}

}  // namespace platform::ole
