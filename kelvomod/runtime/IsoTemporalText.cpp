/*
 * Converts between ISO 8601 texts and numeric dates, times and durations, and holds two number
 * helpers. The date, time and duration readers share one path: openIsoText limits the length and
 * strips "@" and quotes, then field readers move a position through the view, and a failure ends
 * as kInvalidDate. A field reader may leave its position moved after a failure, so callers abandon
 * it then. For an unspecified type, parseTemporalText tries number, date, time and duration in
 * that order. The writers check a value's range before converting it to whole numbers.
 */
#include "kelvomod/runtime/IsoTemporalText.h"

#include "kelvomod/runtime/DateSerial.h"
#include "platform/ole/TextScan.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kelvo {
namespace {

// Durations are counted in whole components below 2^31 each.
constexpr double kLargestComponent = 2147483647.0;
// Up to this size a double holds every whole number exactly, and the value also fits the 64-bit
// integer used for splitting.
constexpr double kLargestDuration = 9007199254740992.0;  // 2^53

// A decimal number in the C manner at text[i]: leading blanks, a sign,
// digits with an optional point and fraction, an optional exponent. i
// moves past it; false (i unchanged) when no digit is found.
bool readDecimal(std::wstring_view text, std::size_t& i, double& out) {
  // The scan runs on a copy, so that i stays unchanged when no digit turns up.
  std::size_t j = i;
  while (j < text.size() && platform::ole::isBlank(text[j])) ++j;
  std::string plain;
  if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) plain.push_back(char(text[j++]));
  bool digits = false;
  const auto takeDigits = [&] {
    while (j < text.size() && platform::ole::isDigit(text[j])) {
      plain.push_back(char(text[j++]));
      digits = true;
    }
  };
  takeDigits();
  if (j < text.size() && text[j] == L'.') {
    plain.push_back('.');
    ++j;
    takeDigits();
  }
  if (!digits) return false;
  // The exponent is taken only when a digit follows it. In "2e+" the number is 2 and i stops at
  // the "e", so a caller that expects the end of the text refuses it.
  if (j < text.size() && (text[j] == L'e' || text[j] == L'E')) {
    std::size_t k = j + 1;
    if (k < text.size() && (text[k] == L'+' || text[k] == L'-')) ++k;
    if (k < text.size() && platform::ole::isDigit(text[k])) {
      plain.push_back('e');
      for (std::size_t e = j + 1; e < k; ++e) plain.push_back(char(text[e]));
      j = k;
      while (j < text.size() && platform::ole::isDigit(text[j])) plain.push_back(char(text[j++]));
    }
  }
  out = std::strtod(plain.c_str(), nullptr);
  i = j;
  return true;
}

bool charAt(std::wstring_view text, std::size_t i, wchar_t c) {
  return i < text.size() && text[i] == c;
}

// The common opening of the readers: the text without a leading "@" and
// enclosing quotes; false for a text too long to read.
bool openIsoText(std::wstring_view& text) {
  if (text.size() > kMaxIsoTextLength) return false;
  if (text.starts_with(L'@')) text.remove_prefix(1);
  // Quotes are looked for after the "@" is gone, so @"2024-01-05" loses both. The break limits
  // this to one enclosing pair.
  for (const wchar_t quote : {L'"', L'\''})
    if (text.size() >= 2 && text.front() == quote && text.back() == quote) {
      text = text.substr(1, text.size() - 2);
      break;
    }
  return true;
}

// Year, "-", month, "-", day as whole numbers; i moves past the day.
bool readDateFields(std::wstring_view text, std::size_t& i, double& serial) {
  double year = 0, month = 0, day = 0;
  // Each hyphen is consumed as a separator before the next number is read; otherwise readDecimal
  // would take it as a sign and "2024-01-05" would give month -1.
  if (!readDecimal(text, i, year) || !charAt(text, i++, L'-') || !readDecimal(text, i, month) ||
      !charAt(text, i++, L'-') || !readDecimal(text, i, day))
    return false;
  int y = 0, m = 0, d = 0;
  if (!truncateToInt(year, y) || !truncateToInt(month, m) || !truncateToInt(day, d)) return false;
  serial = dateSerialChecked(y, m, d);
  return !std::isnan(serial);
}

// One to four digits as a whole number; i moves past them.
bool readDigits(std::wstring_view text, std::size_t& i, int& out) {
  const std::size_t start = i;
  out = 0;
  // The limit of four digits keeps out far from overflow. A fifth digit stays unread and fails the
  // caller's check for ":" or the end.
  while (i < text.size() && platform::ole::isDigit(text[i]) && i - start < 4)
    out = 10 * out + (text[i++] - L'0');
  return i > start;
}

