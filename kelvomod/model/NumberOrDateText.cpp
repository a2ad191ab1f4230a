/*
 * Reads a word as a decimal number first and as a date only when that fails.
 */
#include "kelvomod/model/NumberOrDateText.h"

#include "platform/ole/DateText.h"

#include <cmath>
#include <cwchar>

namespace kelvo {

bool parseWholeDecimal(const std::wstring& text, double& number) {
  wchar_t* end = nullptr;
  const double x = std::wcstod(text.c_str(), &end);
  // The number must reach to the end of the text, so "12x" fails; wcstod also reads infinity and
  // NaN, which isfinite refuses. On failure number keeps its value.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(x)) return false;
  number = x;
  return true;
}

bool parseNumberOrDate(const std::wstring& text, double& number) {
  constexpr double kLastDateSerial = 2958465;
  if (parseWholeDecimal(text, number)) return true;
  double serial = 0;
  if (platform::ole::parseDateText(text, platform::ole::userDefaultLocale(), serial) !=
      platform::ole::ConversionStatus::Ok)
    serial = 0;
  number = serial;
  return serial > 0 && serial <= kLastDateSerial;
}

}  // namespace kelvo
