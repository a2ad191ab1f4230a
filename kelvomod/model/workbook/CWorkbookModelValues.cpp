// The workbook model's parsers and recognisers of reference and formula
// texts, and its conversions of cell texts and host cells into values.
#include "kelvomod/model/workbook/CWorkbookModel.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Value.h"

#include <array>
#include <cmath>
#include <utility>

namespace kelvo {
namespace {

constexpr std::int32_t kWorkbookMaxRow = 1048576;
constexpr std::int32_t kWorkbookMaxColumn = 16384;

bool isSpaceOrTab(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view withoutLeadingBlanks(std::wstring_view text) {
  while (!text.empty() && isSpaceOrTab(text.front())) text.remove_prefix(1);
  return text;
}

std::wstring_view withoutBlanks(std::wstring_view text) {
  text = withoutLeadingBlanks(text);
  while (!text.empty() && isSpaceOrTab(text.back())) text.remove_suffix(1);
  return text;
}

// The worksheet error number a host cell holds, written signed or unsigned
// (0x800A07D0 on); 0 for a number that is neither.
std::int32_t worksheetErrorOf(double number) {
  // Written as a negated test so that NaN, too, gives 0. Within the range, the casts bring both
  // spellings to one number: 2148141008 and -2146826288 both stand for 0x800A07D0 and both come
  // out as -2146826288.
  if (!(number >= -2147483648.0 && number < 4294967296.0)) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(number)));
}

std::wstring_view withoutLeadingQuote(std::wstring_view text) {
  if (text.starts_with(L'\'')) text.remove_prefix(1);
  return text;
}

}  // namespace

bool CWorkbookModel::parseA1(std::wstring_view text, CellLocation& location) {
  return ReferenceNamer::parseA1Cell(text, location);
}

bool CWorkbookModel::parseR1C1(std::wstring_view text, CellLocation& location) {
  return ReferenceNamer::parseR1C1Cell(text, location);
}

// Looks before the first '!' for a bracketed book, as in [1]Sheet1!A1, or else for a workbook
// extension.
bool CWorkbookModel::isExternalBookReference(std::wstring_view text) {
  const std::size_t bang = text.find(L'!');
  if (bang == std::wstring_view::npos) return false;
  const std::wstring_view before = text.substr(0, bang);
  const std::size_t open = before.find(L'[');
  // The search for ']' starts two places after '[', so at least one character must stand between
  // them: [1]S!A1 passes and []S!A1 does not.
  if (open != std::wstring_view::npos)
    return open + 2 <= text.size() && text.find(L']', open + 2) != std::wstring_view::npos;
  for (std::wstring_view extension : {L".xls", L".xlsx", L".xlsm", L".xla"})
    if (before.find(extension) != std::wstring_view::npos) return true;
  return false;
}

// path is written only on success. 'C:\d\[b.xlsx]S'!A1 gives C:\d\b.xlsx: the folder without its
// opening quote, joined to the name inside the brackets, with the sheet left out.
bool CWorkbookModel::externalBookName(std::wstring_view text, std::wstring& path) {
  const std::size_t bang = text.find(L'!');
  if (bang == std::wstring_view::npos) return false;
  const std::size_t open = text.substr(0, bang).find(L'[');
  if (open != std::wstring_view::npos) {
    const std::size_t close = text.find(L']', open + 1);
    if (close == std::wstring_view::npos) return false;
    path = std::wstring(withoutLeadingQuote(text.substr(0, open))) +
           std::wstring(text.substr(open + 1, close - open - 1));
    return true;
  }
  // Without brackets the whole text before '!' is the book, so a closing quote there is dropped as
  // well: 'b.xlsx'!Total gives b.xlsx. Testing bang > 0 keeps the index valid for a text that
  // begins with '!'.
  const std::size_t end = bang > 0 && text[bang - 1] == L'\'' ? bang - 1 : bang;
  const std::wstring_view book = text.substr(0, end);
  bool named = false;
  for (std::wstring_view extension : {L".xlsx", L".xls", L".xlsm", L".xla"})
    named = named || book.find(extension) != std::wstring_view::npos;
  if (!named) return false;
  path = withoutLeadingQuote(book);
  return true;
}