// Hour, ":", minute, ":", second (with a fraction), then the end, "Z" or a
// zone offset "+hh:mm" / "-hh:mm" that is checked but not applied.
bool readTimeFields(std::wstring_view text, std::size_t i, double& fraction) {
  double hour = 0, minute = 0, second = 0;
  if (!readDecimal(text, i, hour) || !charAt(text, i++, L':') || !readDecimal(text, i, minute) ||
      !charAt(text, i++, L':') || !readDecimal(text, i, second))
    return false;
  // Written as a negated range test, so that a value that is not a number would fail too. Seconds
  // above 59 are refused even as a fraction, such as 59.5.
  if (!(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59))
    return false;
  if (i < text.size()) {
    const wchar_t c = text[i++];
    if (c == L'+' || c == L'-') {
      int offsetHours = 0, offsetMinutes = 0;
      if (!readDigits(text, i, offsetHours) || !charAt(text, i++, L':') ||
          !readDigits(text, i, offsetMinutes) || i != text.size() || offsetHours > 23 ||
          offsetMinutes > 59)
        return false;
    } else if (c != L'Z' && c != L'z') {
      return false;
    }
  }
  // The fraction of a second is dropped: 10:30:15.9 gives 37815 seconds, about 0.43767 of a day.
  const int seconds = 3600 * int(hour) + 60 * int(minute) + int(second);
  fraction = (seconds % 86400) / 86400.0;
  return true;
}

// Tells apart the two meanings of "M": "P5M" has neither D nor T and counts months, while "PT5M"
// has a T with a unit letter and counts minutes.
bool isDaysTimeText(std::wstring_view text) {
  if (text.find_first_of(L"Dd") != std::wstring_view::npos) return true;
  return text.find_first_of(L"Tt") != std::wstring_view::npos &&
         text.find_first_of(L"HhMmSs") != std::wstring_view::npos;
}

// The components of a duration after its "P": a whole number and a unit
// letter each. Days-time: value in seconds; years-months: in months.
bool readDurationComponents(std::wstring_view text, std::size_t i, bool daysTime, double& value) {
  double years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
  bool timePart = false;
  bool any = false;
  while (i < text.size()) {
    // From the "T" on, "M" means minutes and "D" is no longer accepted. The "T" alone does not
    // count as a component, so "PT" is refused.
    if (daysTime && (text[i] == L'T' || text[i] == L't')) {
      timePart = true;
      ++i;
      continue;
    }
    double n = 0;
    if (!readDecimal(text, i, n) || i >= text.size()) return false;
    // Fractions are cut off, so "PT1.9S" counts one second.
    n = std::trunc(n);
    // An exponent can make n infinite, and the test refuses that as well. The limit also keeps the
    // sums below under 2^53, where they are exact.
    if (!(std::fabs(n) <= kLargestComponent)) return false;
    const wchar_t unit = platform::ole::foldAscii(text[i++]);
    // The slot stays null for a unit that does not belong to this form or this side of the "T",
    // such as hours before it.
    double* slot = nullptr;
    if (!daysTime)
      slot = unit == L'y' ? &years : unit == L'm' ? &months : nullptr;
    else if (unit == L'd')
      slot = timePart ? nullptr : &days;
    else if (timePart)
      slot = unit == L'h' ? &hours : unit == L'm' ? &minutes : unit == L's' ? &seconds : nullptr;
    if (!slot) return false;
    *slot = n;
    any = true;
  }
  if (!any) return false;
  // "P1DT2H3M4S" gives 3600 * 26 + 180 + 4 = 93784 seconds; "P1Y2M" gives 14 months.
  value = daysTime ? 3600 * (24 * days + hours) + 60 * minutes + seconds : 12 * years + months;
  return true;
}

bool wholeText(std::wstring_view text, double& out) {
  // An empty text counts as the number 0, so parseTemporalText reports it as a number when no type
  // is requested.
  if (text.empty()) {
    out = 0;
    return true;
  }
  std::size_t i = 0;
  return readDecimal(text, i, out) && i == text.size();
}

void appendTwoDigits(std::wstring& out, int x) {
  if (x < 10) out += L'0';
  out += std::to_wstring(x);
}

}  // namespace

