/*
 * Writes a serial day number as date and time text. The formatter takes over from an undetermined
 * one through initFrom, with the tokens read so far and the reading position, and its handlers add
 * the date codes, whose token value is the length of the letter run. format first has
 * splitDateSerial fill the calendar and clock fields, which the emit methods then read while the
 * tokens are walked in order.
 */
#include "kelvomod/functions/text/FormatDigits.h"
#include "kelvomod/functions/text/SectionFormatters.h"
#include "platform/ole/Locale.h"

#include <cmath>

namespace kelvo {
namespace {

constexpr double kSerialAfterLastDate = 2958466;  // 1 January 10000

double roundHalfAway(double x) { return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5); }

// Elapsed minutes are not among these kinds, so they do not turn a neighbouring m run into
// minutes.
bool isClockToken(std::uint32_t kind) {
  return kind == Hour || kind == Second || kind == ElapsedHours || kind == ElapsedSeconds;
}

bool isCalendarOrClockToken(std::uint32_t kind) {
  return isClockToken(kind) || kind == Day || kind == Year;
}

}  // namespace

// A percent sign read earlier rules out a date. By then copyFrom has already emptied the tokens of
// previous, so after that false the old formatter cannot go on with them.
bool CDateTimeFormatter::initFrom(CFormatter& previous) {
  if (previous.kind() != FormatKind::Undetermined) return false;
  copyFrom(previous);
  return percentCount_ == 0;
}

int CDateTimeFormatter::addDateCode(std::uint32_t kind) {
  addTokenWithValue(kind, countRun(true));
  return kFormatHandled;
}

// Repeated AM/PM marks in a row become one token, which is written once.
int CDateTimeFormatter::onAmPm() {
  std::int32_t count = 0;
  const std::int32_t start = currentPos();
  std::int32_t end = start;
  while (matchKeyword(L"AM/PM")) {
    ++count;
    end = currentPos();
    advance();
  }
  if (count == 0) {
    moveTo(start);
    return literal();
  }
  // The loop has read one character past the last mark; stepping back lets parseSection advance to
  // that character again.
  moveTo(end);
  addTokenWithValue(AmPm, count);
  twelveHourClock_ = true;
  return kFormatHandled;
}

// The token keeps the position of the first separator, so a run of them is written as a single
// character.
int CDateTimeFormatter::onThousandsSeparator() {
  const std::int32_t first = currentPos();
  countRun(false);
  addTokenWithValue(LiteralChar, first);
  return kFormatHandled;
}

int CDateTimeFormatter::onGeneral() {
  if (matchKeyword(L"general")) return kFormatInvalid;
  return literal();
}

int CDateTimeFormatter::onElapsedBracket() {
  if (flags_ & kFlagElapsed) return kFormatInvalid;
  flags_ |= kFlagElapsed;
  std::uint32_t tokenKind = 0;
  std::int32_t run = 0;
  const int form = readElapsedForm(currentPos(), tokenKind, run);
  if (form == 0) return kFormatNotThisForm;
  if (form < 0) return kFormatInvalid;
  addTokenWithValue(tokenKind, run);
  return kFormatHandled;
}

// Accepts serials from 0 up to the end of the year 9999; the negated test also turns NaN away.
bool CDateTimeFormatter::splitDateSerial(double serial) {
  if (!(serial >= 0 && serial < kSerialAfterLastDate)) return false;
  const double whole = std::floor(serial);
  const double fraction = serial - whole;
  std::int64_t n = static_cast<std::int64_t>(whole);
  if (n == 0) n = 1;
  // Serial 60 is 29 February 1900, a day the real calendar lacks, so the conversion below cannot
  // produce it.
  if (n == 60) {
    year_ = 1900;
    month_ = 2;
    day_ = 29;
  } else {
    // Goes through the Julian day number. The offset drops by one after the fictitious day, so
    // that 59 gives 28 February and 61 gives 1 March 1900.
    std::int64_t l = n + (n < 60 ? 2415020 : 2415019) + 68569;
    const std::int64_t k = 4 * l / 146097;
    l -= (146097 * k + 3) / 4;
    const std::int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const std::int64_t j = 80 * l / 2447;
    day_ = static_cast<std::int32_t>(l - 2447 * j / 80);
    l = j / 11;
    month_ = static_cast<std::int32_t>(j + 2 - 12 * l);
    year_ = static_cast<std::int32_t>(100 * (k - 49) + i + l);
  }
  // Serials below 1 were converted as 1 January 1900 and now become day 0 of that month.
  if (serial < 1) day_ = 0;
  const double seconds = roundHalfAway(fraction * 86400);
  // Whole days count here, so the serial 1.5 holds 129600 seconds and shows as 36 elapsed hours,
  // while hour_ is 12.
  totalSeconds_ = whole * 86400 + seconds;
  const std::int32_t s = static_cast<std::int32_t>(seconds);
  hour_ = s / 3600;
  minute_ = s % 3600 / 60;
  second_ = s % 60;
  return true;
}

