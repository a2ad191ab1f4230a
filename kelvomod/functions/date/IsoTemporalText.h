#pragma once
// ISO 8601 texts of the FEEL temporal values: dates and date-times on the
// 1900 date serial, times of day as day fractions, and durations.

#include <string>
#include <string_view>

namespace kelvo {

// Year, month and day joined by hyphens; false when it cannot be written.
bool formatIsoDate(double serial, std::wstring& out);
// Hours, minutes and seconds joined by colons.
bool formatIsoTime(double dayFraction, std::wstring& out);
// The date text, "T", the time text.
bool formatIsoDateTime(double serial, std::wstring& out);
// "P" (after a minus sign for a negative duration) with years and months in
// the years-and-months form, else with days, hours, minutes and seconds.
bool formatIsoDuration(bool yearsMonths, double duration, std::wstring& out);

// The date serial, date-time serial, day fraction or duration (months or
// seconds) that an ISO text stands for; NaN when the text is not valid. The
// duration reader sets yearsMonths for a years-and-months duration.
double parseIsoDate(std::wstring_view text);
double parseIsoDateTime(std::wstring_view text);
double parseIsoTime(std::wstring_view text);
double parseIsoDuration(std::wstring_view text, bool& yearsMonths);

}  // namespace kelvo
