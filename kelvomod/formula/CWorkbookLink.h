#pragma once
// The interpreter's only way to a host workbook. Each operation forwards to
// the linked workbook model when one is attached and otherwise gives a fixed
// "nothing" answer (false, null or 0) without side effect, so that callers
// need no tests of their own. A context without a link has no workbook at
// all; the data-science run leaves it so.

#include "kelvomod/runtime/RangeList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class CWorkbookModel;
class Symbol;
class Value;
struct CellLocation;
struct RangeTable;

class CWorkbookLink {
 public:
  CWorkbookLink();
  ~CWorkbookLink();
  CWorkbookLink(const CWorkbookLink&) = delete;
  CWorkbookLink& operator=(const CWorkbookLink&) = delete;

  // Whether the host knows a function (a defined name) of that name; the
  // workbook models of this system always answer false.
  bool lookupHostFunction(const std::wstring& name, bool& known, bool& unresolved);
  RangeTable* readRangeTable(const CellLocation& location);
  // found is false without a model.
  RangeTable* findRangeTable(const CellLocation& location, bool& found);
  std::int32_t readRangeTexts(std::int32_t book, RangeList<CellLocation>& ranges,
                              std::vector<std::wstring>& texts);
  bool cellFormulaText(const CellLocation& cell, std::wstring& text);
  bool readCellFlags(CellLocation& location);
  // The formula texts of the cells of a range in row-major order, none for
  // a cell without a formula; false without a model.
  bool cellFormulas(const CellLocation& range, std::vector<std::optional<std::wstring>>& texts);
  // Sets the row flag of each hidden row of the location's mask to 1; false
  // without a model or a mask with row flags, when the host cannot tell, or
  // when it reports another number of rows.
  bool hiddenRows(CellLocation& location);
  // The formula of a defined name. A formula holding LAMBDA( comes without
  // the host's "_xlfn." and "_xlpm." prefixes, as the compiler reads it.
  bool definedNameFormula(std::int32_t book, std::int32_t sheet, const std::wstring& name, std::wstring& text);
  // external is false without a model.
  Symbol* resolveReference(std::int32_t book, std::int32_t sheet, const std::wstring& text, bool& external,
                           const wchar_t* suffix);
  // The symbol of a cell named in A1 form; null without a model.
  Symbol* cellSymbol(std::int32_t book, std::int32_t sheet, const std::wstring& a1Name);
  // Re-reads a cell's value and formula from the host; false without a
  // model.
  bool refreshSymbol(Symbol& symbol, const wchar_t* excluded = nullptr);
  bool isKnownRange(const CellLocation& location);
  std::int32_t queryRange(const CellLocation& location);
  std::int32_t resolveIndirectName(std::int32_t book, const std::wstring& text, CellLocation& target);
  bool parseReferenceText(std::int32_t book, const std::wstring& text, CellLocation& target, bool flag);
  bool callHostFunction(std::int32_t code, std::int32_t argumentCount, bool flag, Value** arguments,
                        Value& result);
  std::int32_t readSymbolRange(Symbol* symbol, Value& out);
  // Releases the contents of the linked model, when there is one.
  void releaseModel();

  // The model that the operators and compilers query directly for cells,
  // sheets and settings; not owned.
  CWorkbookModel* primaryModel = nullptr;
  // The model every forwarding operation consults; none when no workbook is
  // attached. Freed with the link.
  std::unique_ptr<CWorkbookModel> linkedModel;
};

}  // namespace kelvo
