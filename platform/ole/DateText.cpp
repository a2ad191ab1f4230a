#include "platform/ole/DateText.h"

#include "platform/ole/TextScan.h"

#include <array>
#include <optional>
#include <vector>

namespace platform::ole {
namespace {

constexpr long long kLastSerial = 2958465;  // 9999-12-31

struct Token {
  enum Kind { Number, Word, Separator } kind;
  std::wstring_view text;
};

// Splits a date text into digit runs, letter runs and single separator
// characters; a run of blanks becomes one blank separator.
std::vector<Token> tokenize(std::wstring_view text) {
  std::vector<Token> tokens;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    if (isDigit(text[pos])) {
      while (pos < text.size() && isDigit(text[pos])) ++pos;
      tokens.push_back({Token::Number, text.substr(start, pos - start)});
    } else if (isAsciiLetter(text[pos])) {
      while (pos < text.size() && isAsciiLetter(text[pos])) ++pos;
      tokens.push_back({Token::Word, text.substr(start, pos - start)});
    } else if (isBlank(text[pos])) {
      while (pos < text.size() && isBlank(text[pos])) ++pos;
      tokens.push_back({Token::Separator, L" "});
    } else {
      tokens.push_back({Token::Separator, text.substr(pos++, 1)});
    }
  }
  return tokens;
}

// The value of a run of at most maxDigits digits; nullopt for a longer run.
std::optional<int> numberOf(std::wstring_view digits, std::size_t maxDigits) {
  if (digits.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (wchar_t c : digits) value = value * 10 + (c - L'0');
  return value;
}

// A year of one or two digits falls in 1930..2029; longer years are literal.
std::optional<int> yearOf(std::wstring_view digits) {
  std::optional<int> year = numberOf(digits, 4);
  if (year && digits.size() <= 2) *year += *year < 30 ? 2000 : 1900;
  return year;
}

// 1..12 for an English month name or its first three letters, any case.
std::optional<int> monthOf(std::wstring_view word) {
  static constexpr std::array<std::wstring_view, 12> names = {
      L"january", L"february", L"march", L"april", L"may", L"june",
      L"july", L"august", L"september", L"october", L"november", L"december"};
  for (std::size_t i = 0; i < names.size(); ++i)
    if (equalsFolded(word, names[i]) || equalsFolded(word, names[i].substr(0, 3)))
      return int(i) + 1;
  return std::nullopt;
}

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool isValidDay(int year, int month, int day) {
  static constexpr std::array<int, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= lengths[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

// Days from 1899-12-30 to a day of the proleptic Gregorian calendar, counted
// through the days since 0000-03-01 so that leap days come last in a year.
long long serialOf(int year, int month, int day) {
  auto daysSinceEpoch = [](long long y, long long m, long long d) {
    if (m <= 2) --y;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yearOfEra = y - era * 400;
    long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
  };
  return daysSinceEpoch(year, month, day) - daysSinceEpoch(1899, 12, 30);
}

struct Ymd {
  int year, month, day;
};

// A gap between two parts of a date that carries a month name: blanks with at
// most one comma, or one "-", "/" or date separator.
bool isNameGap(const std::vector<Token>& gap, wchar_t dateSeparator) {
  if (gap.size() == 1) {
    wchar_t c = gap[0].text[0];
    if (c == L'-' || c == L'/' || c == dateSeparator) return true;
  }
  int commas = 0;
  for (const Token& t : gap) {
    if (t.text[0] == L',') ++commas;
    else if (t.text[0] != L' ') return false;
  }
  return !gap.empty() && commas <= 1;
}

// Three numbers with the same separator twice.
std::optional<Ymd> readNumericDate(const std::vector<Token>& tokens, const Locale& locale) {
  if (tokens.size() != 5 || tokens[0].kind != Token::Number || tokens[2].kind != Token::Number ||
      tokens[4].kind != Token::Number || tokens[1].kind != Token::Separator ||
      tokens[1].text != tokens[3].text)
    return std::nullopt;
  wchar_t separator = tokens[1].text[0];
  if (separator != L'-' && separator != L'/' && separator != locale.dateSeparator)
    return std::nullopt;
  std::wstring_view a = tokens[0].text, b = tokens[2].text, c = tokens[4].text;
  if (a.size() >= 3 || locale.dateOrder == DateOrder::YearMonthDay) {
    std::optional<int> year = yearOf(a), month = numberOf(b, 2), day = numberOf(c, 2);
    if (!year || !month || !day || !isValidDay(*year, *month, *day)) return std::nullopt;
    return Ymd{*year, *month, *day};
  }
  // Year last: month and day in the locale's order, or the other way round
  // when that order gives no valid date.
  std::optional<int> year = yearOf(c), first = numberOf(a, 2), second = numberOf(b, 2);
  if (!year || !first || !second) return std::nullopt;
  Ymd date = locale.dateOrder == DateOrder::MonthDayYear ? Ymd{*year, *first, *second}
                                                         : Ymd{*year, *second, *first};
  if (isValidDay(date.year, date.month, date.day)) return date;
  std::swap(date.month, date.day);
  if (isValidDay(date.year, date.month, date.day)) return date;
  return std::nullopt;
}

// A month name with a day and a year, the name first or second.
std::optional<Ymd> readNamedDate(const std::vector<Token>& tokens, const Locale& locale) {
  std::vector<const Token*> parts;
  std::vector<std::vector<Token>> gaps(1);
  for (const Token& t : tokens) {
    if (t.kind == Token::Separator) {
      gaps.back().push_back(t);
    } else {
      parts.push_back(&t);
      gaps.emplace_back();
    }
  }
  if (parts.size() != 3 || !gaps.front().empty() || !gaps.back().empty()) return std::nullopt;
  if (!isNameGap(gaps[1], locale.dateSeparator) || !isNameGap(gaps[2], locale.dateSeparator))
    return std::nullopt;
  std::size_t namePos = parts[0]->kind == Token::Word ? 0 : 1;
  std::vector<std::wstring_view> numbers;
  for (std::size_t i = 0; i < 3; ++i) {
    if (i == namePos) continue;
    if (parts[i]->kind != Token::Number) return std::nullopt;
    numbers.push_back(parts[i]->text);
  }
  std::optional<int> month =
      parts[namePos]->kind == Token::Word ? monthOf(parts[namePos]->text) : std::nullopt;
  bool yearFirst = numbers[0].size() >= 3;
  std::optional<int> year = yearOf(numbers[yearFirst ? 0 : 1]);
  std::optional<int> day = numberOf(numbers[yearFirst ? 1 : 0], 2);
  if (!month || !year || !day || !isValidDay(*year, *month, *day)) return std::nullopt;
  return Ymd{*year, *month, *day};
}

// h:mm or h:mm:ss, optionally followed by AM or PM, as a fraction of a day.
std::optional<double> readTime(std::wstring_view text) {
  std::vector<Token> tokens = tokenize(text);
  std::optional<int> fields[3];
  std::size_t count = 0, pos = 0;
  while (count < 3 && pos < tokens.size() && tokens[pos].kind == Token::Number) {
    fields[count++] = numberOf(tokens[pos++].text, 2);
    if (pos < tokens.size() && tokens[pos].text == L":") ++pos;
    else break;
  }
  if (count < 2 || tokens[pos - 1].text == L":") return std::nullopt;
  if (!fields[0] || !fields[1] || (count == 3 && !fields[2])) return std::nullopt;
  if (pos < tokens.size() && tokens[pos].text == L" ") ++pos;
  int hour = *fields[0], minute = *fields[1], second = count == 3 ? *fields[2] : 0;
  if (pos < tokens.size() && tokens[pos].kind == Token::Word) {
    bool am = equalsFolded(tokens[pos].text, L"am"), pm = equalsFolded(tokens[pos].text, L"pm");
    if ((!am && !pm) || hour < 1 || hour > 12) return std::nullopt;
    hour = hour % 12 + (pm ? 12 : 0);
    ++pos;
  }
  if (pos != tokens.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

}  // namespace

ConversionStatus parseDateText(std::wstring_view text, const Locale& locale, double& out) {
  text = trimBlanks(text);
  // The time of day starts at the digits before the first ":" and runs to the end.
  std::wstring_view datePart = text, timePart;
  std::size_t colon = text.find(L':');
  if (colon != std::wstring_view::npos) {
    std::size_t timeStart = colon;
    while (timeStart > 0 && isDigit(text[timeStart - 1])) --timeStart;
    if (timeStart > 0 && !isBlank(text[timeStart - 1])) return ConversionStatus::TypeMismatch;
    datePart = trimBlanks(text.substr(0, timeStart));
    timePart = text.substr(timeStart);
  }
  double fraction = 0;
  if (!timePart.empty()) {
    std::optional<double> time = readTime(timePart);
    if (!time) return ConversionStatus::TypeMismatch;
    fraction = *time;
  }
  if (datePart.empty()) {
    if (timePart.empty()) return ConversionStatus::TypeMismatch;
    out = fraction;
    return ConversionStatus::Ok;
  }
  std::vector<Token> tokens = tokenize(datePart);
  std::optional<Ymd> date = readNumericDate(tokens, locale);
  if (!date) date = readNamedDate(tokens, locale);
  if (!date) return ConversionStatus::TypeMismatch;
  long long serial = serialOf(date->year, date->month, date->day);
  if (serial < 1 || serial > kLastSerial) return ConversionStatus::Overflow;
  out = double(serial) + fraction;
  return ConversionStatus::Ok;
}

}  // namespace platform::ole
