#include "platform/pellum/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace Vexaro {
namespace {

template <typename T>
std::optional<T> parseWhole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// The number of the commonest texts, an optional minus sign, then digits
// with at most one point, when their digits make an integer of at most 2^53:
// that integer and the power of ten it is divided by are exact doubles, so
// the division, rounded as IEEE rounds, gives the double nearest the text,
// as from_chars does. nullopt for any other text.
std::optional<double> shortDecimal(std::string_view text) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                            1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int count = 0;
  int decimals = 0;
  bool point = false;
  for (; p < end; ++p) {
    if (*p >= '0' && *p <= '9') {
      if (++count > 16) return std::nullopt;
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
      decimals += point;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0 || digits > (std::uint64_t{1} << 53)) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
  return negative ? -value : value;
}

// The text as ASCII bytes; nullopt when it holds any other character, which
// no number text does.
std::optional<std::string> asciiOf(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (wchar_t c : text) {
    if (c <= 0 || c >= 0x80) return std::nullopt;
    bytes += char(c);
  }
  return bytes;
}

}  // namespace

std::optional<std::int32_t> parseInteger(std::string_view text) {
  return parseWhole<std::int32_t>(text);
}

std::optional<std::int32_t> parseInteger(std::wstring_view text) {
  auto bytes = asciiOf(text);
  return bytes ? parseInteger(*bytes) : std::nullopt;
}

std::optional<double> parseNumber(std::string_view text) {
  if (const auto value = shortDecimal(text)) return value;
  return parseWhole<double>(text);
}

std::optional<double> parseNumber(std::wstring_view text) {
  auto bytes = asciiOf(text);
  return bytes ? parseNumber(*bytes) : std::nullopt;
}

std::optional<double> parseCNumber(std::string_view text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string terminated(text);
  if (cLocale == locale_t{} || terminated.empty() || terminated.find('\0') != std::string::npos)
    return std::nullopt;
  char* end = nullptr;
  const double value = strtod_l(terminated.c_str(), &end, cLocale);
  if (end != terminated.c_str() + terminated.size()) return std::nullopt;
  return value;
}

}  // namespace Vexaro
