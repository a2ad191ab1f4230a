#pragma once
// The workbooks of an embedding spreadsheet host as the interpreter sees
// them: the books with their sheets and structured tables, the active book
// and sheet, the host's version, language and list separator; the reference
// texts, parsers and cell conversions that need no host; and the operations
// that the context's workbook link forwards to, which read cells, ranges,
// names, array blocks, spills and pivot tables through the host. The model
// does not own its host. Nothing in a data-science run attaches one.
//
// The link's operations are virtual, so that a test double can stand in for
// the whole model where a test needs no host.

#include "kelvomod/model/workbook/PivotTable.h"
#include "kelvomod/model/workbook/SheetColumnNumbers.h"
#include "kelvomod/model/workbook/WorkbookHost.h"
#include "kelvomod/model/workbook/WorkbookRecords.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ColumnCells.h"
#include "kelvomod/runtime/RangeList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class Context;
class Symbol;
class SymbolTable;
class Value;

class CWorkbookModel {
 public:
  // A location holds its sheet in a byte: the sheets of a book past this
  // one cannot be read.
  static constexpr std::int32_t kMaxSheets = 255;

  // A model without context and host: it knows no book.
  CWorkbookModel() = default;
  // A model of the context's run over the host (not owned).
  CWorkbookModel(Context* context, WorkbookHost* host);
  virtual ~CWorkbookModel();
  CWorkbookModel(const CWorkbookModel&) = delete;
  CWorkbookModel& operator=(const CWorkbookModel&) = delete;

  // --- Books and sheets (book 0 is the active book) ------------------------
  WorkbookRecord* findBook(std::int32_t book) const;
  // The first book whose name equals name ignoring case, or null.
  WorkbookRecord* findBookByName(std::wstring_view name) const;
  bool hasBook(std::wstring_view name) const { return findBookByName(name) != nullptr; }
  // A new book record of that index, kept in the book list.
  WorkbookRecord& addBook(std::uint8_t index, std::wstring name);
  std::int32_t sheetCount(std::int32_t book) const;
  // The first sheet (from 1) whose name equals name ignoring case.
  bool findSheet(std::int32_t book, std::wstring_view name, std::int32_t& index) const;
  // The sheet's name; for a sheet below 1 the active sheet of the active
  // book. False for an unknown book, a book without sheets or a sheet beyond
  // its count.
  bool sheetName(std::int32_t book, std::int32_t sheet, std::wstring& name) const;
  // Whether texts count as zero on the sheet; 0 for an unknown sheet.
  virtual std::uint8_t sheetHostFlag(std::int32_t book, std::int32_t sheet,
                                     std::int32_t threadSlot) const;
  // Whether the location lies inside a structured table of its book (host
  // version 12 on).
  bool isInTable(const CellLocation& location) const;
  // The book and pivot lists are walked by position and keep no per-thread
  // cursors, so there is nothing to free; the link calls it at teardown.
  virtual void releaseListCursors() {}

  // --- Reference texts ------------------------------------------------------
  // The text of a location's first cell for an error report: plain A1 (a1
  // set) or R1C1, after "'sheet'!" when quote is set; with lengthPrefix the
  // text starts with one character holding its total length. False when
  // there is no location or first cell, the book is unknown or out is
  // already set.
  bool locationText(const CellLocation* location, bool quote, bool a1, bool lengthPrefix,
                    std::wstring& out) const;
  // The text that replaces a resolved structured reference text in a
  // formula: the part after its "!", after "'sheet'!" of the result unless
  // the text has no "!" or both locations lie on the active sheet.
  bool qualifiedReferenceText(const CellLocation& current, const CellLocation& result,
                              std::wstring_view text, std::wstring& out) const;
  // "'sheet'!A1-text" of a structured reference of the book, with its sheet
  // in sheet; none below host version 12, for no such reference, or when
  // the reference does not resolve to a valid location.
  std::optional<std::wstring> resolveStructuredReference(std::int32_t book, std::int32_t& sheet,
                                                         const CellLocation* formulaCell,
                                                         std::wstring_view text) const;
  // The text with the inner quotes of its quoted sheet part doubled; none
  // when there is nothing to double.
  static std::optional<std::wstring> requoteSheetPart(std::wstring_view text);