namespace {

// The names of TABLE in the host languages that have their own, by the
// language's identifier.
constexpr std::array<std::pair<std::int32_t, std::wstring_view>, 12> kLocalTableNames = {{
    {5, L"TABELOVAT("},
    {6, L"TABEL("},
    {19, L"TABEL("},
    {7, L"MEHRFACHOPERATION("},
    {10, L"TABLA("},
    {11, L"TAULUKKO("},
    {16, L"TABELLA("},
    {20, L"TABELL("},
    {21, L"TABELA("},
    {22, L"TABELA("},
    {29, L"SKAPA.TABELL("},
    {31, L"TABLO("},
}};

}  // namespace

// TABLE( counts whatever the host language, a local name only when its language is the model's
// languageCode. Both are matched in capitals, anywhere in the formula.
bool CWorkbookModel::isDataTableFormula(std::wstring_view formula) const {
  if (formula.find(L"TABLE(") != std::wstring_view::npos) return true;
  for (const auto& [language, name] : kLocalTableNames)
    if (language == languageCode) return formula.find(name) != std::wstring_view::npos;
  return false;
}

// A quick test that needs no language: false rules out isDataTableFormula for each language of the
// table, while true only means that it is worth asking, since TAB may also begin another name.
bool CWorkbookModel::mayCallDataTable(std::wstring_view formula) {
  // Each name of TABLE holds "TAB", but for TAULUKKO( and
  // MEHRFACHOPERATION(: one pass over the formula finds any of them.
  for (std::size_t i = 0; i < formula.size(); ++i) {
    if (formula[i] != L'T' && formula[i] != L'M') continue;
    const std::wstring_view rest = formula.substr(i);
    if (rest.starts_with(L"TAB") || rest.starts_with(L"TAULUKKO(") ||
        rest.starts_with(L"MEHRFACHOPERATION("))
      return true;
  }
  return false;
}

// An '=' with nothing but blanks after it is no formula. When valueText is given and matches the
// text but for case and leading blanks, the text counts as a plain value; with null the form alone
// decides.
bool CWorkbookModel::isFormulaText(std::wstring_view text, const std::wstring* valueText) {
  const std::wstring_view formula = withoutLeadingBlanks(text);
  if (!formula.starts_with(L'=') || withoutLeadingBlanks(formula.substr(1)).empty()) return false;
  return !valueText || !equalsIgnoringAsciiCase(formula, withoutLeadingBlanks(*valueText));
}

bool CWorkbookModel::readMinutesSeconds(std::wstring_view text, double& out) {
  return ReferenceNamer::parseTimeText(text, out);
}

bool CWorkbookModel::dateOrderPlausible(std::wstring_view text) {
  return ReferenceNamer::dateOrderPlausible(text);
}

// Returns false with value untouched when the text does not convert. The order matters: a time
// text is taken first whatever the type, then come the cases that give 0, and only then does type
// choose the conversion.
bool CWorkbookModel::textToValue(std::int32_t type, const std::wstring& cellText, Value& value,
                                 const CellRef* cell) {
  // A spreadsheet reads a number, a date or a truth value with spaces
  // around it as if they were not there (" 10 " is 10).
  const std::wstring_view text = withoutBlanks(cellText);
  // Without a '%', substr with npos keeps the whole text. 12.5% is read as 12.5 and later divided
  // to 0.125.
  const std::size_t percentAt = text.find(L'%');
  const bool percent = percentAt != std::wstring::npos;
  const std::wstring_view working = text.substr(0, percentAt);
  if (!percent) {
    double time = 0;
    if (readMinutesSeconds(text, time)) {
      value.setNumber(time);
      return true;
    }
  }
  const std::int32_t slot = context_ ? context_->threadIndex() : -1;
  // The sheet's flag is asked for only when a cell is given; cellToValue passes null, so it has no
  // say there.
  if ((cell && sheetHostFlag(cell->book, cell->sheet, slot) != 0) || type == texttype::zero) {
    value.setInteger(0);
    return true;
  }
  const auto asBoolean = [&] {
    const double b = ReferenceNamer::textToBoolean(working);
    if (!std::isfinite(b)) return false;
    value.setBoolean(b != 0);
    return true;
  };
  const auto asNumber = [&] {
    double x = ReferenceNamer::textToNumber(working);
    if (!std::isfinite(x)) return false;
    if (percent) x /= 100;
    value.setNumber(x);
    // The kind is chosen from the number after the division, so 300% becomes the integer 3 and 50%
    // the number 0.5.
    if (isIntegral(x)) value.kind = kind::integer;
    return true;
  };
  switch (type) {
    case texttype::boolean:
      return asBoolean();
    case texttype::number:
      return asNumber();
    case texttype::date: {
      // NaN stands for no date, so a text with a percent sign fails here just as an unreadable
      // date does.
      const double d = percent ? kNaN : ReferenceNamer::textToDate(working);
      if (!std::isfinite(d)) return false;
      value.setNumber(d);
      return true;
    }
    // Number goes before date, so a text that both could read becomes a number; a truth value is
    // tried last.
    case texttype::any: {
      if (asNumber()) return true;
      if (!percent) {
        const double d = ReferenceNamer::textToDate(working);
        if (std::isfinite(d)) {
          // A date of implausible order ends the attempt without a try as a truth value, and
          // cellToValue then stores the text as it stands.
          if (!dateOrderPlausible(working)) return false;
          value.setNumber(d);
          return true;
        }
      }
      return asBoolean();
    }
    default:
      return false;
  }
}

