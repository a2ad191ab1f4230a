#pragma once
// A host workbook as the interpreter sees it: the settings that the
// compilers, the name table and the evaluator read, and the operations that
// the context's workbook link forwards to. The workbook reader implements
// the operations over its host; nothing in a data-science run attaches a
// workbook.

#include "kelvomod/runtime/RangeList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Symbol;
class Value;
struct CellLocation;
// The cells of a range read into values with their row and column counts;
// the pivot functions read them.
struct RangeTable;

class CWorkbookModel {
 public:
  virtual ~CWorkbookModel() = default;

  // Whether the host knows a function (a defined name) of that name, with
  // its known and unresolved flags.
  virtual bool lookupHostFunction(const std::wstring& name, bool& known, bool& unresolved) = 0;
  // The cells of a range read into a new range table.
  virtual RangeTable* readRangeTable(const CellLocation& location) = 0;
  // The range table read before for an equal location (found set), else a
  // new one.
  virtual RangeTable* findRangeTable(const CellLocation& location, bool& found) = 0;
  // The texts of every cell of every range, in order; the number of texts.
  virtual std::int32_t readRangeTexts(std::int32_t book, RangeList<CellLocation>& ranges,
                                      std::vector<std::wstring>& texts) = 0;
  // The formula text of a cell; false when it has none.
  virtual bool cellFormulaText(const CellLocation& cell, std::wstring& text) = 0;
  // Sets the cell flag of every cell of the location's mask whose value is
  // not 0.
  virtual bool readCellFlags(CellLocation& location) = 0;
  // Whether each row of the location is hidden: one number per row (not 0:
  // hidden) into hidden; false when the host cannot tell.
  virtual bool rowsHidden(const CellLocation& location, std::vector<std::uint8_t>& hidden) = 0;
  // The formula of a defined name of the book, or of a sheet (sheet 0: the
  // book level).
  virtual bool definedNameFormula(std::int32_t book, std::int32_t sheet, const std::wstring& name,
                                  std::wstring& text) = 0;
  // The symbol of a cell, range, name or external reference text, created
  // on first use; external tells whether it names another workbook.
  virtual Symbol* resolveReference(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                                   bool& external, const wchar_t* suffix) = 0;
  // The symbol of one cell, named in A1 form on a sheet of a book, created
  // on first use; null when the model has no such cell.
  virtual Symbol* cellSymbol(std::int32_t book, std::int32_t sheet, const std::wstring& a1Name) = 0;
  // Reads the cell's value, array-formula mark and formula text from the
  // host into the symbol. With excluded names (a comma-separated list) a
  // formula that holds one of them is not stored and the result is false.
  virtual bool refreshSymbol(Symbol& symbol, const wchar_t* excluded) = 0;
  virtual bool isKnownRange(const CellLocation& location) = 0;
  virtual std::int32_t queryRange(const CellLocation& location) = 0;
  // Resolves a reference text given to INDIRECT into target.
  virtual std::int32_t resolveIndirectName(std::int32_t book, const std::wstring& text,
                                           CellLocation& target) = 0;
  // Parses a reference text (with an optional bracketed book and a sheet)
  // into target; false when the book is unknown.
  virtual bool parseReferenceText(std::int32_t book, const std::wstring& text, CellLocation& target,
                                  bool flag) = 0;
  // Evaluates a function that only the host can evaluate.
  virtual bool callHostFunction(std::int32_t code, std::int32_t argumentCount, bool flag, Value** arguments,
                                Value& result) = 0;
  // Reads the cells of the symbol's range into out.
  virtual std::int32_t readSymbolRange(Symbol* symbol, Value& out) = 0;
  // Releases what the model read for a run.
  virtual void releaseContents() = 0;
  // Converts a cell text to a value of the expected type (the types of
  // ReferenceNamer::textToValue), with the location of the current cell or
  // null; false, with value unchanged, when it does not convert.
  virtual bool textToValue(std::int32_t type, const std::wstring& text, Value& value,
                           const CellLocation* location) = 0;
  // The alternate-evaluation flag byte of a sheet of a book (texts count as
  // zero there); 0 when the book or sheet does not exist.
  virtual std::uint8_t cellFlag(std::int32_t book, std::int32_t sheet, std::int32_t threadSlot) = 0;

  // Settings read directly by the name table (version and language) and the
  // evaluator (calculation settings).
  double applicationVersion = 0;     // of the host application, such as 16.0
  std::uint32_t activeBook = 0;      // a location in this book is stored with book 0
  std::int32_t languageCode = 0;     // primary language identifier of the workbook
  std::uint8_t iterativeCalculation = 0;
  std::int32_t maxIterations = 0;
  double maxChange = 0;
  double calculationVersion = 0;
};

}  // namespace kelvo