// Gives 0 for Sunday to 6 for Saturday. January and February count as months 13 and 14 of the year
// before: 1 January 2000 sums to 1 + 36 + 2498 + 4 - 19 - 1 = 2519, and the remainder by 7 is 6, a
// Saturday.
std::int32_t CDateTimeFormatter::weekdayOf(std::int32_t month, std::int32_t day,
                                           std::int32_t year) {
  if (month < 3) {
    --year;
    month += 12;
  }
  const std::int32_t h =
      (day + 26 * (month + 1) / 10 + 125 * year / 100 + year / 400 - year / 100 - 1) % 7;
  return h < 0 ? h + 7 : h;
}

void CDateTimeFormatter::emitTwoDigits(std::int32_t v, std::int32_t run) {
  if (v < 10 && run >= 2) appendChar(L'0');
  if (v >= 10) appendChar(static_cast<wchar_t>(L'0' + v / 10 % 10));
  appendChar(static_cast<wchar_t>(L'0' + v % 10));
}

// An m run means minutes when the nearest calendar or clock token on either side is a clock token,
// as in h:mm or mm:ss; otherwise it means the month, as in yyyy-mm-dd.
void CDateTimeFormatter::emitMinuteOrMonth(std::int32_t index, std::int32_t run) {
  std::uint32_t before = Neutral;
  for (std::int32_t i = index - 1; i >= 0; --i)
    if (isCalendarOrClockToken(tokens_[i].kind)) {
      before = tokens_[i].kind;
      break;
    }
  std::uint32_t after = Neutral;
  for (std::int32_t i = index + 1; i < tokenCount(); ++i)
    if (isCalendarOrClockToken(tokens_[i].kind)) {
      after = tokens_[i].kind;
      break;
    }
  if (isClockToken(before) || isClockToken(after)) {
    emitTwoDigits(minute_, run);
    return;
  }
  if (run <= 2) {
    emitTwoDigits(month_, run);
    return;
  }
  const platform::ole::Locale locale = platform::ole::userDefaultLocale();
  emitName(run == 3 ? locale.abbreviatedMonthNames[month_ - 1] : locale.monthNames[month_ - 1]);
}

void CDateTimeFormatter::emitElapsed(std::uint32_t kind, std::int32_t run) {
  const double divisor = kind == ElapsedHours ? 3600 : kind == ElapsedMinutes ? 60 : 1;
  // Part units are cut off: 5400 seconds are 1 elapsed hour, which a run of two pads to 01.
  const std::string digits = integerDigits(std::floor(totalSeconds_ / divisor)).digits;
  for (std::int32_t i = static_cast<std::int32_t>(digits.size()); i < run; ++i) appendChar(L'0');
  for (char c : digits) appendChar(static_cast<wchar_t>(c));
}

bool CDateTimeFormatter::format(std::wstring& out) {
  if (!splitDateSerial(value_)) return false;
  beginResult();
  for (std::int32_t i = 0; i < tokenCount(); ++i) {
    const FormatToken& token = tokens_[i];
    const std::int32_t run = token.value;
    switch (token.kind) {
      case Second: emitTwoDigits(second_, run); break;
      case Hour: {
        std::int32_t h = hour_;
        // Hour 0 is shown as 12 and hour 13 as 1. hour_ itself stays on the 24-hour clock, since
        // the AM or PM choice reads it.
        if (twelveHourClock_) {
          if (h > 12) h -= 12;
          if (h == 0) h = 12;
        }
        emitTwoDigits(h, run);
        break;
      }
      case Day:
        if (run <= 2) {
          emitTwoDigits(day_, run);
        } else {
          // Serials below 61 count from the fictitious 29 February 1900.
          const std::int32_t weekday = weekdayOf(month_, value_ < 61 ? day_ - 1 : day_, year_);
          // The name lists start with Monday, so Sunday, 0 from weekdayOf, goes to index 6.
          const std::size_t index = static_cast<std::size_t>(weekday == 0 ? 6 : weekday - 1);
          const platform::ole::Locale locale = platform::ole::userDefaultLocale();
          emitName(run == 3 ? locale.abbreviatedDayNames[index] : locale.dayNames[index]);
        }
        break;
      case Year:
        // Runs of one or two letters write the last two digits, so 1905 gives 05; longer runs put
        // the 19 in front.
        if (run > 2) emitTwoDigits(year_ / 100, 2);
        emitTwoDigits(year_ % 100, 2);
        break;
      case MinuteOrMonth: emitMinuteOrMonth(i, run); break;
      case AmPm: appendText(hour_ > 11 ? L"PM" : L"AM"); break;
      case ElapsedSeconds:
      case ElapsedMinutes:
      case ElapsedHours:
        emitElapsed(token.kind, run);
        break;
      default: emitToken(true, i);
    }
  }
  endResult(out);
  return true;
}

}  // namespace kelvo
