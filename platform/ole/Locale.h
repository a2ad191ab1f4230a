#pragma once
// The few locale settings the text conversions depend on. The user's default
// locale is process-wide and can be replaced (by a host or a test); it starts
// as en-US: month/day/year, "/" between date parts, "." decimal point, ","
// thousands separator and "," list separator.

#include <string>

namespace platform::ole {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct Locale {
  DateOrder dateOrder = DateOrder::MonthDayYear;
  wchar_t dateSeparator = L'/';
  wchar_t decimalSeparator = L'.';
  wchar_t thousandsSeparator = L',';
  wchar_t listSeparator = L',';
};

// A copy of the user's default locale.
Locale userDefaultLocale();
// Replaces the user's default locale for every later conversion.
void setUserDefaultLocale(const Locale& locale);

// Locale items that can be asked for by code.
enum LocaleInfoType {
  LOCALE_IDATE,  // the short date order: "0" month-day-year, "1" day-month-year, "2" year-month-day
};

// The text of an item of the user's default locale.
std::wstring GetLocaleInfoW(LocaleInfoType type);

}  // namespace platform::ole