// Returns whether value was written: each case first compares with what value already holds and
// returns false when they agree.
bool CWorkbookModel::cellToValue(const InlineCell& cell, Value& value, bool convertText) {
  switch (cell.type) {
    case InlineCell::Type::empty:
      if (value.kind == kind::empty && value.number == 0) return false;
      value.release();
      return true;
    case InlineCell::Type::boolean: {
      const bool b = cell.number != 0;
      if (value.kind == kind::boolean && (value.number != 0) == b) return false;
      value.setBoolean(b);
      return true;
    }
    case InlineCell::Type::integer:
    case InlineCell::Type::number: {
      const ValueKind k = cell.type == InlineCell::Type::integer ? kind::integer : kind::number;
      // The kind is compared as well as the number, so an integer 3 over a number 3 is a change.
      if (value.kind == k && value.number == cell.number) return false;
      value.setNumber(cell.number);
      value.kind = k;
      return true;
    }
    case InlineCell::Type::error: {
      // Going through worksheetErrorOf makes the signed and unsigned forms of one error compare as
      // equal.
      const auto code =
          static_cast<ErrorValueCode>(fromWorksheetErrorValue(worksheetErrorOf(cell.number)));
      if (value.kind == kind::error && errorValueFromNumber(value.number) == code) return false;
      value.setError(code);
      return true;
    }
    case InlineCell::Type::text: {
      const std::wstring text = cell.text ? *cell.text : std::wstring();
      // A difference of case alone is no change, so value keeps its old spelling. A converted text
      // leaves a kind other than text, so the same cell reports a change again on the next call.
      if (value.kind == kind::text && equalsIgnoringAsciiCase(value.text, text)) return false;
      if (!convertText || !textToValue(texttype::any, text, value, nullptr)) value.setString(text);
      return true;
    }
    // A cell type without a case above becomes the error errorvalue::value.
    default:
      if (value.kind == kind::error && errorValueFromNumber(value.number) == errorvalue::value)
        return false;
      value.setError(errorvalue::value);
      return true;
  }
}

// Moves only the last row and column, never the first ones, and returns whether either moved.
bool CWorkbookModel::trimToUsedRange(CellLocation& location, const CellLocation& used,
                                     bool always) {
  if (location.isInside(used)) return false;
  // Unless always is set, a range is cut only when it reaches the last row or column a sheet can
  // have, as whole columns and rows do.
  if (!always && location.lastColumn < kWorkbookMaxColumn && location.lastRow < kWorkbookMaxRow)
    return false;
  bool cut = false;
  // With used.lastRow at 50, rows 1 to 1048576 become 1 to 50. Rows 60 to 1048576 stay, since an
  // end at 50 would lie before their start.
  if (used.lastRow >= location.row && used.lastRow < location.lastRow) {
    location.lastRow = used.lastRow;
    cut = true;
  }
  if (used.lastColumn >= location.column && used.lastColumn < location.lastColumn) {
    location.lastColumn = used.lastColumn;
    cut = true;
  }
  return cut;
}

}  // namespace kelvo
