// The readers that the reference namer shares with the model reader and the
// workbook model: the A1 and R1C1 cell parts of a reference, a time written
// with one colon, and whether a date text fits the user's date order.
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "platform/ole/Locale.h"
#include "platform/ole/TextScan.h"
#include "platform/ole/Variant.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kelvo {
namespace {

constexpr std::int32_t kMaxRow = 1048576;
constexpr std::int32_t kMaxColumn = 16384;
// Longest reference text that is read.
constexpr std::size_t kMaxReferenceText = 255;
// U+007F ends a reference text as its end does.
constexpr wchar_t kStop = 127;
// The most digits of the hours of a time text (9999:59 at most).
constexpr std::size_t kMaxHourDigits = 4;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool atEnd(std::wstring_view text, std::size_t i) { return i == text.size() || text[i] == kStop; }

bool allDigits(std::wstring_view text) {
  for (wchar_t c : text)
    if (!isDigit(c)) return false;
  return true;
}

// The number a run of digits writes.
double digitsValue(std::wstring_view digits) {
  double n = 0;
  for (wchar_t c : digits) n = n * 10 + (c - L'0');
  return n;
}

// A positive decimal number of at most limit at text[i], moving i past its
// digits; 0 when there is none; -1 when it is above limit.
std::int32_t readBoundedNumber(std::wstring_view text, std::size_t& i, std::int32_t limit) {
  std::int64_t n = 0;
  const std::size_t first = i;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    n = n * 10 + (text[i] - L'0');
    if (n > limit) return -1;
  }
  if (i == first) return 0;
  return n == 0 ? -1 : static_cast<std::int32_t>(n);
}

// The cell part of a reference: after the first "!" when there is one;
// empty when the text is too long. Its letters are read in either case.
std::wstring_view cellPart(std::wstring_view text) {
  if (text.size() > kMaxReferenceText) return {};
  const std::size_t bang = text.find(L'!');
  if (bang != std::wstring_view::npos) text.remove_prefix(bang + 1);
  return text;
}

// The character at text[i] in lower case when it is an ASCII letter; 0
// past the end.
wchar_t foldedAt(std::wstring_view text, std::size_t i) {
  return i < text.size() ? platform::ole::foldAscii(text[i]) : L'\0';
}

// One A1 corner: an optional "$", up to three letters, an optional "$", a
// row number. A missing column or row is 0. False when a part is out of
// range or the corner has neither.
bool readA1Corner(std::wstring_view text, std::size_t& i, std::int32_t& row, std::int32_t& column) {
  if (i < text.size() && text[i] == L'$') ++i;
  column = 0;
  for (std::int32_t letters = 0; letters < 3; ++i, ++letters) {
    const wchar_t letter = foldedAt(text, i);
    if (letter < L'a' || letter > L'z') break;
    column = column * 26 + (letter - L'a' + 1);
  }
  if (column > kMaxColumn) return false;
  if (i < text.size() && text[i] == L'$') ++i;
  row = readBoundedNumber(text, i, kMaxRow);
  return row >= 0 && (row > 0 || column > 0);
}

// One R1C1 corner: "r", a row, "c", a column (both required).
bool readR1C1Corner(std::wstring_view text, std::size_t& i, std::int32_t& row,
                    std::int32_t& column) {
  if (foldedAt(text, i) != L'r') return false;
  ++i;
  row = readBoundedNumber(text, i, kMaxRow);
  if (row <= 0 || foldedAt(text, i) != L'c') return false;
  ++i;
  column = readBoundedNumber(text, i, kMaxColumn);
  return column > 0;
}

bool isOrderedRange(const CellLocation& l) {
  return l.row > 0 && l.column > 0 && l.lastRow >= l.row && l.lastColumn >= l.column;
}

// Stores the corners in location and tells whether they make an ordered
// range; a failure leaves the rows and columns cleared.
bool storeRange(CellLocation& location, std::int32_t row, std::int32_t column, std::int32_t lastRow,
                std::int32_t lastColumn) {
  location.row = row;
  location.column = static_cast<std::int16_t>(column);
  location.lastRow = lastRow;
  location.lastColumn = static_cast<std::int16_t>(lastColumn);
  if (isOrderedRange(location)) return true;
  location.row = location.lastRow = 0;
  location.column = location.lastColumn = 0;
  return false;
}

bool clearRange(CellLocation& location) { return storeRange(location, 0, 0, 0, 0); }

}  // namespace

// The sheet part of a reference text (before its first "!"), without the
// quotes around it; empty without one.
std::wstring_view sheetPart(std::wstring_view text) {
  const std::size_t bang = text.find(L'!');
  if (bang == std::wstring_view::npos) return {};
  std::wstring_view sheet = text.substr(0, bang);
  if (sheet.size() >= 2 && sheet.front() == L'\'' && sheet.back() == L'\'')
    sheet = sheet.substr(1, sheet.size() - 2);
  return sheet;
}

