#include "kelvomod/functions/text/NumberTextWorkers.h"

#include "kelvomod/functions/text/CFormatter.h"
#include "kelvomod/runtime/TextEdit.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <vector>

namespace kelvo {
namespace {

// The amount x rounded as DOLLAR and FIXED round it.
double roundedAmount(double x, double decimals) {
  const double f = std::pow(10.0, std::trunc(decimals));
  const double y = x * f;
  // Beyond about 308 decimals the scaled amount is no longer finite (or not
  // a number, for 0): no double changes when rounded to that many decimals.
  if (!std::isfinite(y)) return x;
  double whole = 0;
  const double fraction = std::modf(y, &whole);
  if (fraction == 0) return x;
  if (std::fabs(fraction) >= 0.5) whole = x < 0 ? -(std::fabs(whole) + 1) : std::fabs(whole) + 1;
  return whole / f;
}

// |r| with places decimals and the integer digits grouped when grouped.
std::wstring amountDigits(double r, std::int32_t places, bool grouped) {
  std::vector<char> text(static_cast<std::size_t>(places) + 400);
  const std::to_chars_result end = std::to_chars(text.data(), text.data() + text.size(),
                                                 std::fabs(r), std::chars_format::fixed, places);
  const std::size_t length = static_cast<std::size_t>(end.ptr - text.data());
  const std::size_t integerCount =
      static_cast<std::size_t>(std::find(text.data(), end.ptr, '.') - text.data());
  std::wstring out;
  out.reserve(length + integerCount / 3);
  for (std::size_t i = 0; i < length; ++i) {
    if (grouped && i > 0 && i < integerCount && (integerCount - i) % 3 == 0) out.push_back(L',');
    out.push_back(static_cast<wchar_t>(text[i]));
  }
  return out;
}

// The text opened by prefix and closed by suffix around digits.
std::wstring enclosed(const wchar_t* prefix, const std::wstring& digits, const wchar_t* suffix) {
  std::wstring text(prefix);
  text.append(digits);
  text.append(suffix);
  return text;
}

// The decimals written: none below 1, and never more than a text can hold.
std::int32_t writtenDecimals(double decimals) {
  if (!(decimals >= 1)) return 0;
  return decimals >= kWorkBufferLength ? static_cast<std::int32_t>(kWorkBufferLength)
                                       : static_cast<std::int32_t>(decimals);
}

}  // namespace

std::wstring dollarText(double x, double decimals) {
  const double r = roundedAmount(x, decimals);
  const std::wstring digits = amountDigits(r, writtenDecimals(decimals), true);
  return r < 0 ? enclosed(L"($", digits, L")") : enclosed(L"$", digits, L"");
}

std::wstring fixedText(double x, double decimals, bool noCommas) {
  const double r = roundedAmount(x, decimals);
  const std::wstring digits = amountDigits(r, writtenDecimals(decimals), !noCommas);
  return r < 0 ? enclosed(L"-", digits, L"") : digits;
}

bool formatNumberText(double x, const std::wstring& format, std::wstring& out) {
  const FormatContext context;
  return formatWithSections(context, x, format, out);
}

}  // namespace kelvo