bool formatIsoDate(double serial, std::wstring& out) {
  out.clear();
  if (!isValidSerial(serial)) return false;
  int y, m, d;
  // The time of day is cut off here. The accepted serials lie in years of four digits, so the year
  // needs no padding.
  serialToDate(static_cast<int>(std::trunc(serial)), y, m, d);
  out = std::to_wstring(y) + L'-';
  appendTwoDigits(out, m);
  out += L'-';
  appendTwoDigits(out, d);
  return true;
}

bool formatIsoTime(double dayFraction, std::wstring& out) {
  out.clear();
  if (!(dayFraction >= 0 && dayFraction <= kLastDayFraction)) return false;
  int h, m, s;
  splitTimeOfDay(dayFraction, h, m, s);
  appendTwoDigits(out, h);
  out += L':';
  appendTwoDigits(out, m);
  out += L':';
  appendTwoDigits(out, s);
  return true;
}

bool formatIsoDateTime(double serial, std::wstring& out) {
  std::wstring date, time;
  // Both parts are built in locals, so a time refused after a valid date leaves no partial text in
  // out.
  if (!formatIsoDate(serial, date) || !formatIsoTime(serial - std::trunc(serial), time)) {
    out.clear();
    return false;
  }
  out = date + L'T' + time;
  return true;
}

bool formatIsoDuration(bool yearsMonths, double duration, std::wstring& out) {
  out.clear();
  const double magnitude = std::trunc(std::fabs(duration));
  // The negated test also refuses NaN and infinity, which must not reach the integer cast.
  if (!(magnitude < kLargestDuration)) return false;
  const auto v = static_cast<std::int64_t>(magnitude);
  // The sign depends on the truncated value, so -0.5 seconds gives "PT0S" without a minus.
  out = duration < 0 && v != 0 ? L"-P" : L"P";
  if (yearsMonths) {
    const std::int64_t y = v / 12, m = v % 12;
    if (y != 0) out += std::to_wstring(y) + L'Y';
    // Zero months are written when there are no years, so that "P" never stands alone: 0 gives
    // "P0M", 12 gives "P1Y".
    if (m != 0 || y == 0) out += std::to_wstring(m) + L'M';
    return true;
  }
  // Each remainder feeds the next unit: 93784 splits into 1 day, 2 hours, 3 minutes and 4 seconds.
  const std::int64_t d = v / 86400, h = v % 86400 / 3600, m = v % 3600 / 60, s = v % 60;
  if (d != 0) out += std::to_wstring(d) + L'D';
  // Whole days end without a "T", as in "P2D".
  if (d != 0 && h == 0 && m == 0 && s == 0) return true;
  out += L'T';
  if (h != 0) out += std::to_wstring(h) + L'H';
  if (m != 0) out += std::to_wstring(m) + L'M';
  // Zero seconds are written only when no hours or minutes are, so a zero duration becomes "PT0S".
  if (s != 0 || (h == 0 && m == 0)) out += std::to_wstring(s) + L'S';
  return true;
}

double parseIsoDate(std::wstring_view text) {
  if (!openIsoText(text)) return kInvalidDate;
  std::size_t i = text.starts_with(L'D') || text.starts_with(L'd') ? 1 : 0;
  double serial = 0;
  if (!readDateFields(text, i, serial)) return kInvalidDate;
  // Reading stops at a "T" and ignores what follows, which lets parseTemporalText take the date
  // from a date-time and read its time separately.
  if (i < text.size() && text[i] != L'T' && text[i] != L't') return kInvalidDate;
  return serial;
}

double parseIsoTime(std::wstring_view text) {
  if (!openIsoText(text)) return kInvalidDate;
  std::size_t i = 0;
  if (text.starts_with(L'T') || text.starts_with(L't')) {
    i = 1;
  } else {
    // A date before the "T" is skipped without being checked. With no "T" the time is read from
    // the start.
    std::size_t t = text.find(L'T');
    if (t == std::wstring_view::npos) t = text.find(L't');
    if (t != std::wstring_view::npos) i = t + 1;
  }
  double fraction = 0;
  return readTimeFields(text, i, fraction) ? fraction : kInvalidDate;
}

double parseIsoDateTime(std::wstring_view text) {
  if (!openIsoText(text)) return kInvalidDate;
  std::size_t i = 0;
  double serial = 0;
  if (!readDateFields(text, i, serial)) return kInvalidDate;
  // A date alone stands for its midnight.
  if (i == text.size()) return serial;
  // Without a "T", a blank can separate the parts, since readDecimal skips leading blanks.
  if (text[i] == L'T') ++i;
  double fraction = 0;
  return readTimeFields(text, i, fraction) ? serial + fraction : kInvalidDate;
}

