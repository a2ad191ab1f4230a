/*
 * Keeps one process-wide locale behind a mutex and hands it out by value, so a reader's copy stays
 * whole while another thread replaces the original.
 */
#include "platform/ole/Locale.h"

#include <mutex>

namespace platform::ole {
namespace {

std::mutex localeMutex;
Locale defaultLocale;

}  // namespace

Locale userDefaultLocale() {
  std::lock_guard lock(localeMutex);
  return defaultLocale;
}

void setUserDefaultLocale(const Locale& locale) {
  std::lock_guard lock(localeMutex);
  defaultLocale = locale;
}

std::wstring mapToHalfWidth(std::wstring_view text) {
  std::wstring mapped(text);
  for (wchar_t& c : mapped) {
    // The full-width forms lie at a fixed offset from ASCII: U+FF11 gives 0xFF11 - 0xFF01 + 0x21 =
    // 0x31, the digit 1.
    if (c >= 0xFF01 && c <= 0xFF5E)
      c = static_cast<wchar_t>(c - 0xFF01 + 0x21);
    else if (c == 0x3000)
      c = L' ';
  }
  return mapped;
}

std::wstring GetLocaleInfoW(LocaleInfoType type) {
  switch (type) {
    case LOCALE_IDATE:
      switch (userDefaultLocale().dateOrder) {
        case DateOrder::MonthDayYear: return L"0";
        case DateOrder::DayMonthYear: return L"1";
        case DateOrder::YearMonthDay: return L"2";
      }
  }
  return {};
}

}  // namespace platform::ole
