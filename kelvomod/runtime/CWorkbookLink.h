#pragma once
// The interpreter's only way to a host workbook. Each operation forwards to
// the workbook model's operation of the same role when a model is attached
// and otherwise gives a fixed "nothing" answer (false, null or 0) without
// side effect, so that callers need no tests of their own. A context
// without a link has no workbook at all; the data-science run leaves it so.

#include "kelvomod/runtime/IterationSettings.h"
#include "kelvomod/runtime/RangeList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class CWorkbookModel;
class Context;
class PivotTable;
class Symbol;
class Value;
struct CellLocation;

class CWorkbookLink {
 public:
  CWorkbookLink();
  ~CWorkbookLink();
  CWorkbookLink(const CWorkbookLink&) = delete;
  CWorkbookLink& operator=(const CWorkbookLink&) = delete;

  // Whether the host defines a function of that name; the workbook model of
  // this system answers false.
  bool lookupHostFunction(const std::wstring& name, bool& known, bool& unresolved);
  // A pivot table read from the host into a new table kept by the model.
  PivotTable* readRangeTable(const CellLocation& location);
  // The pivot table already read at the location; found tells whether the
  // host knows one there (false without a model).
  PivotTable* findRangeTable(const CellLocation& location, bool& found);
  // The formula texts of every cell of every range, one running entry per
  // cell; error 71 when a range cannot be read. 1 when read, else 0.
  std::int32_t readRangeTexts(std::int32_t book, RangeList<CellLocation>& ranges,
                              std::vector<std::optional<std::wstring>>& texts);
  // The formula texts of the cells of one range in row-major order, none
  // for a cell without a formula; false without a model.
  bool cellFormulas(const CellLocation& range, std::vector<std::optional<std::wstring>>& texts);
  bool cellFormulaText(const CellLocation& cell, std::wstring& text);
  // The name of a location's first cell for an error report, "'sheet'!R1C1";
  // false without a model, location or first cell, for an unknown book or
  // when text is already set.
  bool cellName(const CellLocation* cell, std::wstring& text) const;
  // The row flags of the location's mask from the host (1: the row is
  // marked, such as hidden); false without a mask with row flags, when the
  // host cannot tell, or when it reports another number of rows.
  bool readCellFlags(CellLocation& location);
  // The formula of a defined name. A formula holding LAMBDA( comes without
  // the host's "_xlfn." and "_xlpm." prefixes, as the compiler reads it.
  bool definedNameFormula(std::int32_t book, std::int32_t sheet, const std::wstring& name,
                          std::wstring& text);
  // The symbol of a reference text or name, created on first use; found
  // tells whether it existed (false without a model).
  Symbol* resolveReference(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                           bool& found, const wchar_t* suffix);
  // The symbol of the cell at row and column (both from 1) of the active
  // book's sheet, as resolveReference gives it for the cell's A1 text.
  Symbol* resolveCell(std::int32_t sheet, std::int32_t row, std::int32_t column, bool& found,
                      const wchar_t* suffix);
  // As the model's readConstantCell; false without a model.
  bool readConstantCell(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                        Value& value);
  // The symbol of a cell named in A1 form; null without a model.
  Symbol* cellSymbol(std::int32_t book, std::int32_t sheet, const std::wstring& a1Name);
  // Re-reads a cell's value and formula from the host; false without a
  // model.
  bool refreshSymbol(Symbol& symbol, const wchar_t* excluded = nullptr);
  // Whether a pivot table covers the location.
  bool isKnownRange(const CellLocation& location);
  // Whether the cell belongs to a dynamic-array spill.
  std::int32_t queryRange(const CellLocation& location);
  // The host's location of a reference text given to INDIRECT.
  std::int32_t resolveIndirectName(std::int32_t book, const std::wstring& text,
                                   CellLocation& target);
  // Parses a reference text of a known book and sheet into target (A1 or
  // R1C1 style).
  bool parseReferenceText(std::int32_t book, const std::wstring& text, CellLocation& target,
                          bool a1);
  // Functions that only the host can evaluate: the model records error 71
  // and answers false.
  bool callHostFunction(std::int32_t code, std::int32_t argumentCount, bool flag, Value** arguments,
                        Value& result);
  // Not served: the model reads a symbol's cells when it resolves it.
  std::int32_t readSymbolRange(Symbol* symbol, Value& out);
  // Releases the per-thread list cursors of the linked model, when there is
  // one.
  void releaseModel();

  // The model that the operators and compilers query directly for cells,
  // sheets and settings; not owned.
  CWorkbookModel* primaryModel = nullptr;
  // The model every forwarding operation consults; none when no workbook is
  // attached. Freed with the link.
  std::unique_ptr<CWorkbookModel> linkedModel;
};

// The iteration settings the run follows: those of the attached workbook,
// else the context's own (a workbook's model run as model text, without the
// workbook attached).
IterationSettings iterationInForce(const Context& context);

}  // namespace kelvo
