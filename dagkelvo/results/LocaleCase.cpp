#include "dagkelvo/results/LocaleCase.h"

#include <locale>

namespace DAG::Kelvo {

std::wstring upperThroughLocale(const std::wstring& text) {
  const std::locale locale;
  std::wstring upper = text;
  for (wchar_t& c : upper) c = std::toupper(c, locale);
  return upper;
}

bool sameIgnoringCase(const std::wstring& left, const std::wstring& right) {
  return left.size() == right.size() && upperThroughLocale(left) == upperThroughLocale(right);
}

}  // namespace DAG::Kelvo
