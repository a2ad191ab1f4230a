#include "dagkelvo/results/LocaleCase.h"

#include <cstddef>
#include <locale>

namespace DAG::Kelvo {

std::wstring upperThroughLocale(const std::wstring& text) {
  const std::locale locale;
  std::wstring upper = text;
  for (wchar_t& c : upper) c = std::toupper(c, locale);
  return upper;
}

bool sameIgnoringCase(const std::wstring& left, const std::wstring& right) {
  if (left.size() != right.size()) return false;
  const std::locale locale;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (std::toupper(left[i], locale) != std::toupper(right[i], locale)) return false;
  }
  return true;
}

}  // namespace DAG::Kelvo
