// The error recorders of the context: the first error since the last clear
// is recorded in full, every later one only counts.
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SaturatingCount.h"
#include "kelvomod/runtime/Symbol.h"

#include <optional>

namespace kelvo {
namespace {

// The error cells of one thread: the plain members for slot -1, else the
// slot's. The location is null once the context released it.
struct ErrorCells {
  std::int32_t& count;
  std::int32_t& code;
  std::int32_t& line;
  CellLocation* location;
  std::wstring& text;
};

// A null slot state selects the context's own members, so the recorders need no separate case for
// either storage.
ErrorCells errorCellsOf(Context& c, std::int32_t slot) {
  if (ThreadSlotState* s = c.slotState(slot))
    return {s->errorCount, s->errorCode, s->errorLine, &s->errorLocation, s->errorText};
  return {c.errorCount, c.errorCode, c.errorLine, c.errorLocation.get(), c.errorText};
}

// The steps every recorder begins with: count the error and, when it is the
// first, store its code and keep the detail; returns the cells then.
std::optional<ErrorCells> recordFirst(Context& c, ErrorCode code, const wchar_t* detail) {
  ErrorCells cells = errorCellsOf(c, c.threadIndex());
  // The error is counted even when nothing more is stored. A nonzero result means an earlier error
  // holds the cells, and the empty optional keeps callers from overwriting them.
  if (countOne(cells.count) != 0) return std::nullopt;
  cells.code = code;
  // The detail lives in the context, not in the slot's cells, and is offered only with a first
  // error.
  if (c.errorDetail) c.errorDetail->keepFirstDetail(detail);
  return cells;
}

// Rows and columns count from 1, and one cell passes as a range that ends where it starts: rows 3
// to 3 pass, rows 5 to 4 do not.
bool isPositiveOrderedRange(const CellLocation& range) {
  return range.row > 0 && range.column > 0 && range.lastRow >= range.row &&
         range.lastColumn >= range.column;
}

void storeRange(ErrorCells& cells, const CellLocation* range) {
  if (cells.location && range && isPositiveOrderedRange(*range)) cells.location->assign(*range);
}

void storeLine(ErrorCells& cells, const Symbol& symbol) {
  cells.line = symbol.line;
  cells.text = symbol.sourceText;
}

}  // namespace

// The error is counted and its code stored before the cell is checked, so a null or unusable cell
// costs only the location.
void Context::setError(ErrorCode code, const wchar_t* detail, const CellRef* cell) {
  std::optional<ErrorCells> cells = recordFirst(*this, code, detail);
  if (!cells || !cells->location || !cell) return;
  if (cell->sheet == 0 || cell->row <= 0 || cell->column <= 0) return;
  CellLocation& location = *cells->location;
  location.dropMask();
  location.book = cell->book;
  location.sheet = cell->sheet;
  location.flags = cell->flags;
  // A single cell becomes a range of one: row 4, column 2 gives rows 4 to 4 and columns 2 to 2.
  location.row = location.lastRow = cell->row;
  location.column = location.lastColumn = cell->column;
}

void Context::setErrorAt(ErrorCode code, const wchar_t* detail, const CellLocation* range) {
  if (std::optional<ErrorCells> cells = recordFirst(*this, code, detail)) storeRange(*cells, range);
}

void Context::setErrorText(ErrorCode code, const wchar_t* detail, std::int32_t line,
                           const wchar_t* statementText) {
  std::optional<ErrorCells> cells = recordFirst(*this, code, detail);
  if (!cells) return;
  cells->line = line;
  if (statementText) cells->text = statementText;
}

void Context::setErrorString(ErrorCode code, const wchar_t* detail, std::int32_t line,
                             const std::wstring& statementText) {
  std::optional<ErrorCells> cells = recordFirst(*this, code, detail);
  if (!cells) return;
  cells->line = line;
  cells->text = statementText;
}

void Context::setErrorForSymbol(ErrorCode code, const wchar_t* detail, const Symbol* symbol) {
  std::optional<ErrorCells> cells = recordFirst(*this, code, detail);
  if (!cells || !symbol) return;
  // A symbol is located by line and source text only in model text mode with a positive line.
  // Otherwise its value's location serves, and storeRange ignores that when it is null or not a
  // positive, ordered range.
  if (modelTextMode && symbol->line > 0)
    storeLine(*cells, *symbol);
  else
    storeRange(*cells, symbol->value.location.get());
}

void Context::locatePendingError(const CellLocation* location) {
  ErrorCells cells = errorCellsOf(*this, threadIndex());
  // A location is filled in only after an error was counted, and a valid one is not replaced. The
  // count stays as it is, since this adds no new error.
  if (!location || cells.count == 0 || !cells.location || cells.location->isValid()) return;
  cells.location->assign(*location);
}

void Context::noteErrorSymbol(const Symbol* symbol) {
  ErrorCells cells = errorCellsOf(*this, threadIndex());
  if (!symbol || cells.count == 0) return;
  if (modelTextMode) {
    // Line and text are stored as a pair, and only while no positive line is known, so the first
    // positive line noted stays.
    if (symbol->line != 0 && cells.line <= 0) storeLine(cells, *symbol);
  } else if (symbol->value.location && cells.location && !cells.location->isValid()) {
    cells.location->assign(*symbol->value.location);
  }
}

void Context::notePendingErrorLine(std::int32_t line) {
  ErrorCells cells = errorCellsOf(*this, threadIndex());
  if (cells.count != 0 && cells.line <= 0) cells.line = line;
}

void Context::clearError(std::int32_t slot) {
  ErrorCells cells = errorCellsOf(*this, slot);
  // A zero count makes the next error the first again, so recordFirst will store its code.
  cells.count = 0;
  cells.code = kNoError;
  cells.line = 0;
  if (cells.location) cells.location->clear();
  cells.text.clear();
}

}  // namespace kelvo
