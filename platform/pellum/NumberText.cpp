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

std::optional<double> parseNumber(std::string_view text) { return parseWhole<double>(text); }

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
