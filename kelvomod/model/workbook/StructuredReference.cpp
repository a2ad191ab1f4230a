/*
 * Turns a structured table reference into a rectangle of cells. begin must succeed first: it reads
 * the table name, picks the table and leaves the cursor at the first item. resolve then pulls
 * tokens one at a time, turns each item into a rectangle cut from the table's range, widens over
 * ":" and intersects over the list separator. The methods share the cursor, the current token in
 * kind_ and name_, and a flag that any unmatched item sets.
 */
#include "kelvomod/model/workbook/StructuredReference.h"

#include "kelvomod/formula/FormulaCharClass.h"
#include "kelvomod/model/workbook/WorkbookRecords.h"
#include "kelvomod/runtime/AsciiCase.h"

#include <array>
#include <utility>

namespace kelvo {
namespace {

constexpr wchar_t kReferenceStop = 127;  // ends a reference text as its end does
constexpr std::uint32_t kSpanishLanguage = 10;

bool isReferenceBlank(wchar_t c) {
  return charClass(c, 0, false, false) == FormulaCharClass::Blank;
}

// A copy of the table range (no mask).
void copyTableArea(const CellLocation& from, CellLocation& to) { to.assign(from); }

}  // namespace

bool replaceFirstText(std::wstring& text, std::wstring_view searched,
                      std::wstring_view replacement) {
  const std::size_t at = text.find(searched);
  if (at == std::wstring::npos) return false;
  text.replace(at, searched.size(), replacement);
  return true;
}

void ReferenceTextCursor::setText(std::wstring_view t) {
  text.assign(t);
  position = 0;
}

wchar_t ReferenceTextCursor::next() {
  if (position >= text.size()) return L'\0';
  ++position;
  while (position < text.size() && (text[position] == L'\n' || text[position] == L'\r')) ++position;
  return current();
}

bool StructuredReference::begin(std::wstring_view text, const CellLocation* formulaCell,
                                const WorkbookRecord& book, std::uint32_t languageCode,
                                wchar_t listSeparator) {
  if (!formulaCell || text.find(L'[') == std::wstring_view::npos ||
      text.find(L'!') != std::wstring_view::npos || text.size() >= kTextLimit)
    return false;
  formulaCell_ = formulaCell;
  languageCode_ = languageCode;
  listSeparator_ = listSeparator;
  text_.setText(text);
  if (languageCode == kSpanishLanguage) translateSpecialItems();
  name_.clear();
  skipBlanks();
  // Stops at the "[" without taking it, so the first nextToken starts on an item. For [Price] the
  // name stays empty, and the table around the formula cell is chosen.
  readItem(true);
  table_ = nullptr;
  for (const auto& table : book.tables) {
    const bool match = name_.empty() ? formulaCell->isInside(table->range)
                                     : equalsIgnoringAsciiCase(name_, table->name);
    if (match) {
      table_ = table.get();
      break;
    }
  }
  if (!table_) return false;
  rowMark_ = text_.text.find(L'@') != std::wstring::npos;
  specialItems_ = text_.text.find(L'#') != std::wstring::npos;
  return true;
}

void StructuredReference::translateSpecialItems() {
  static constexpr std::array<std::pair<std::wstring_view, std::wstring_view>, 5> kSpanish = {{
      {L"#todo", L"#all"},
      {L"#datos", L"#data"},
      {L"#encabezados", L"#headers"},
      {L"#totales", L"#totals"},
      {L"#esta fila", L"#this row"},
  }};
  for (const auto& [spanish, english] : kSpanish) replaceFirstText(text_.text, spanish, english);
}

void StructuredReference::skipBlanks() {
  while (isReferenceBlank(text_.current())) text_.next();
}

void StructuredReference::readItem(bool tableMode) {
  if (tableMode) {
    for (wchar_t c = text_.current(); c != L'\0' && c != L'[' && c != kReferenceStop;
         c = text_.next())
      name_ += c;
    kind_ = StructuredTokenKind::Name;
  } else {
    const auto skipOpeners = [this] {
      while (text_.current() == L'[' || text_.current() == L' ') text_.next();
    };
    // Openers are skipped on both sides of "@", so [@Price] and [@[Unit Price]] both arrive at the
    // first letter of the column name.
    skipOpeners();
    if (text_.current() == L'@') text_.next();
    skipOpeners();
    kind_ = StructuredTokenKind::Name;
    if (text_.current() == L'#') {
      kind_ = StructuredTokenKind::SpecialItem;
      text_.next();
    }
    for (wchar_t c = text_.current(); c != L'\0' && c != L']' && c != kReferenceStop;
         c = text_.next()) {
      // An apostrophe lets a bracket be part of a name: Size'[cm'] is read as Size[cm], and the
      // quoted "]" does not end the item.
      if (c == L'\'') {
        const wchar_t quoted = text_.next();
        if (quoted == L'\0') break;
        if (quoted != L'[' && quoted != L']') name_ += c;
        name_ += quoted;
        continue;
      }
      name_ += c;
    }
  }
  while (text_.current() == L']' || text_.current() == L' ') text_.next();
}

void StructuredReference::nextToken() {
  name_.clear();
  kind_ = StructuredTokenKind::None;
  skipBlanks();
  // A colon or separator within an item's brackets never gets here, because readItem takes
  // everything up to the closing "]".
  const wchar_t c = text_.current();
  if (c == L'\0') {
    kind_ = StructuredTokenKind::End;
  } else if (c == L':') {
    kind_ = StructuredTokenKind::Range;
    text_.next();
  } else if (c == listSeparator_) {
    kind_ = StructuredTokenKind::Separator;
    text_.next();
  } else {
    readItem(false);
  }
}

void StructuredReference::resolve(CellLocation& out) {
  CellLocation result;
  // Starts from the whole table and lets each item cut it down. For a table in A1:C5 with a header
  // row and Price as its third column, [[#Headers],[Price]] intersects A1:C1 with C1:C5 and leaves
  // C1.
  copyTableArea(table_->range, result);
  do {
    nextToken();
    CellLocation item;
    resolveItemRange(item);
    result.intersect(item, result);
  } while (kind_ == StructuredTokenKind::Separator);
  if (rowMark_) {
    result.row = result.lastRow = formulaCell_->row;
    if (!result.isValid()) result.init();
  }
  // The flag decides here, whatever extend and intersect made of the cleared item.
  if (unmatched_) result.init();
  out.assign(result);
}

void StructuredReference::resolveItemRange(CellLocation& out) {
  resolveItem(out);
  // Relies on resolveItem having moved on to the token after the item. Columns C and E joined by
  // ":" give C to E, with the columns between them.
  while (kind_ == StructuredTokenKind::Range) {
    nextToken();
    CellLocation other;
    resolveItem(other);
    out.extend(other);
  }
}

void StructuredReference::resolveItem(CellLocation& out) {
  out.init();
  if (kind_ == StructuredTokenKind::SpecialItem)
    resolveSpecialItem(out);
  else if (kind_ == StructuredTokenKind::Name)
    resolveColumnItem(out);
  else
    return;
  // Reads one token ahead: the loops in resolveItemRange and resolve test kind_ to see whether a
  // ":" or a separator follows. This overwrites name_, so the item must be resolved before it.
  nextToken();
}

void StructuredReference::narrowToData(CellLocation& out) const {
  if (table_->hasHeaderRow) ++out.row;
  if (table_->hasTotalsRow) --out.lastRow;
}

void StructuredReference::resolveSpecialItem(CellLocation& out) {
  copyTableArea(table_->range, out);
  bool matched = true;
  // Nothing to narrow: out already holds the full range, header and totals rows included.
  if (equalsIgnoringAsciiCase(name_, L"all")) {
  } else if (equalsIgnoringAsciiCase(name_, L"data")) {
    narrowToData(out);
  } else if (equalsIgnoringAsciiCase(name_, L"headers")) {
    matched = table_->hasHeaderRow;
    out.lastRow = out.row;
  } else if (equalsIgnoringAsciiCase(name_, L"totals")) {
    matched = table_->hasTotalsRow;
    out.row = out.lastRow;
  } else if (equalsIgnoringAsciiCase(name_, L"this row")) {
    out.row = out.lastRow = formulaCell_->row;
    matched = out.isValid();
  } else {
    matched = false;
  }
  if (!matched) {
    out.init();
    unmatched_ = true;
  }
}

void StructuredReference::resolveColumnItem(CellLocation& out) {
  copyTableArea(table_->range, out);
  for (std::size_t i = 0; i < table_->columns.size(); ++i)
    if (equalsIgnoringAsciiCase(table_->columns[i], name_)) {
      // The position in the column list is the offset from the table's first column: in a table
      // starting at column 3, the entry with i = 2 is column 5.
      out.column = out.lastColumn =
          static_cast<std::int16_t>(out.column + static_cast<std::int32_t>(i));
      // With a special item in the text, the column keeps its header and totals rows, since the
      // intersection picks the rows. Narrowed here, it would share no row with #Headers.
      if (!specialItems_) narrowToData(out);
      return;
    }
  out.init();
  unmatched_ = true;
}

}  // namespace kelvo
