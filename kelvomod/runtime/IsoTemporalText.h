#pragma once
// ISO 8601 texts of the FEEL temporal values: dates and date-times on the
// 1900 date serial, times of day as day fractions, and durations (months
// for years-and-months, seconds for days-and-time); with the two numeric
// helpers of the FEEL built-ins, decimal rounding and numbers with
// grouping separators. Readers give NaN for a text not of their form,
// texts longer than kMaxIsoTextLength included; writers give false and
// leave the text empty.

#include <string>
#include <string_view>

namespace kelvo {

inline constexpr std::size_t kMaxIsoTextLength = 255;

// The result codes of parseTemporalText.
namespace temporalcode {
inline constexpr int none = 0;
inline constexpr int number = 2;
inline constexpr int date = 4;
inline constexpr int time = 5;
inline constexpr int dateTime = 6;
inline constexpr int yearsMonths = 7;
inline constexpr int daysTime = 8;
}  // namespace temporalcode

// The requested types of parseTemporalText; any other value tries every
// form.
namespace temporaltype {
inline constexpr int date = 1;
inline constexpr int time = 2;
inline constexpr int duration = 3;
}  // namespace temporaltype

// Year, month and day joined by hyphens; false for a serial outside 0 to
// 2958465.
bool formatIsoDate(double serial, std::wstring& out);
// Hours, minutes and seconds joined by colons; false for a fraction outside
// 0 to the last second of the day.
bool formatIsoTime(double dayFraction, std::wstring& out);
// The date text, "T", the time text.
bool formatIsoDateTime(double serial, std::wstring& out);
// "P" (after a minus sign for a negative duration) with years and months in
// the years-and-months form, else with days, hours, minutes and seconds;
// false for a duration that is not finite or beyond 2^53.
bool formatIsoDuration(bool yearsMonths, double duration, std::wstring& out);

// The date serial, date-time serial, day fraction or duration (months or
// seconds) that an ISO text stands for; NaN when the text is not valid. The
// duration reader sets yearsMonths for a years-and-months duration. Each
// skips a leading "@" and drops enclosing quotes.
double parseIsoDate(std::wstring_view text);
double parseIsoDateTime(std::wstring_view text);
double parseIsoTime(std::wstring_view text);
double parseIsoDuration(std::wstring_view text, bool& yearsMonths);
// Whichever form the text holds (only the requested one for the types 1
// to 3), with its code; NaN and code 0 when none fits.
double parseTemporalText(std::wstring_view text, int& code, int requestedType);

// n rounded half away from zero to scale decimal places; NaN for a scale
// outside -6111 to 6176.
double feelDecimal(double n, double scale);
// A number written with a grouping separator (" ", "," or ".") and a
// decimal separator ("," or ".", not the grouping one); NaN otherwise.
double parseGroupedNumber(std::wstring_view text, std::wstring_view grouping,
                          std::wstring_view decimal);

}  // namespace kelvo