  // --- Parsing and recognising ----------------------------------------------
  static bool parseA1(std::wstring_view text, CellLocation& location);
  static bool parseR1C1(std::wstring_view text, CellLocation& location);
  // A "!" with a bracketed book part, or with a workbook file name, before it.
  static bool isExternalBookReference(std::wstring_view text);
  // The workbook path of an external reference.
  static bool externalBookName(std::wstring_view text, std::wstring& path);
  // The formula calls TABLE( or the host language's name for it.
  bool isDataTableFormula(std::wstring_view formula) const;
  // Whether the formula may call TABLE( or any host language's name for
  // it: true wherever isDataTableFormula is, whatever the language (and
  // for a few formulas more).
  static bool mayCallDataTable(std::wstring_view formula);
  // After blanks, "=" and more text; with a value text, the formula (from
  // its "=") also differs from it ignoring case.
  static bool isFormulaText(std::wstring_view text, const std::wstring* valueText);

  // --- Values ---------------------------------------------------------------
  // Converts a cell text to a value of the expected type (1 zero, 2
  // boolean, 3 number, 4 date, 5 any), spaces and tabs around it left out;
  // a time text of one colon is a time whatever the type, and on a sheet
  // whose host flag is set every text is the integer 0. False, with value
  // unchanged, when it does not convert.
  virtual bool textToValue(std::int32_t type, const std::wstring& text, Value& value,
                           const CellRef* cell);
  // Sets value from a host cell; whether its content changed.
  bool cellToValue(const InlineCell& cell, Value& value, bool convertText);
  // A time text of one colon as a date-serial time: "h:mm" hours and
  // minutes (24:00 is a whole day), "m:s.f" minutes and seconds.
  static bool readMinutesSeconds(std::wstring_view text, double& out);
  static bool dateOrderPlausible(std::wstring_view text);
  // Cuts a whole-column or whole-row location (any location with always
  // set) to the used range; whether it was cut.
  static bool trimToUsedRange(CellLocation& location, const CellLocation& used, bool always);

  // --- Operations of the workbook link ---------------------------------------
  // The symbol of a cell, range, name, structured or external reference
  // text, read from the host and created on first use; found (when given)
  // tells whether it existed. Null with an error recorded when it cannot
  // be resolved.
  virtual Symbol* resolveReference(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                                   bool* found, const wchar_t* suffix);
  // resolveReference of the A1 text of the cell at row and column (both from
  // 1) of the active book's sheet, without writing and parsing the text
  // where the cell is a plain one; null with error 15 for a position that
  // has no A1 text.
  virtual Symbol* resolveCell(std::int32_t sheet, std::int32_t row, std::int32_t column,
                              bool* found, const wchar_t* suffix);
  // The value of the one cell of the active book that an A1 reference text
  // names, when that cell holds a number or a boolean and no
  // formula (no spill or array formula either) and no symbol stands for it
  // yet; false otherwise, with nothing recorded.
  bool readConstantCell(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                        Value& value);
  // The formula of a defined name (sheet 1 to the sheet count: a sheet-level
  // name); a LAMBDA formula comes without the host's "_xlfn." and "_xlpm."
  // prefixes.
  virtual bool readNameFormula(std::int32_t book, std::int32_t sheet, const std::wstring& name,
                               std::wstring& formula);
  // The name (as written, "Sheet!Name" when qualified) whose formula a
  // symbol of a defined name holds; empty for any other symbol.
  static std::wstring definedNameOf(const Symbol& symbol);
  // Always false: the host defines no functions for the name table.
  virtual bool isDefinedName(const std::wstring& name, bool& known, bool& unresolved);
  // A reference text of a known book and sheet into location; error 15
  // naming the limit for a sheet past kMaxSheets.
  virtual bool parseReference(std::int32_t book, const std::wstring& text, CellLocation& location,
                              bool a1);
  // The host's location of a text; error 14 when it has none.
  virtual bool locateText(std::int32_t book, const std::wstring& text, CellLocation& location);

  // --- Host queries -----------------------------------------------------------
  virtual PivotTable* loadPivotTable(const CellLocation& location);
  // A pivot table already loaded at the location, or by the name the host
  // gives there; worthLoading tells whether the host knows one there.
  virtual PivotTable* findPivotTable(const CellLocation& location, bool& worthLoading);
  virtual bool isInPivotTable(const CellLocation& location);
  virtual bool hasSpill(const CellLocation& location);
  // The formula texts of every cell of the ranges, one running entry per
  // cell (none for a cell without one); error 71 when a range cannot be read.
  virtual bool readFormulasOfRanges(std::int32_t count, RangeList<CellLocation>& ranges,
                                    std::vector<std::optional<std::wstring>>& texts);
  // The row flags of the location's mask from the host.
  virtual bool readRowFlags(CellLocation& location);
  virtual bool readFormulaText(const CellLocation& location, std::wstring& formula);
  // Re-reads a cell's value, array-formula mark and formula from the host;
  // with excluded names (comma-separated) a formula naming one is not stored
  // and the result is false.
  virtual bool refreshSymbol(Symbol& symbol, const wchar_t* excluded);
  // Functions only the host evaluates are not served: error 71, false.
  virtual bool evaluateInHost(std::int32_t book, std::int32_t code, std::int32_t argumentCount,
                              Value** arguments, Value& result);

