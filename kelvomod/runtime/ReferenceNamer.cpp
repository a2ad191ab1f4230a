/*
 * Turns reference and name texts of a model into symbols, and literal texts into values. A text is
 * parsed into a cell range, the range is written back as one canonical lower-case key, and the
 * symbol table is searched by that key, so different spellings of a cell meet in one symbol.
 * resolveReference also consults the defined names and links the symbol to formula cells, a
 * containing range and a table; resolveName only finds or makes the symbol. These steps depend on
 * currentSheet, sheetNames, definedNames and tableSymbols, which must be filled before texts are
 * resolved.
 */
#include "kelvomod/runtime/ReferenceNamer.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/ColumnLetters.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ModelTextFile.h"
#include "kelvomod/runtime/ModelTextUtf8.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/runtime/OleDateSerial.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "platform/ole/TextScan.h"
#include "platform/ole/Variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>

namespace kelvo {
namespace {

// The last date serial: 9999-12-31.
constexpr double kLastDateSerial = 2958465;

bool coversSeveralCells(const CellLocation& l) {
  return l.lastRow != l.row || l.lastColumn != l.column;
}

// Rows or columns of a range counted from first to last; -1 when the count
// does not fit 32 bits (which no array can hold).
std::int32_t spanOf(std::int64_t first, std::int64_t last) {
  // The difference is taken in 64 bits so that it cannot overflow before the check; rows 3 to 7
  // give 5.
  const std::int64_t n = last - first + 1;
  return n > std::numeric_limits<std::int32_t>::max() ? -1 : static_cast<std::int32_t>(n);
}

// The decimal digits of a row number (at least 1); std::to_wstring goes
// through the C library's wide formatting, a cost on every name resolved.
void appendRowDigits(std::int32_t row, std::wstring& out) {
  // Ten digits hold the largest 32-bit row, 2147483647. They are produced from the last to the
  // first, so row 305 is stored as 5, 0, 3 and read out backwards.
  wchar_t digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<wchar_t>(L'0' + row % 10);
    row /= 10;
  } while (row > 0);
  while (count > 0) out.push_back(digits[--count]);
}

bool appendCell(std::int32_t row, std::int32_t column, std::wstring& out) {
  // The row is tested first, so a bad row adds nothing to out. Row 12 of column 28 gives ab12.
  if (row < 1 || !appendColumnLetters(column, L'a', out)) return false;
  appendRowDigits(row, out);
  return true;
}

// The text is a single cell written as its canonical text would write it:
// one to three lower-case letters, then a row without leading zeros.
bool isCanonicalCellText(std::wstring_view text) {
  std::size_t letters = 0;
  while (letters < text.size() && text[letters] >= L'a' && text[letters] <= L'z') ++letters;
  // A text of letters alone is a name and not a cell, and a row that starts with 0, as in a01, is
  // not how a key is written.
  if (letters == 0 || letters > 3 || letters == text.size() || text[letters] == L'0') return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(letters), text.end(),
                     [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The key of a reference parsed into range: the text itself when it is
// already the canonical text of the cell (nothing copied), else the
// canonical text, written into canonical.
std::wstring_view referenceKey(const ReferenceNamer& namer, std::wstring_view text,
                               const CellLocation& range, std::wstring& canonical) {
  // A range on another sheet needs the sheet prefix in its key even when the text is a plain a1.
  // The returned view may point into canonical, which therefore has to outlive it.
  const bool ownSheet = range.sheet == 0 || range.sheet == namer.currentSheet;
  if (ownSheet && isCanonicalCellText(text)) return text;
  namer.cellText(range, canonical);
  return canonical;
}

// A position inside brackets: a decimal number, blanks allowed around it.
bool readPosition(std::wstring_view text, std::int32_t& out) {
  while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
  // Nine digits at most keep the sum below within 32 bits, since 999999999 is less than
  // 2147483647.
  if (text.empty() || text.size() > 9) return false;
  out = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    out = out * 10 + (c - L'0');
  }
  return true;
}

// Selects position p of n (0: all of them) as first and last; false when p
// lies outside 0..n.
template <class T>
bool selectPositions(std::int32_t p, std::int32_t n, T& first, T& last) {
  // Of 4 positions, p = 3 selects 3 to 3 and p = 0 selects 1 to 4. The outputs stay untouched on
  // failure.
  if (p < 0 || p > n) return false;
  first = static_cast<T>(p == 0 ? 1 : p);
  last = static_cast<T>(p == 0 ? n : p);
  return true;
}

}  // namespace

// The symbol table is looked up once, here, so the context must already have it; without it
// resolveReference and resolveName return null.
ReferenceNamer::ReferenceNamer(Context* c)
    : context(c), symbols(c ? c->symbolTable.get() : nullptr) {
  if (context) context->modelTextMode = true;
}

ReferenceNamer* ReferenceNamer::create(Context* context, const wchar_t* fileName,
                                       const wchar_t* text) {
  if (!context) return nullptr;
  // The context owns the namer, and an earlier one is destroyed by this assignment. The new namer
  // is installed before loading, so a failed load still returns a usable pointer, with the error
  // recorded in the context.
  context->referenceNamer = std::make_unique<ReferenceNamer>(context);
  ReferenceNamer* namer = context->referenceNamer.get();
  if (!namer->loadText(fileName, text))
    context->setError(kErrorMissingModel, namer->loadFailure_.c_str());
  return namer;
}

// A given text wins over the file name, and fromFile tells which source was used. With neither,
// the call succeeds and modelText stays as it was. On failure loadFailure_ holds the message that
// create passes on.
bool ReferenceNamer::loadText(const wchar_t* fileName, const wchar_t* text) {
  fromFile = 0;
  loadFailure_.clear();
  if (text) {
    try {
      modelText = encodeModelText(text);
    } catch (const std::bad_alloc&) {
      loadFailure_ = L"There is not enough memory for the model text";
      return false;
    }
    return true;
  }
  if (!fileName) return true;
  fromFile = 1;
  switch (readModelTextFile(std::filesystem::path(Vexaro::pathBytes(fileName)), modelText)) {
    case ModelFileStatus::ok:
      return true;
    case ModelFileStatus::tooLarge:
      loadFailure_ = L"The model file is larger than " + modelFileLimitText();
      return false;
    case ModelFileStatus::cannotOpen:
      break;
  }
  loadFailure_ = L"The model file cannot be opened";
  return false;
}

// Writes the canonical key of a location. With currentSheet 1, rows 1 to 3 of columns 1 to 2 on
// sheet 2 give s2!a1:b3, and on sheet 1 just a1:b3. The prefix uses the sheet number, so the key
// does not depend on how the sheet name was spelled. When a corner cannot be written, out is left
// empty.
bool ReferenceNamer::cellText(const CellLocation& location, std::wstring& out) const {
  out.clear();
  std::wstring text;
  if (!appendCell(location.row, location.column, text)) return false;
  if (coversSeveralCells(location)) {
    text += L':';
    if (!appendCell(location.lastRow, location.lastColumn, text)) return false;
  }
  if (location.sheet != 0 && location.sheet != currentSheet) {
    out = L"s";
    appendRowDigits(location.sheet, out);
    out += L'!';
    out += text;
    return true;
  }
  out = std::move(text);
  return true;
}

// Returns 0 when the text is no reference. out.sheet stays 0 here when the text names no sheet,
// which the callers replace by a sheet of their own; a sheet name that is not known fails at once.
std::int32_t ReferenceNamer::parseReference(std::wstring_view text, CellLocation& out, bool a1) {
  out.sheet = 0;
  const std::size_t bang = text.find(L'!');
  if (bang != std::wstring_view::npos) {
    std::wstring_view sheet = text.substr(0, bang);
    // The quotes around a sheet name are not part of it: 'My Data'!a1 is compared as My Data.
    if (sheet.starts_with(L'\'')) sheet.remove_prefix(1);
    if (sheet.ends_with(L'\'')) sheet.remove_suffix(1);
    // Sheet numbers are 8-bit: sheets past 255 cannot be named.
    const std::size_t named = std::min<std::size_t>(sheetNames.size(), 255);
    // The sheet number is the position in sheetNames plus one, as 0 means no sheet. The loop ends
    // at the first match.
    for (std::size_t i = 0; i < named && out.sheet == 0; ++i)
      if (equalsIgnoringAsciiCase(sheetNames[i], sheet))
        out.sheet = static_cast<std::uint8_t>(i + 1);
    if (out.sheet == 0) return 0;
  }
  return a1 ? parseA1Cell(text, out) : parseR1C1Cell(text, out);
}

Symbol* ReferenceNamer::createReferenceSymbol(std::wstring_view key, const CellLocation& location) {
  Symbol* s = symbols->findOrInsert(key);
  return s ? makeReferenceSymbol(s, location) : nullptr;
}

// Turns a symbol into a reference. A range of several cells gets an array of its size, so a2:c5
// becomes 4 rows by 3 columns; null is returned when that array cannot be made.
Symbol* ReferenceNamer::makeReferenceSymbol(Symbol* s, const CellLocation& location) {
  s->kind = symbolkind::reference;
  if (coversSeveralCells(location) &&
      !s->value.makeArray(spanOf(location.row, location.lastRow),
                          spanOf(location.column, location.lastColumn)))
    return nullptr;
  // A text that is not a valid range leaves the symbol without a location, and findTableFor then
  // passes over it.
  if (location.isValid()) {
    s->value.location = std::make_unique<CellLocation>();
    s->value.location->assign(location);
  }
  return s;
}

// Appends the formula symbols of the range's cells to the list of s, row by row and by column
// within a row, whichever of the two searches below is used.
void ReferenceNamer::linkFormulaCells(Symbol& s, const CellLocation& range) {
  const std::int64_t rows = std::int64_t{range.lastRow} - range.row + 1;
  const std::int64_t columns = std::int64_t{range.lastColumn} - range.column + 1;
  if (rows < 1 || columns < 1) return;
  CellLocation cell;
  cell.sheet = range.sheet;
  std::wstring name;
  const auto isFormula = [](const Symbol* f) { return f && (f->flags & symbolflag::hasFormula); };
  // One lookup per cell pays off only while there are no more cells than symbols: 10 by 10 cells
  // among 500 symbols take 100 lookups. The product is formed in 64 bits because whole-sheet
  // ranges are large.
  if (rows * columns <= symbols->lastId) {
    for (std::int32_t r = range.row; r <= range.lastRow; ++r)
      for (std::int32_t c = range.column; c <= range.lastColumn; ++c) {
        cell.row = cell.lastRow = r;
        cell.column = cell.lastColumn = static_cast<std::int16_t>(c);
        if (!cellText(cell, name)) continue;
        if (Symbol* f = symbols->find(name); isFormula(f)) s.list.append(f, false);
      }
    return;
  }
  // A range of more cells than there are symbols (a whole column or sheet):
  // the formula symbols named after one of its cells and located there are
  // found by visiting the symbols instead, then taken row by row.
  std::vector<Symbol*> formulas;
  symbols->forEachSymbol([&](Symbol* f) {
    const CellLocation* at = f->value.location.get();
    // A location with nonzero flags is not a plain sheet cell. The location is tested for null
    // before its fields are read.
    if (!isFormula(f) || !at || at->flags != 0 || at->sheet != range.sheet ||
        coversSeveralCells(*at))
      return;
    if (at->row < range.row || at->row > range.lastRow || at->column < range.column ||
        at->column > range.lastColumn)
      return;
    cell.row = cell.lastRow = at->row;
    cell.column = cell.lastColumn = at->column;
    // The name must equal the cell's own key. Another symbol located at the same cell, such as a
    // defined name, would not be found by the cell-by-cell search either.
    if (cellText(cell, name) && name == f->name) formulas.push_back(f);
  });
  // The symbols are not visited in cell order, so sorting restores the order that the cell-by-cell
  // search gives. Each location was checked for null when the symbol was collected.
  std::sort(formulas.begin(), formulas.end(), [](const Symbol* a, const Symbol* b) {
    const CellLocation& x = *a->value.location;
    const CellLocation& y = *b->value.location;
    return x.row != y.row ? x.row < y.row : x.column < y.column;
  });
  for (Symbol* f : formulas) s.list.append(f, false);
}

// Finds or makes the symbol of a reference or defined name and completes its links once. When a
// symbol is returned, found is true only if it had already been resolved; a symbol that existed
// but is resolved by this call reports false.
Symbol* ReferenceNamer::resolveReference(std::int32_t sheetHint, std::wstring_view text,
                                         bool* found, const wchar_t* suffix, bool noCreate) {
  if (found) *found = false;
  if (!symbols) return nullptr;
  CellLocation range;
  const bool parsed = parseReference(text, range, true) != 0;
  std::wstring owned;  // the key when it is not the text itself
  std::wstring_view key = text;
  if (parsed) {
    // A sheet in the text itself comes first, then the hinted sheet, then the current one.
    if (range.sheet == 0) {
      if (sheetHint > 0)
        range.sheet = static_cast<std::uint8_t>(sheetHint);
      else if (currentSheet > 0)
        range.sheet = static_cast<std::uint8_t>(currentSheet);
    }
    key = referenceKey(*this, text, range, owned);
  }
  if (suffix) {
    // key may be a view of owned, so the joined text is built as a separate string before owned is
    // replaced.
    owned = std::wstring(key) + suffix;
    key = owned;
  }

  Symbol* s = symbols->find(key);
  Symbol* functionName = nullptr;
  // A function's symbol does not count as a hit. A cell key can spell a function name, as log10
  // does; for a parsed reference the symbol set aside becomes the candidate, while for other texts
  // the defined names are asked instead.
  if (s && s->kind == symbolkind::function) std::swap(s, functionName);
  if (s) {
    if (found) *found = true;
    if (s->flags & symbolflag::resolved) return s;
  } else {
    Symbol* candidate = functionName;
    if (!parsed) {
      // A defined name: first qualified by the hinted sheet, then as it is.
      candidate = nullptr;
      const bool otherSheet = sheetHint > 0 && sheetHint != currentSheet &&
                              static_cast<std::size_t>(sheetHint) <= sheetNames.size();
      const std::wstring name(key);
      if (name.find(L'!') == std::wstring::npos && otherSheet) {
        // With hint 2 and a second sheet called My Data, rate is looked up as 'My Data'!rate; the
        // quotes are added only for a name with a blank.
        const std::wstring& sheet = sheetNames[static_cast<std::size_t>(sheetHint) - 1];
        const std::wstring qualified =
            (sheet.find(L' ') != std::wstring::npos ? L"'" + sheet + L"'" : sheet) + L"!" + name;
        candidate = findDefinedName(qualified.c_str());
      }
      // A function found under the qualified name is passed over as well, and the plain name is
      // tried.
      if (!candidate || candidate->kind == symbolkind::function)
        candidate = findDefinedName(name.c_str());
    }
    if (candidate) {
      // The name's own location replaces the parsed range, so the links below are made for the
      // cells it stands for.
      if (candidate->value.location) range.assign(*candidate->value.location);
      if (found) *found = true;
      if (candidate->flags & symbolflag::resolved) return candidate;
      s = candidate;
    }
  }
  if (!s) {
    // noCreate prevents only the making of a symbol; one that exists is still linked and marked
    // below.
    if (noCreate) return nullptr;
    s = createReferenceSymbol(key, range);
    if (!s) return nullptr;
  }

  if (coversSeveralCells(range) && range.flags == 0 && !(s->flags & symbolflag::hasFormula))
    linkFormulaCells(*s, range);
  if (range.isValid() && range.flags == 0) s->list.append(symbols->findContainingRange(s), true);
  // Called for its effect of appending the table to the symbol's list.
  findTableFor(s);
  // The mark makes later calls return early. Without it each call would append the same links
  // again.
  s->flags |= symbolflag::resolved;
  if (found) *found = false;
  return s;
}

// Unlike resolveReference, this neither asks the defined names nor links or marks the symbol.
Symbol* ReferenceNamer::resolveName(std::wstring_view text, bool* found) {
  if (found) *found = false;
  if (!symbols) return nullptr;
  CellLocation range;
  std::wstring canonical;
  std::wstring_view key = text;
  if (parseReference(text, range, true) != 0) {
    if (range.sheet == 0) range.sheet = static_cast<std::uint8_t>(currentSheet);
    key = referenceKey(*this, text, range, canonical);
  }
  // One search both finds the name and makes its symbol.
  const std::int32_t lastId = symbols->lastId;
  Symbol* s = symbols->findOrInsert(key);
  if (!s) return nullptr;
  // Ids rise, so an id above the last one seen before the search belongs to a symbol just made:
  // with lastId 40, a new symbol has 41. Only then is it set up as a reference.
  if (s->id > lastId) return makeReferenceSymbol(s, range);
  if (found) *found = true;
  return SymbolTable::noteUse(s);
}

Symbol* ReferenceNamer::findDefinedName(const wchar_t* name) const {
  if (!name) return nullptr;
  // The lookup is in lower case, so the keys of definedNames must be stored that way.
  const auto found = definedNames.find(lowerAscii(name));
  return found == definedNames.end() ? nullptr : found->second;
}

// The first table in the order of tableSymbols whose range meets the symbol's location is taken. A
// table is never appended to its own list, though it is still returned.
Symbol* ReferenceNamer::findTableFor(Symbol* s) {
  if (!s || (s->flags & symbolflag::hasFormula) || !s->value.location) return nullptr;
  for (Symbol* t : tableSymbols) {
    const CellLocation* range = t && t->value.linked ? t->value.linked->location.get() : nullptr;
    if (!range || !range->intersects(*s->value.location)) continue;
    if (t != s) s->list.append(t, true);
    return t;
  }
  return nullptr;
}

// Position 3 of a single row or column gives name[3], row 2 and column 3 of a larger array give
// name[2,3], and a single value keeps the bare name.
std::wstring ReferenceNamer::indexedName(std::wstring_view name, std::int32_t row,
                                         std::int32_t column, std::int32_t rows,
                                         std::int32_t columns) {
  std::wstring out(name);
  if (rows == 1 && columns == 1) return out;
  if (rows == 1)
    out += L"[" + std::to_wstring(column) + L"]";
  else if (columns == 1)
    out += L"[" + std::to_wstring(row) + L"]";
  else
    out += L"[" + std::to_wstring(row) + L"," + std::to_wstring(column) + L"]";
  return out;
}

// Null has two meanings: notArray is true when the text before the bracket is no array symbol, and
// false when the brackets or positions are wrong.
Symbol* ReferenceNamer::resolveIndexedName(std::wstring_view text, CellLocation& out,
                                           bool& notArray) {
  out.clear();
  notArray = false;
  const std::size_t open = text.find(L'[');
  const std::size_t close = text.find(L']');
  if (open == std::wstring_view::npos || close == std::wstring_view::npos || close < open)
    return nullptr;
  Symbol* a = symbols ? symbols->find(std::wstring(text.substr(0, open))) : nullptr;
  if (!a || a->value.kind != kind::array || !a->value.array) {
    notArray = true;
    return nullptr;
  }
  const std::wstring_view inside = text.substr(open + 1, close - open - 1);
  const std::size_t comma = inside.find(L',');
  std::int32_t r = 0;
  // Without a comma the number is a row of the first column.
  std::int32_t c = 1;
  if (!readPosition(inside.substr(0, comma), r)) return nullptr;
  if (comma != std::wstring_view::npos && !readPosition(inside.substr(comma + 1), c))
    return nullptr;
  const ValueArray& array = *a->value.array;
  // For a 4 by 3 array, [0,2] selects rows 1 to 4 of column 2.
  if (!selectPositions(r, array.rows, out.row, out.lastRow) ||
      !selectPositions<std::int16_t>(c, array.columns, out.column, out.lastColumn)) {
    // The rows may already be set when the column fails, so out is emptied again.
    out.clear();
    return nullptr;
  }
  // Marks out as positions inside an array; resolveReference and linkFormulaCells skip locations
  // with nonzero flags.
  out.flags = 1;
  return a;
}

bool ReferenceNamer::textToValue(std::int32_t type, std::wstring_view text, Value& value,
                                 const CellLocation* location) {
  const std::size_t percentAt = text.find(L'%');
  const bool percent = percentAt != std::wstring_view::npos;
  const std::wstring_view working = text.substr(0, percentAt);
  // With integerSwitch on, a text that has a location becomes 0 whatever it says.
  if ((location && integerSwitch) || type == texttype::zero) {
    value.setInteger(0);
    return true;
  }
  const auto asBoolean = [&] {
    const double x = textToBoolean(working);
    if (!std::isfinite(x)) return false;
    value.setBoolean(x != 0);
    return true;
  };
  const auto asNumber = [&] {
    double x = textToNumber(working);
    if (!std::isfinite(x)) return false;
    // The division comes before the integer test, so 300% becomes the integer 3 and 25% the number
    // 0.25.
    if (percent) x /= 100;
    if (isIntegral(x)) {
      value.setKind(kind::integer);
      value.number = x;
    } else {
      value.setNumber(x);
    }
    return true;
  };
  switch (type) {
    case texttype::boolean:
      return asBoolean();
    case texttype::number:
      return asNumber();
    case texttype::date: {
      if (percent) return false;
      const double d = textToDate(working);
      if (!std::isfinite(d)) return false;
      value.setNumber(d);
      return true;
    }
    // A number is tried before a date and a boolean last. A text that reads as a date in an
    // implausible order fails outright, without the boolean attempt.
    case texttype::any: {
      if (asNumber()) return true;
      if (!percent) {
        const double d = textToDate(working);
        if (std::isfinite(d)) {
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

double ReferenceNamer::textToBoolean(std::wstring_view text) {
  if (equalsIgnoringAsciiCase(text, L"true")) return 1;
  if (equalsIgnoringAsciiCase(text, L"false")) return 0;
  return kNaN;
}

double ReferenceNamer::textToNumber(std::wstring_view text) {
  // Decimal syntax only: leading blanks, a sign, digits with an optional
  // point, an optional exponent; no hexadecimal, infinity or NaN texts.
  while (!text.empty() && platform::ole::isBlank(text.front())) text.remove_prefix(1);
  // std::from_chars takes a minus sign but no plus, so the plus is removed here; +-5 would then
  // pass as -5 and is refused.
  if (text.starts_with(L'+')) {
    text.remove_prefix(1);
    if (text.starts_with(L'-')) return kNaN;
  }
  std::string plain;
  for (wchar_t c : text) {
    if (!((c >= L'0' && c <= L'9') || c == L'.' || c == L'e' || c == L'E' || c == L'-' ||
          c == L'+'))
      return kNaN;
    plain.push_back(static_cast<char>(c));
  }
  double x = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), x);
  // The whole text must be used: 1.5-2 stops after 1.5 and gives NaN, as do an empty text and one
  // out of range such as 1e999.
  if (error != std::errc() || end != plain.data() + plain.size()) return kNaN;
  return x;
}

double ReferenceNamer::textToDate(std::wstring_view text) {
  double time = 0;
  // A text that is only a time returns its value directly, without the serial limits below.
  if (parseTimeText(text, time)) return time;
  platform::ole::Variant source;
  source.type = platform::ole::VT_BSTR;
  source.text = text;
  platform::ole::Variant date;
  const bool ok = platform::ole::VariantChangeType(date, source, platform::ole::VT_DATE) ==
                  platform::ole::ConversionStatus::Ok;
  // Cleared before the result is tested, so that both outcomes release the source.
  platform::ole::VariantClear(source);
  if (!ok) return kNaN;
  const double serial = serial1900FromOleDate(date.number);
  // The limit holds for the time of day too: noon of the last day, 2958465.5, is refused.
  if (!std::isfinite(serial) || serial <= 0 || serial > kLastDateSerial) return kNaN;
  return serial;
}

}  // namespace kelvo
