#pragma once
// An in-memory stand-in for the whole workbook model behind a context's
// workbook link, for tests of the code that consults the link (name table,
// compilers, rewriter, worksheet functions). It holds defined names, cell
// formulas, host functions, reference and cell symbols in maps; the
// operations it has no data for give the link's "nothing" answers. The settings
// (version, language, calculation) are the model's public fields.

#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvo::test {

class FakeWorkbookModel : public CWorkbookModel {
 public:
  // (book, sheet, row, column) of a cell.
  using CellKey = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

  struct HostFunction {
    bool known = false;
    bool unresolved = false;
  };

  bool isDefinedName(const std::wstring& name, bool& known, bool& unresolved) override {
    const auto found = hostFunctions.find(name);
    if (found == hostFunctions.end()) return false;
    known = found->second.known;
    unresolved = found->second.unresolved;
    return true;
  }
  // The formulas that cellFormulas holds for the cells of each range, none
  // for a cell without one.
  bool readFormulasOfRanges(std::int32_t, RangeList<CellLocation>& ranges,
                            std::vector<std::optional<std::wstring>>& texts) override {
    texts.clear();
    for (const CellLocation* l = ranges.first(); l; l = ranges.next())
      for (std::int32_t r = l->row; r <= l->lastRow; ++r)
        for (std::int32_t c = l->column; c <= l->lastColumn; ++c) {
          const auto found = cellFormulas.find({l->book, l->sheet, r, c});
          texts.push_back(found == cellFormulas.end() ? std::nullopt
                                                      : std::optional(found->second));
        }
    return true;
  }
  bool readFormulaText(const CellLocation& cell, std::wstring& text) override {
    const auto found = cellFormulas.find({cell.book, cell.sheet, cell.row, cell.column});
    if (found == cellFormulas.end()) return false;
    text = found->second;
    return true;
  }
  // Row flag 1 for each row listed in hiddenRows.
  bool readRowFlags(CellLocation& location) override {
    if (!location.mask || location.mask->rowFlags.size() !=
                              static_cast<std::size_t>(location.lastRow - location.row + 1))
      return false;
    for (std::int32_t r = location.row; r <= location.lastRow; ++r)
      location.mask->rowFlags[static_cast<std::size_t>(r - location.row)] =
          hiddenRows.count({location.book, location.sheet, r}) ? 1 : 0;
    return true;
  }
  bool readNameFormula(std::int32_t book, std::int32_t sheet, const std::wstring& name,
                       std::wstring& text) override {
    const auto found = definedNames.find({book, sheet, name});
    if (found == definedNames.end()) return false;
    text = found->second;
    return true;
  }
  // The symbol that references holds for the text, else the one that cells
  // holds for (book, sheet, text).
  Symbol* resolveReference(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                           bool* existed, const wchar_t*) override {
    if (const auto found = references.find(text); found != references.end()) {
      if (existed) *existed = found->second.second;
      return found->second.first;
    }
    const auto found = cells.find({book, sheet, text});
    return found == cells.end() ? nullptr : found->second;
  }
  // Gives the symbol the formula that cellFormulas holds for its cell, as
  // the host would hand it over; the symbol is noted in refreshed.
  bool refreshSymbol(Symbol& symbol, const wchar_t*) override {
    refreshed.push_back(&symbol);
    const CellLocation* at = symbol.value.location.get();
    if (!at) return false;
    const auto found = cellFormulas.find({at->book, at->sheet, at->row, at->column});
    if (found == cellFormulas.end()) return false;
    if (!symbol.definition) symbol.definition = std::make_unique<CodeBlock>();
    symbol.definition->formulaText = found->second;
    return true;
  }
  // The range that parsedReferences holds for the text in that style
  // (book 0, the sheet as given, 0 for none).
  bool parseReference(std::int32_t, const std::wstring& text, CellLocation& target,
                      bool a1) override {
    const auto found = parsedReferences.find({text, a1});
    if (found == parsedReferences.end()) return false;
    const auto& [sheet, row, column, lastRow, lastColumn] = found->second;
    target.book = 0;
    target.sheet = static_cast<std::uint8_t>(sheet);
    target.row = row;
    target.column = static_cast<std::int16_t>(column);
    target.lastRow = lastRow;
    target.lastColumn = static_cast<std::int16_t>(lastColumn);
    return true;
  }
  bool locateText(std::int32_t, const std::wstring&, CellLocation&) override { return false; }
  bool evaluateInHost(std::int32_t, std::int32_t, std::int32_t, Value**, Value&) override {
    return false;
  }
  void releaseListCursors() override { ++releases; }
  bool textToValue(std::int32_t, const std::wstring&, Value&, const CellRef*) override {
    return false;
  }

  std::map<std::wstring, HostFunction> hostFunctions;
  std::map<std::tuple<std::int32_t, std::int32_t, std::wstring>, std::wstring>
      definedNames;  // (book, sheet, name)
  std::map<CellKey, std::wstring> cellFormulas;
  std::map<std::wstring, std::pair<Symbol*, bool>> references;  // text -> (symbol, found)
  // (text, A1 style) -> (sheet, row, column, last row, last column)
  std::map<std::pair<std::wstring, bool>,
           std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>>
      parsedReferences;
  std::map<std::tuple<std::int32_t, std::int32_t, std::wstring>, Symbol*>
      cells;  // (book, sheet, A1 name)
  std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> hiddenRows;  // (book, sheet, row)
  std::vector<Symbol*> refreshed;  // symbols given to refreshSymbol, in order
  std::int32_t releases = 0;
};

// Gives the context a workbook link with a fake model attached as both its
// primary and its linked model; the link owns the model.
inline FakeWorkbookModel& attachFakeWorkbook(Context& context) {
  context.workbook = std::make_unique<CWorkbookLink>();
  auto model = std::make_unique<FakeWorkbookModel>();
  FakeWorkbookModel& attached = *model;
  context.workbook->primaryModel = &attached;
  context.workbook->linkedModel = std::move(model);
  return attached;
}

}  // namespace kelvo::test