  // --- Settings ---------------------------------------------------------------
  double applicationVersion = 0;     // the host's version; structured tables from 12 on
  std::uint32_t activeBook = 0;      // a location in this book is stored with book 0
  std::int32_t activeSheet = 0;
  std::uint8_t activeSheetIsWorksheet = 0;
  std::int32_t languageCode = 0;     // primary language identifier of the host
  wchar_t listSeparator = L',';
  // Calculation settings read by the evaluator.
  std::uint8_t iterativeCalculation = 0;
  std::int32_t maxIterations = 0;
  double maxChange = 0;
  double calculationVersion = 0;

  std::int32_t bookCount = 0;
  std::vector<std::unique_ptr<WorkbookRecord>> books;
  // Areas of defined names whose names read like cell references.
  std::vector<std::unique_ptr<CellLocation>> nameAreas;
  std::vector<std::unique_ptr<PivotTable>> pivotTables;
  std::wstring aliasKey;  // the last alias key resolveReference built

 private:
  // The steps of resolveReference, in their order (each described where it
  // is defined).
  struct Resolution;
  std::optional<Symbol*> classifyReferenceText(Resolution& r);
  Symbol* resolveClassified(Resolution& r);
  bool isNameArea(const CellLocation& location) const;
  bool findResolutionBook(Resolution& r);
  bool isExternalResolution(const Resolution& r) const;
  Symbol* resolveExternalResolution(const Resolution& r);
  void openCellRange(Resolution& r);
  std::optional<Symbol*> openRangeByText(Resolution& r);
  Symbol* unknownNameSymbol(const Resolution& r);
  bool readRangeContents(Resolution& r);
  void readCellKind(Resolution& r);
  // The symbol of a one-cell location, found by its position where
  // it has one (SymbolTable::findCell), else by its key; null when there
  // is none.
  Symbol* findCellSymbol(const CellLocation& cell) const;
  // The symbol of a one-cell location, made under its key when there
  // is none (made then set).
  Symbol* findOrMakeCellSymbol(const CellLocation& cell, bool& made);
  // The symbol made already for the range's location, or null.
  Symbol* knownRangeSymbol(Resolution& r);
  // The known symbol of the range, noted as found.
  Symbol* takeKnownSymbol(Resolution& r, Symbol& existing);
  Symbol* rangeSymbol(Resolution& r);
  // A range of rows of one column whose cells are all plain numbers: a
  // symbol holding a view of the column's numbers. Null for any other range.
  Symbol* columnViewSymbol(Resolution& r);
  // The span of the column that holds the location's rows, read when the
  // column has none; null when the host cannot give it.
  const SheetColumnNumbers::Span* columnSpan(const CellLocation& location,
                                             const SheetRecord& sheet);
  // A range of rows of one column of numbers and formula cells, some of
  // them formulas, after the column's first range that is not all
  // numbers: a symbol built from the blocks of the column's cells that
  // tile it (ColumnCells.h). Null for any other range.
  Symbol* columnCellsSymbol(Resolution& r);
  // The cells of the column's span that holds the location's rows, read
  // when the span is read anew; null when the host cannot give them.
  std::shared_ptr<ColumnCells> columnCells(const CellLocation& location, const SheetRecord& sheet);
  // The symbol of block (level, index) of the cells, made when first
  // needed: on level 0 the row's formula cell; null for a block without a
  // formula cell.
  Symbol* columnBlock(const std::shared_ptr<ColumnCells>& cells, const CellLocation& column,
                      std::int32_t level, std::int32_t index);
  bool readCellSymbol(Resolution& r, Symbol& symbol, bool readFormulas);
  // The range of a resolution's location, opened when the cell was read
  // without one; null when the host has none.
  WorkbookHostRange* cellRange(Resolution& r) const;
  Symbol* resolveDefinedName(std::int32_t book, std::int32_t sheet, const std::wstring& name,
                             bool* found, const wchar_t* suffix);
  // The sheet whose own names a name read on sheet is looked up in: the
  // sheet it is qualified with (Sheet!Name), else sheet; -1 for a sheet
  // the book does not have.
  std::int32_t nameScope(std::int32_t book, std::int32_t sheet, const std::wstring& name) const;
  // Whether the text resolved is a defined name of its sheet's own (which
  // hides the book's name of that spelling).
  bool isOwnSheetName(const Resolution& r);
  // The formula of the name read on sheet: the scope's own name, else the
  // book's.
  bool readScopedNameFormula(std::int32_t book, std::int32_t sheet, const std::wstring& name,
                             std::wstring& formula);
  Symbol* resolveExternalReference(const std::wstring& text, const wchar_t* suffix);
  WorkbookRecord* findOrOpenBook(const std::wstring& name, bool report);
  bool loadSheets(WorkbookRecord& book);
  bool evaluateText(const std::wstring& text, Value& value);
  bool readArrayBlock(WorkbookHostRange& range, Symbol& symbol, bool dataTable, bool& array,
                      bool& sameBlock);
  bool readSpillAnchor(WorkbookHostRange& range, Symbol& symbol);
  // The range's rectangle as a location; with map set the active book is
  // written as 0.
  bool rangeLocation(WorkbookHostRange& range, CellLocation& location, bool map) const;
  bool readTextGrid(WorkbookHostRange& range, TextGrid& grid);
  // A range object of the location's rectangle.
  std::unique_ptr<WorkbookHostRange> rangeAt(const CellLocation& location) const;
  // The values and formulas of the cells of one rectangle, read from the
  // host into room kept from one read to the next. Within one resolution a
  // rectangle read once is not read again: the range whose column's span
  // was read for just its rows takes the span's grids.
  struct GridScratch {
    CellLocation at;  // the rectangle the grids hold, when held is set
    bool held = false;
    // The values of a large grid were let go of once read (its formulas
    // may still be read): they are to be read again.
    bool valuesReleased = false;
    InlineGrid values;
    InlineGrid formulas;
    bool formulasRead = false;
    // Of each cell, row by row, what its formula is, as the host marked
    // it; empty where the host left that to the texts.
    std::vector<HostFormulaKind> formulaKinds;
  };
  class ScratchUse;
  // The values of the location's cells into the scratch through range,
  // unless it holds them already; false where the host cannot give them or
  // they do not fit the location.
  bool readScratchValues(WorkbookHostRange& range, const CellLocation& at);
  // The same for the formulas, after the values.
  bool readScratchFormulas(WorkbookHostRange& range, const CellLocation& at);
  // Whether the scratch's cell (row by row) holds a formula (isFormulaText
  // of its formula text, without a value text).
  bool scratchHoldsFormula(std::size_t cell) const;
  // Whether the scratch's formula cell (row by row) is a data table's.
  bool scratchHoldsDataTable(std::size_t cell) const;
  // The grid of the range's values in the scratch.
  bool readGridCells(Resolution& r, Symbol& symbol, const SheetRecord* sheetRecord);
  // Which cells of a grid, row by row, hold a formula, and which of those a
  // data table's.
  struct GridFormulas {
    std::vector<bool> formula;
    std::vector<bool> dataTable;
  };
  // kinds, when given, tells what the grid's cells hold.
  bool readGridFormulas(Resolution& r, Symbol& symbol, const InlineGrid& formulas,
                        const SheetRecord& sheetRecord, const GridFormulas* kinds);
  void rewriteStructuredText(const std::wstring& text, const CellLocation& result);
  // The symbol-table key of a location (the lower-case sheet-qualified A1
  // text) with the suffix.
  static std::wstring locationKey(const CellLocation& location, const wchar_t* suffix);
  bool errorPending() const;
  // The formula with every "_xleta." removed (matched ignoring case).
  static std::wstring withoutEtaPrefix(std::wstring formula);

  Context* context_ = nullptr;
  WorkbookHost* host_ = nullptr;        // not owned
  SymbolTable* symbols_ = nullptr;      // the run's symbols
  SheetColumnNumbers columnNumbers_;    // of the active book's sheets
  // The cells of the columns' spans that ranges over formula cells read,
  // by sheet and column; none yet for a column that only its first such
  // range read.
  std::map<std::pair<std::int32_t, std::int32_t>, std::shared_ptr<ColumnCells>> columnCells_;
  GridScratch scratch_;
};

}  // namespace kelvo
