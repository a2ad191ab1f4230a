// The workbook model's books and sheets and the reference texts it prints.
#include "kelvomod/model/workbook/CWorkbookModel.h"

#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/model/workbook/StructuredReference.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SymbolTable.h"

namespace kelvo {
namespace {

// Structured tables exist from this host version on.
constexpr double kStructuredTableVersion = 12;

}  // namespace

// The symbol table pointer is taken once, here: a table the context is given later would not be
// seen, and the table has to outlive the model's use of it.
CWorkbookModel::CWorkbookModel(Context* context, WorkbookHost* host)
    : context_(context), host_(host), symbols_(context ? context->symbolTable.get() : nullptr) {}

CWorkbookModel::~CWorkbookModel() = default;

// Maps book 0 to the index in activeBook and then searches by the index stored in the record, not
// by position in the list. The record stays owned by books.
WorkbookRecord* CWorkbookModel::findBook(std::int32_t book) const {
  const std::int32_t index = book == 0 ? static_cast<std::int32_t>(activeBook) : book;
  for (const auto& record : books)
    if (record->index == index) return record.get();
  return nullptr;
}

WorkbookRecord* CWorkbookModel::findBookByName(std::wstring_view name) const {
  for (const auto& record : books)
    if (equalsIgnoringAsciiCase(record->name, name)) return record.get();
  return nullptr;
}

// The list holds pointers, so the returned reference stays valid when later books make the list
// grow. The index is not checked against the books already there; with a duplicate, findBook keeps
// returning the earlier record. bookCount is set again here to stay equal to the list's size.
WorkbookRecord& CWorkbookModel::addBook(std::uint8_t index, std::wstring name) {
  auto record = std::make_unique<WorkbookRecord>();
  record->index = index;
  record->name = std::move(name);
  books.push_back(std::move(record));
  bookCount = static_cast<std::int32_t>(books.size());
  return *books.back();
}

std::int32_t CWorkbookModel::sheetCount(std::int32_t book) const {
  const WorkbookRecord* record = findBook(book);
  return record ? record->sheetCount() : 0;
}

bool CWorkbookModel::findSheet(std::int32_t book, std::wstring_view name,
                               std::int32_t& index) const {
  const WorkbookRecord* record = findBook(book);
  if (!record) return false;
  for (std::int32_t i = 1; i <= record->sheetCount(); ++i)
    if (equalsIgnoringAsciiCase(record->sheet(i)->name, name)) {
      index = i;
      return true;
    }
  return false;
}

bool CWorkbookModel::sheetName(std::int32_t book, std::int32_t sheet, std::wstring& name) const {
  const WorkbookRecord* record = findBook(book);
  // This test applies to the book asked for even when sheet is below 1 and the name then comes
  // from the active book: an unknown or empty book fails before the active sheet is looked at.
  if (!record || record->sheetCount() == 0 || sheet > record->sheetCount()) return false;
  if (sheet >= 1) {
    name = record->sheet(sheet)->name;
    return true;
  }
  const WorkbookRecord* active = findBook(0);
  const SheetRecord* current = active ? active->sheet(activeSheet) : nullptr;
  if (!current) return false;
  name = current->name;
  return true;
}

std::uint8_t CWorkbookModel::sheetHostFlag(std::int32_t book, std::int32_t sheet,
                                           std::int32_t) const {
  const WorkbookRecord* record = findBook(book);
  const SheetRecord* found = record ? record->sheet(sheet) : nullptr;
  return found ? found->hostSheetFlag : 0;
}

bool CWorkbookModel::isInTable(const CellLocation& location) const {
  if (applicationVersion < kStructuredTableVersion) return false;
  const WorkbookRecord* record = findBook(location.book);
  if (!record) return false;
  // The location's book 0 has been resolved by findBook, so the tables searched are those of the
  // active book in that case.
  for (const auto& table : record->tables)
    if (location.isInside(table->range)) return true;
  return false;
}

bool CWorkbookModel::locationText(const CellLocation* location, bool quote, bool a1,
                                  bool lengthPrefix, std::wstring& out) const {
  // out must come in empty: a text already in it makes the call fail and is kept.
  if (!location || location->sheet == 0 || location->row < 1 || location->column < 1 ||
      !out.empty() || !findBook(location->book))
    return false;
  std::wstring cell;
  // Style 4 gives A1 without "$", while style 1 gives R1C1 without brackets; either way the plain
  // form of its notation.
  if (!cellReferenceText(location->row, location->column, a1 ? 4 : 1, a1, cell)) return false;
  std::wstring text;
  if (quote) {
    std::wstring sheet;
    sheetName(location->book, location->sheet, sheet);
    text = L"'" + sheet + L"'!";
  }
  text += cell;
  // The count includes the prefix character itself: "A1" has two characters, so the prefix holds
  // 3.
  if (lengthPrefix) text.insert(text.begin(), static_cast<wchar_t>(text.size() + 1));
  out = std::move(text);
  return true;
}

bool CWorkbookModel::qualifiedReferenceText(const CellLocation& current, const CellLocation& result,
                                            std::wstring_view text, std::wstring& out) const {
  // With no "!" the whole text is the part to keep. For 'Data'!B2 the part is B2, which stands
  // alone when both locations are on the active sheet and otherwise gets the result's sheet name
  // in front.
  const std::size_t bang = text.find(L'!');
  const std::wstring_view part = bang == std::wstring_view::npos ? text : text.substr(bang + 1);
  const bool bothActive = result.sheet == activeSheet && current.sheet == activeSheet;
  if (bang != std::wstring_view::npos && !bothActive) {
    std::wstring sheet;
    if (!sheetName(result.book, result.sheet, sheet)) return false;
    out = L"'" + sheet + L"'!" + std::wstring(part);
  } else {
    out.assign(part);
  }
  return true;
}

std::optional<std::wstring> CWorkbookModel::resolveStructuredReference(
    std::int32_t book, std::int32_t& sheet, const CellLocation* formulaCell,
    std::wstring_view text) const {
  if (applicationVersion < kStructuredTableVersion) return std::nullopt;
  const WorkbookRecord* record = findBook(book);
  if (!record) return std::nullopt;
  StructuredReference reference;
  // The reference is parsed against the book's record first; resolve then fills a fresh location,
  // whose validity is the sign of success tested below.
  if (!reference.begin(text, formulaCell, *record, static_cast<std::uint32_t>(languageCode),
                       listSeparator))
    return std::nullopt;
  CellLocation resolved;
  reference.resolve(resolved);
  std::wstring sheetText;
  std::wstring a1;
  if (!resolved.isValid() || !sheetName(resolved.book, resolved.sheet, sheetText) ||
      !formatA1Reference(resolved, a1, false, true))
    return std::nullopt;
  // Set only after each check has passed, so a failed call leaves the caller's sheet as it was.
  sheet = resolved.sheet;
  return L"'" + sheetText + L"'!" + a1;
}

// Takes the text between the first quote and the quote right before the first "!" as the sheet
// name. 'It's'!A1 becomes 'It''s'!A1: the inner part It's has its one quote doubled, and the rest
// is copied from the closing quote on. Quotes that are already doubled would be doubled again, so
// the text must come in with single ones.
std::optional<std::wstring> CWorkbookModel::requoteSheetPart(std::wstring_view text) {
  const std::size_t bang = text.find(L'!');
  if (bang == std::wstring_view::npos || bang == 0 || text[bang - 1] != L'\'') return std::nullopt;
  const std::size_t open = text.find(L'\'');
  const std::size_t close = bang - 1;
  // open equals close when the quote before the "!" is the only one, which leaves no quoted part
  // to work on.
  if (open >= close ||
      text.substr(open + 1, close - open - 1).find(L'\'') == std::wstring_view::npos)
    return std::nullopt;
  std::wstring out(L"'");
  for (wchar_t c : text.substr(open + 1, close - open - 1)) {
    out += c;
    if (c == L'\'') out += c;
  }
  out += text.substr(close);
  return out;
}

}  // namespace kelvo
