/*
 * Converts request text into the values the server works with, and wide text back into UTF-8.
 * Numbers are read in two ways: toInt takes what it can and always gives a number, while readInt32
 * and readNumber give no value unless the whole trimmed field is a number in range. Decoding has
 * two forms as well: decodeRequestText returns the fault, widen throws it as a RequestRefused.
 */
#include "bridge/server/TextConversion.h"

#include "platform/pellum/Utf8.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Ambrell {
namespace {

constexpr std::string_view kRequestWhiteSpace = " \t\n\v\f\r";

template <typename Char>
std::vector<std::basic_string<Char>> splitFields(std::basic_string_view<Char> text,
                                                 Char separator) {
  std::vector<std::basic_string<Char>> fields;
  std::size_t start = 0;
  // A separator at the very end starts no further field, but empty fields between separators are
  // kept: "a,,b," gives "a", "" and "b". An empty text gives no fields.
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::basic_string_view<Char>::npos) end = text.size();
    fields.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace

std::string_view trimLeft(std::string_view text) {
  const auto first = text.find_first_not_of(kRequestWhiteSpace);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view trimRight(std::string_view text) {
  const auto last = text.find_last_not_of(kRequestWhiteSpace);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string trim(std::string_view text) { return std::string(trimRight(trimLeft(text))); }

// The returned value is the fault, so no value means success.
std::optional<std::wstring> decodeRequestText(std::string_view bytes, std::wstring& text) {
  if (!Vexaro::decodeUtf8(bytes, text)) return L"is not UTF-8";
  // The shim gets texts as pointers without a length, so a NUL inside would cut them short.
  if (text.find(L'\0') != std::wstring::npos)
    return L"holds a NUL character, which a text cannot carry";
  return std::nullopt;
}

std::wstring widen(std::string_view bytes, std::wstring_view what) {
  std::wstring text;
  // The fault is worded to follow what: "Name" gives "Name is not UTF-8."
  if (const auto fault = decodeRequestText(bytes, text))
    throw RequestRefused{std::wstring(what) + L" " + *fault + L"."};
  return text;
}

std::string toUtf8(std::wstring_view text) { return Vexaro::toUtf8(text); }

void appendUtf8(std::string& bytes, std::wstring_view text) { Vexaro::appendUtf8(bytes, text); }

// Reading stops at the first character that is not a digit: "12ab" gives 12 and "ab" gives 0.
int toInt(std::string_view text) {
  text = trimLeft(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Capping at each digit keeps the next multiplication from overflowing. The cap is one above
    // INT_MAX so that -2147483648 can still be reached; 2147483648 becomes INT_MAX.
    if (magnitude > 1LL + INT_MAX) magnitude = 1LL + INT_MAX;
  }
  const long long value = negative ? -magnitude : magnitude;
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::optional<std::int32_t> readInt32(std::string_view field) {
  std::string_view digits = trimRight(trimLeft(field));
  // from_chars accepts no plus sign, so one is removed. In "+-5" it stays, which makes the field
  // fail.
  if (!digits.empty() && digits.front() == '+' && digits.size() > 1 && digits[1] != '-')
    digits.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Leftover characters, as in "12x", and values out of range are refused, not cut or capped.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

std::optional<double> readNumber(std::string_view field) {
  const std::string text(trimRight(trimLeft(field)));
  if (text.empty()) return std::nullopt;
  const std::size_t digits = text[0] == '+' || text[0] == '-' ? 1 : 0;
  // strtod would accept hexadecimal, so a 0x or 0X after the optional sign is refused first.
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] | 0x20) == 'x')
    return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan" and turns too large numbers into infinity; isfinite refuses
  // them all. A zero with ERANGE is a number too small to hold, such as 1e-400, while a plain 0
  // passes.
  if (end != text.c_str() + text.size() || !std::isfinite(value) || (value == 0 && errno == ERANGE))
    return std::nullopt;
  return value;
}

std::vector<std::string> splitNarrow(std::string_view text, char separator) {
  return splitFields<char>(text, separator);
}

std::vector<std::wstring> splitWide(std::wstring_view text, wchar_t separator) {
  return splitFields<wchar_t>(text, separator);
}

}  // namespace Ambrell
