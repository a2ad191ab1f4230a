#pragma once
// The formula bookkeeping of a run: one FormulaEntry per model formula,
// found by the formula index that the evaluating thread works on, and the
// reduction entries that statistic and reduction calls need. The run driver
// creates the table empty; the context owns it.

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/RangeList.h"
#include "kelvomod/runtime/ReductionEntry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class Context;
class Symbol;

// The reduction codes recorded for one cell.
struct ReductionCell {
  static constexpr std::int32_t kCodeLimit = 8;

  CellRef cell;
  std::int32_t word = 0;
  std::int32_t count = 0;  // codes in use, 1..8
  std::array<std::int32_t, kCodeLimit> codes{};
};

class FormulaTable {
 public:
  // An empty table; the context borrows its list of noted reductions.
  explicit FormulaTable(Context* context);
  // Frees everything; the context no longer borrows the list.
  ~FormulaTable();
  FormulaTable(const FormulaTable&) = delete;
  FormulaTable& operator=(const FormulaTable&) = delete;

  // The entry at index; an index at or beyond count finds the first entry
  // whose index range covers it (entries flagged noIndexRange never do).
  // Null when none, and for a negative index.
  FormulaEntry* find(std::int32_t index) const;
  // Index of the first entry whose cell (with useSecond: whose second cell)
  // is the location's first cell; -1 when none.
  std::int32_t findByLocation(const CellRef& location, bool useSecond) const;
  std::int32_t findByCell(std::uint8_t sheet, std::int32_t row, std::int16_t column,
                          std::uint8_t book, bool useSecond) const;
  // The entry is active, tracking is on and the context does not suspend it.
  bool entryIsActive(const FormulaEntry* entry, const Context* c) const;
  // A new reduction entry for the call, appended to the reduction list.
  ReductionEntry* addEntry(std::int32_t code, Symbol* symbol);
  // Records e's code for e's cell; false when the cell has the code already,
  // holds eight codes, or is no cell of a sheet.
  bool recordReductionCell(const ReductionEntry& e);
  // Frees the per-thread state of the lists, the entries and the reduction
  // entries of the reduction array.
  void releaseThreadState();
  // Frees everything the table owns and leaves it empty.
  void destroy();

  Context* context;
  std::array<RangeList<CellLocation>, 2> locationLists;  // owned locations
  std::array<RangeList<FormulaEntry>, 3> entryLists;     // owned entries
  std::unique_ptr<FormulaEntry> singleEntry;
  std::vector<FormulaEntry*> entries;  // by formula index, not owned
  std::int32_t count = 0;
  RangeList<ReductionEntry> reductionList;        // owned, in creation order
  // The reductions that the structure evaluation met, each once, in that
  // order; the entries belong to reductionList. The context's
  // reductionRanges points here.
  RangeList<ReductionEntry> notedReductions;
  std::vector<ReductionEntry*> reductionArray;    // by reduction index, not owned
  // The decision variables (flag p for variable p) that the reduced cube
  // results read during the dimension-setup evaluation with the cube flag
  // set.
  std::vector<std::uint8_t> reductionFlags;
  std::int32_t reductionCount = 0;
  RangeList<ReductionCell> reductionCells;        // owned
  std::uint8_t tracking = 0;
  // Every cube of the model is over constant data: cleared together with
  // an entry's entryflag::constantData.
  std::uint8_t constantCubeData = 1;
  // A formula read the current optimization in the registration pass.
  std::uint8_t optimizationDependent = 0;
  std::int32_t countedOperations = 0;  // counted by the counting structure analysis
  // The node buffers' limits: kinds 8, 12 and 19, and kinds 16 and 23
  // (-1: no buffer).
  std::int32_t nodeLimit = -1;
  std::int32_t graphNodeLimit = -1;
  std::int32_t discontinuousOperations = 0;  // counted by the dependency-set unions

 private:
  std::int32_t findCell(const CellRef& cell, bool useSecond) const;
  template <class Visit>
  void forEachEntry(Visit visit);
};

}  // namespace kelvo
