#pragma once
// The record of a TABLE() what-if data table, one per formula whose cells
// hold the table. The TABLE compile step fills the input cells, the corner
// formula cell and the header cells; the propagation of input values
// collects the two covering lists when it first needs them and copies each
// input's value into the ranges that cover it.

#include "kelvomod/runtime/RangeList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class Symbol;
class SymbolTable;

struct DataTableRecord {
  // Sizes the record to the owner's cell range: one header-row entry per
  // column and one header-column entry per row, all null; the corner, both
  // inputs and both lists stay null. False, with the record left empty, when
  // the owner has no valid cell range.
  bool init(Symbol& owner);
  // Frees both header arrays, and clears and frees each list that exists.
  void release();
  // For each input that is set: the first time, collects the multi-cell
  // symbols whose ranges overlap the input cell; then copies the input's
  // value into the element of each of them at the input's cell.
  void propagateInputs(SymbolTable& symbols);

  std::int32_t rows = 0;
  std::int32_t columns = 0;
  Symbol* owner = nullptr;            // the table's formula symbol
  Symbol* corner = nullptr;           // the formula cell above and left of the range
  Symbol* rowInput = nullptr;         // the cell that the table's first argument names
  Symbol* columnInput = nullptr;      // the cell that its second argument names
  std::vector<Symbol*> headerRow;     // per column: the cell of the row above the range
  std::vector<Symbol*> headerColumn;  // per row: the cell of the column left of the range
  // The range symbols that cover the row input and the column input (not
  // owned).
  std::unique_ptr<RangeList<Symbol>> rowInputCovers;
  std::unique_ptr<RangeList<Symbol>> columnInputCovers;
};

}  // namespace kelvo
