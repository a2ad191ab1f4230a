#include "kelvomod/runtime/NumberText.h"

#include "kelvomod/functions/date/IsoTemporalText.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

namespace kelvo {
namespace {

// The double with bits 0x418FFFFFFFFFFF30, just below 2^26: above it the
// fixed form with 13 decimals would show more digits than the number holds.
constexpr double kLargestFixed = 67108863.99999845;
constexpr double kIntegerLimit = 2147483647.0;

// Formats one double into out; false when the text would not fit the limit.
bool formatDouble(const wchar_t* format, double x, std::wstring& out) {
  wchar_t buffer[kNumberTextLength];
  const int written = std::swprintf(buffer, kNumberTextLength, format, x);
  if (written < 0) return false;
  out.assign(buffer, static_cast<std::size_t>(written));
  return true;
}

// Cuts the zeros at the end of the decimals, keeping the first decimal.
void cutTrailingZeros(std::wstring& text) {
  const std::size_t point = text.find(L'.');
  if (point == std::wstring::npos) return;
  while (text.size() > point + 2 && text.back() == L'0') text.pop_back();
}

void writeFixed(const wchar_t* format, double x, std::wstring& out) {
  if (formatDouble(format, x, out))
    cutTrailingZeros(out);
  else
    formatDouble(L"%g", x, out);
}

}  // namespace

void numberToText(double x, std::wstring& out, bool fixedAllowed, std::int32_t precision) {
  if (std::isnan(x)) {
    out = L"nan";
  } else if (std::isinf(x)) {
    out = x > 0 ? L"inf" : L"-inf";
  } else if (x == std::trunc(x) && std::fabs(x) < kIntegerLimit) {
    out = std::to_wstring(static_cast<std::int32_t>(x));
  } else if (precision >= 0 && precision <= 15) {
    const std::wstring format = L"%." + std::to_wstring(precision) + L"f";
    writeFixed(format.c_str(), x, out);
  } else if (std::fabs(x) > kLargestFixed || !fixedAllowed) {
    formatDouble(L"%g", x, out);
  } else {
    writeFixed(L"%.13f", x, out);
  }
}

bool formatByPrefix(ValueKind kind, double number, std::wstring& out) {
  switch (kind) {
    case kind::feelDate:
      return formatIsoDate(number, out);
    case kind::feelTime:
      return formatIsoTime(number, out);
    case kind::feelDateTime:
      return formatIsoDateTime(number, out);
    case kind::feelYearsMonths:
      return formatIsoDuration(true, number, out);
    case kind::feelDaysTime:
      return formatIsoDuration(false, number, out);
    default:
      return false;
  }
}

}  // namespace kelvo