bool sameSheetName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (platform::ole::foldAscii(a[i]) != platform::ole::foldAscii(b[i])) return false;
  return true;
}

bool ReferenceNamer::parseA1Cell(std::wstring_view text, CellLocation& location) {
  const std::wstring_view cell = cellPart(text);
  if (cell.empty()) return clearRange(location);
  std::size_t i = 0;
  std::int32_t row = 0;
  std::int32_t column = 0;
  if (!readA1Corner(cell, i, row, column)) return clearRange(location);
  // A first corner without a column (or row) starts at column (or row) 1
  // and needs a second corner for its end; a second corner without one
  // reaches the last column (or row).
  std::int32_t lastRow = row;
  std::int32_t lastColumn = column;
  if (row == 0) row = 1;
  if (column == 0) column = 1;
  if (atEnd(cell, i)) return storeRange(location, row, column, lastRow, lastColumn);
  if (cell[i] != L':') return clearRange(location);
  ++i;
  // The second corner may name the first one's sheet again (Sheet1!A1:Sheet1!B2).
  if (const std::wstring_view again = sheetPart(cell.substr(i)); !again.empty()) {
    if (!sameSheetName(again, sheetPart(text))) return clearRange(location);
    i = cell.find(L'!', i) + 1;
  }
  if (!readA1Corner(cell, i, lastRow, lastColumn) || !atEnd(cell, i)) return clearRange(location);
  if (lastRow == 0) lastRow = kMaxRow;
  if (lastColumn == 0) lastColumn = kMaxColumn;
  return storeRange(location, row, column, lastRow, lastColumn);
}

bool ReferenceNamer::parseR1C1Cell(std::wstring_view text, CellLocation& location) {
  const std::wstring_view cell = cellPart(text);
  std::size_t i = 0;
  std::int32_t row = 0;
  std::int32_t column = 0;
  if (!readR1C1Corner(cell, i, row, column)) return clearRange(location);
  std::int32_t lastRow = row;
  std::int32_t lastColumn = column;
  if (!atEnd(cell, i)) {
    if (cell[i] != L':') return clearRange(location);
    ++i;
    if (!readR1C1Corner(cell, i, lastRow, lastColumn) || !atEnd(cell, i))
      return clearRange(location);
  }
  return storeRange(location, row, column, lastRow, lastColumn);
}

bool ReferenceNamer::parseTimeText(std::wstring_view text, double& out) {
  const std::size_t colon = text.find(L':');
  if (colon == std::wstring_view::npos) return false;
  const std::wstring_view before = text.substr(0, colon);
  const std::wstring_view after = text.substr(colon + 1);
  const std::size_t point = after.find(L'.');
  const std::wstring_view whole = after.substr(0, point);
  const std::wstring_view fraction =
      point == std::wstring_view::npos ? std::wstring_view() : after.substr(point + 1);
  if (whole.empty() || whole.size() > 9 || !allDigits(whole) || !allDigits(fraction)) return false;
  if (point == std::wstring_view::npos) {
    // Hours and minutes: 12:30 is half past twelve, 24:00 a whole day.
    if (before.empty() || before.size() > kMaxHourDigits || !allDigits(before) || whole.size() > 2)
      return false;
    const double minutes = digitsValue(whole);
    if (minutes > 59) return false;
    out = (digitsValue(before) * 60 + minutes) / 1440;
    return true;
  }
  // Minutes and whole seconds as a time of day; the fraction of a second is
  // added to it, so that 59.5 seconds stays within its minute.
  const std::wstring time = L"0:" + std::wstring(before) + L":" + std::wstring(whole);
  platform::ole::Variant source;
  source.type = platform::ole::VT_BSTR;
  source.text = time;
  platform::ole::Variant date;
  const bool ok = platform::ole::VariantChangeType(date, source, platform::ole::VT_DATE) ==
                  platform::ole::ConversionStatus::Ok;
  platform::ole::VariantClear(source);
  if (!ok || !std::isfinite(date.number)) return false;
  const std::string fractionDigits = "0." + std::string(fraction.begin(), fraction.end()) + "0";
  out = date.number + std::strtod(fractionDigits.c_str(), nullptr) / 86400.0;
  return true;
}

bool ReferenceNamer::dateOrderPlausible(std::wstring_view text) {
  if (platform::ole::GetLocaleInfoW(platform::ole::LOCALE_IDATE) != L"1") return true;
  const std::size_t slash = text.find(L'/');
  if (slash == std::wstring_view::npos) return true;
  std::size_t i = slash + 1;
  return readBoundedNumber(text, i, 12) >= 0;
}

}  // namespace kelvo
