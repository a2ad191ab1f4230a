/*
 * Upper-cases, compares and hashes names with the ctype facet of the global locale, read anew on
 * each call. As characters map one to one, a text keeps its length, which lets the comparison
 * reject unequal lengths at once.
 */
#include "dagkelvo/results/LocaleCase.h"

#include <cstddef>
#include <locale>

namespace DAG::Kelvo {

// The global locale's character classes: toupper(c, locale) is theirs.
namespace {

// The reference is good only while a locale holding the facet lives, so callers keep theirs in a
// local variable.
const std::ctype<wchar_t>& characterClasses(const std::locale& locale) {
  return std::use_facet<std::ctype<wchar_t>>(locale);
}

}  // namespace

std::wstring upperThroughLocale(std::wstring_view text) {
  const std::locale locale;
  std::wstring upper(text);
  characterClasses(locale).toupper(upper.data(), upper.data() + upper.size());
  return upper;
}

bool sameIgnoringCase(std::wstring_view left, std::wstring_view right) {
  if (left.size() != right.size()) return false;
  const std::locale locale;
  const std::ctype<wchar_t>& classes = characterClasses(locale);
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (left[i] != right[i] && classes.toupper(left[i]) != classes.toupper(right[i])) return false;
  }
  return true;
}

std::uint32_t hashIgnoringCase(std::wstring_view text) {
  // 32-bit FNV-1a over the upper-cased characters.
  const std::locale locale;
  const std::ctype<wchar_t>& classes = characterClasses(locale);
  std::uint32_t hash = 2166136261u;
  for (const wchar_t c : text) {
    // Mixes in a whole character at a time, so the result can differ from FNV-1a over bytes.
    hash ^= static_cast<std::uint32_t>(classes.toupper(c));
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace DAG::Kelvo