double parseIsoDuration(std::wstring_view text, bool& yearsMonths) {
  // The form is decided on the whole text, before the sign and "P" are passed, because it
  // determines which units are accepted.
  const bool daysTime = isDaysTimeText(text);
  if (!openIsoText(text)) return kInvalidDate;
  std::size_t i = 0;
  const bool negative = charAt(text, 0, L'-');
  if (negative || charAt(text, 0, L'+')) ++i;
  if (!charAt(text, i, L'P') && !charAt(text, i, L'p')) return kInvalidDate;
  double value = 0;
  if (!readDurationComponents(text, i + 1, daysTime, value)) return kInvalidDate;
  // Set only on success; a caller's flag stays as it was when the text is refused.
  yearsMonths = !daysTime;
  return negative ? -value : value;
}

double parseTemporalText(std::wstring_view text, int& code, int requestedType) {
  code = temporalcode::none;
  double value = kInvalidDate;
  bool yearsMonths = false;
  switch (requestedType) {
    case temporaltype::date:
      value = parseIsoDate(text);
      if (!std::isnan(value)) code = temporalcode::date;
      return value;
    case temporaltype::time:
      value = parseIsoTime(text);
      if (!std::isnan(value)) code = temporalcode::time;
      return value;
    case temporaltype::duration:
      value = parseIsoDuration(text, yearsMonths);
      if (!std::isnan(value))
        code = yearsMonths ? temporalcode::yearsMonths : temporalcode::daysTime;
      return value;
    default:
      break;
  }
  // wholeText does not go through openIsoText, so the length is checked here. A date such as
  // "2024-01-05" fails it because reading stops at the first hyphen.
  if (text.size() <= kMaxIsoTextLength && wholeText(text, value)) {
    code = temporalcode::number;
    return value;
  }
  if (value = parseIsoDate(text); !std::isnan(value)) {
    code = temporalcode::date;
    // The same text is read again for its time: "2024-01-05T10:30:00" gives 45296 + 0.4375. When
    // no time can be read, the result stays a plain date.
    if (const double time = parseIsoTime(text); !std::isnan(time)) {
      code = temporalcode::dateTime;
      value += time;
    }
    return value;
  }
  if (value = parseIsoTime(text); !std::isnan(value)) {
    code = temporalcode::time;
    return value;
  }
  // "PT5M" gets this far because the date reader fails at the "P" and the time reader finds no ":"
  // after the 5; it gives 300 seconds.
  value = parseIsoDuration(text, yearsMonths);
  if (!std::isnan(value)) code = yearsMonths ? temporalcode::yearsMonths : temporalcode::daysTime;
  return value;
}

double feelDecimal(double n, double scale) {
  if (!(scale >= -6111 && scale <= 6176)) return kInvalidDate;
  const double p = std::pow(10.0, std::trunc(scale));
  const double v = n * p;
  // A value already whole at this scale is returned as it is, without a division that could
  // disturb it. The same holds when the product overflows, as there is nothing left to round.
  if (!std::isfinite(v) || v == std::trunc(v)) return n;
  // For 1.125 and scale 2, v is 112.5, which rounds to 113 and gives 1.13.
  return std::round(v) / p;
}

double parseGroupedNumber(std::wstring_view text, std::wstring_view grouping,
                          std::wstring_view decimal) {
  const bool groupingOk = grouping == L" " || grouping == L"," || grouping == L".";
  const bool decimalOk = decimal == L"," || decimal == L".";
  if (!groupingOk || !decimalOk || grouping == decimal || text.size() > kMaxIsoTextLength)
    return kInvalidDate;
  const wchar_t group = grouping[0];
  // The groups removed, then the decimal separator after the last of them
  // made a point.
  std::wstring plain;
  // For "1.234.567,89" with "." as grouping, plain becomes "1234567,89" and this ends at 4, the
  // length of plain at the last group. The search for the comma starts there and finds it at 7.
  std::size_t afterLastGroup = 0;
  for (const wchar_t c : text) {
    if (c == group)
      afterLastGroup = plain.size();
    else
      plain += c;
  }
  if (const std::size_t point = plain.find(decimal[0], afterLastGroup); point != std::wstring::npos)
    plain[point] = L'.';
  double value = 0;
  std::size_t i = 0;
  // The whole text must be used up, so a second decimal separator or a trailing letter makes it
  // invalid.
  if (plain.empty() || !readDecimal(plain, i, value) || i != plain.size()) return kInvalidDate;
  return value;
}

}  // namespace kelvo
