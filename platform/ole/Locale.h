#pragma once
// The few locale settings the text conversions depend on. The user's default
// locale is process-wide and can be replaced (by a host or a test); it starts
// as en-US: month/day/year, "/" between date parts, "." decimal point, ","
// thousands separator and "," list separator, English day and month names.

#include <array>
#include <string>
#include <string_view>

namespace platform::ole {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct Locale {
  DateOrder dateOrder = DateOrder::MonthDayYear;
  wchar_t dateSeparator = L'/';
  wchar_t decimalSeparator = L'.';
  wchar_t thousandsSeparator = L',';
  wchar_t listSeparator = L',';
  // Day names from Monday (index 0) to Sunday (index 6), month names from
  // January (index 0). The texts must outlive every use of the locale.
  std::array<std::wstring_view, 7> dayNames{L"Monday", L"Tuesday",  L"Wednesday", L"Thursday",
                                            L"Friday", L"Saturday", L"Sunday"};
  std::array<std::wstring_view, 7> abbreviatedDayNames{L"Mon", L"Tue", L"Wed", L"Thu",
                                                       L"Fri", L"Sat", L"Sun"};
  std::array<std::wstring_view, 12> monthNames{
      L"January", L"February", L"March",     L"April",   L"May",      L"June",
      L"July",    L"August",   L"September", L"October", L"November", L"December"};
  std::array<std::wstring_view, 12> abbreviatedMonthNames{L"Jan", L"Feb", L"Mar", L"Apr",
                                                          L"May", L"Jun", L"Jul", L"Aug",
                                                          L"Sep", L"Oct", L"Nov", L"Dec"};
};

// A copy of the user's default locale.
Locale userDefaultLocale();
// Replaces the user's default locale for every later conversion.
void setUserDefaultLocale(const Locale& locale);

// Locale items that can be asked for by code.
enum LocaleInfoType {
  LOCALE_IDATE,  // the short date order: "0" month-day-year, "1" day-month-year, "2" year-month-day
};

// The text mapped to half-width characters: the full-width forms U+FF01 to
// U+FF5E become U+0021 to U+007E and the ideographic space U+3000 a space;
// every other character stays.
std::wstring mapToHalfWidth(std::wstring_view text);

// The text of an item of the user's default locale.
std::wstring GetLocaleInfoW(LocaleInfoType type);

}  // namespace platform::ole
