#pragma once
// Text to date serial: days since 1899-12-30 (serial 1 is 1899-12-31, serial
// 61 is 1900-03-01; 1900 is no leap year here), with the time of day as the
// fraction. Accepted forms, with blanks around the whole:
//   - year-month-day with "-" or "/" or the locale's date separator between
//     them, when the first number has three or more digits (2024-02-29);
//   - three numbers with one such separator repeated, in the locale's date
//     order (1/31/2024 in en-US, 31/1/2024 in day-month-year locales); when
//     the year comes last and that order gives no valid date, the day and
//     month are taken the other way round;
//   - a month name, full or its first three letters, in English and in any
//     letter case, with a day and a year around it (Jan 5 2024,
//     January 5, 2024, 5-Jan-2024, 5 January 2024, 2024-Jan-05);
//   - any of these followed by a time of day, or a time of day alone:
//     h:mm or h:mm:ss, hours 0 to 23, or 1 to 12 with AM or PM after it.
// Years of one or two digits mean 1930 to 2029. A date must lie between
// serial 1 and 2958465 (9999-12-31).

#include "platform/ole/ConversionStatus.h"
#include "platform/ole/Locale.h"

#include <string_view>

namespace platform::ole {

// Ok with the serial in out; TypeMismatch when the text is no date or time;
// Overflow for a well-formed date outside the serial range. out is written
// only on Ok.
ConversionStatus parseDateText(std::wstring_view text, const Locale& locale, double& out);

}  // namespace platform::ole
