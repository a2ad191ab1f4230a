#pragma once
// The symbols of a run: a search tree keyed by the exact name (a cell's
// canonical key, such as "s1!b2", is kept by the index of cell positions
// instead, see CellSymbolIndex.h), a 1-based
// array that finds a symbol by its id, the list of symbols that cover
// several cells, the index of qualified reference names and the "global"
// function frame. The context owns the table; the table owns its symbols.

#include "kelvomod/runtime/CellSymbolIndex.h"
#include "kelvomod/runtime/RangeList.h"
#include "kelvomod/runtime/SymbolStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class CJCodeObj;
class Context;
class FunctionFrame;
class QualifiedNameIndex;
class Symbol;

class SymbolTable {
 public:
  // An empty table bound to the context, with the rebalance switch on, an
  // empty qualified-name index and a global frame.
  explicit SymbolTable(Context* context);
  ~SymbolTable();
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // The symbol of exactly that name, or null. A symbol whose use is tracked
  // is marked used.
  Symbol* find(std::wstring_view name);
  // The symbol of one worksheet cell, found by its position instead of its
  // key: the symbol find would give for the cell's sheet-qualified key
  // (CellSymbolIndex.h), marked used as find marks it; null when there is
  // none.
  Symbol* findCell(std::int32_t book, std::int32_t sheet, std::int32_t row, std::int32_t column);
  // Whether a name holding "!" (one qualified by a sheet) has been entered:
  // until then a search for such a name cannot succeed.
  bool holdsQualifiedNames() const { return qualifiedNamesEntered_; }
  // A number that no other table, and no earlier contents of this one, had:
  // it changes whenever the table lets go of its symbols (clear, reset), so
  // that a pointer to a symbol remembered under it is known to be alive
  // while it stays the same.
  std::uint64_t contentsStamp() const { return contentsStamp_; }
  // Marks the symbol used when its use is tracked, as find does; null stays
  // null.
  static Symbol* noteUse(Symbol* symbol);
  // The symbol of that name, unchanged when it exists; otherwise a new one
  // with the next id, bound to the context, with a copy of a non-empty
  // alias. Null, with error 22 recorded, when the ids are exhausted. The id
  // array is not updated: rebuild it before looking symbols up by id.
  Symbol* findOrInsert(std::wstring_view name, std::wstring_view alias = {});
  // findOrInsert in one search, made saying whether the symbol is new; an
  // existing one is marked used as find marks it.
  Symbol* findOrMake(std::wstring_view name, bool& made, std::wstring_view alias = {});
  // findOrMake of one worksheet cell's canonical key (CellSymbolIndex.h),
  // the key written only when the symbol is made; null, with made false,
  // for a position no key names (CellSymbolIndex::positionOf gives 0).
  Symbol* findOrMakeCell(std::int32_t book, std::int32_t sheet, std::int32_t row,
                         std::int32_t column, bool& made);
  // The symbol already resolved for an alias key (a name or reference text
  // qualified by book and sheet, as a host workbook resolves it), or null.
  Symbol* findAlias(const std::wstring& key) const;
  // Enters a copy of the key for the symbol; an existing key keeps its
  // symbol.
  void insertAlias(const std::wstring& key, Symbol* symbol);
  // Splits name[i, k] into its base name and the symbols of its index
  // names: each is the index of a loop from statement (when given) up its
  // parents, else the symbol of exactly that name. A text without [ is the
  // base name itself. False, with symbols empty, when a name is found
  // nowhere; a missing closing ] is accepted.
  bool splitIndexedName(const std::wstring& text, std::wstring& base, const CJCodeObj* statement,
                        std::vector<Symbol*>& symbols);
  // Brings the id array up to date with every symbol made so far and clears
  // the pass marks of every symbol, then rebuilds the qualified-name index's
  // array; false, with error 2 recorded, when an array cannot be allocated.
  bool rebuildIdArray();
  // Sets a pass mark (bits of symbolflag::passMarks) on s; the next
  // rebuild of the id array clears it when s is a symbol of this table.
  // Pass marks are set through here only, so that a rebuild visits just
  // the marked symbols.
  void setPassMark(Symbol &s, std::uint16_t mark);
  // Calls visit(Symbol*) for every symbol of the table, in the order of
  // their ids (those the tree holds and those of cell keys alike).
  template <class Visit>
  void forEachSymbol(Visit visit) const {
    for (std::size_t i = 0; i < symbols_.size(); ++i) visit(symbols_[i]);
  }
  // Deletes every symbol, the qualified-name index and the global frame and
  // empties the lists; the table is then empty.
  void clear();
  // Empties the table and brings it back to the state of a new table of its
  // context: rebalance switch on, the first frame-member id, an empty
  // qualified-name index and a global frame.
  void reset();
  // Frees the per-thread state of every symbol of the id array.
  void releaseThreadValues();
  // Marks (on) or unmarks every symbol without a definition as plain.
  void markPlainSymbols(bool on);
  // Start of an evaluation pass on a thread slot (-1 single-threaded): model
  // inputs and the cube-function names count as changed, every other symbol
  // as unchanged; then every statement's done mark for the slot is cleared.
  void classifyCubes(std::int32_t slot);
  // For a symbol located at a single cell: appends to list every symbol of
  // the id array whose location covers several cells and overlaps it.
  void collectOverlappingRanges(RangeList<Symbol>& list, Symbol* symbol);
  // For a symbol that covers several cells: appends to its own list every
  // range symbol whose location overlaps it.
  void linkOverlappingRanges(Symbol* symbol);
  // The first symbol in id order whose range contains s's location and is
  // filled by a dynamic-array formula or a for loop; null when none, when s
  // has no worksheet location, or when a range equal to s's comes first.
  Symbol* findContainingRange(Symbol* s);
  // Restores the height balance of the tree after n was linked in as a
  // leaf.
  void rebalanceAfterInsert(Symbol* n);

  Context* context;
  Symbol* root = nullptr;
  std::vector<Symbol*> ids;  // 1-based (element 0 is null); valid after rebuildIdArray
  std::int32_t count = 0;    // ids covered by the array
  std::int32_t lastId = 0;   // last id handed out
  RangeList<Symbol> rangeSymbols;  // symbols covering several cells, filled by the reader
  std::unique_ptr<QualifiedNameIndex> qualifiedNames;
  std::uint8_t rebalance = 1;
  std::unique_ptr<FunctionFrame> globalFrame;
  static constexpr std::int32_t kFirstMemberId = 2147483647;
  std::int32_t memberId = kFirstMemberId;  // next id of a frame member

 private:
  // Whether slot names one of the context's worker-thread slots.
  bool isThreadSlot(std::int32_t slot) const;

  // Every symbol of the tree, in the order of their ids: symbols are never
  // removed one by one, so the symbol of id k is element k - 1.
  SymbolStore symbols_;
  // The ids of the symbols whose pass marks are set, as runs of ids one
  // after another: a whole model's formulas are mostly compiled, and
  // marked, in the order of their ids.
  struct IdRun {
    std::int32_t first;
    std::int32_t last;
  };
  std::vector<IdRun> passMarked_;
  std::map<std::wstring, Symbol*> aliases_;        // alias key -> symbol (exact comparison)
  CellSymbolIndex cells_;  // the symbols named by cell keys
  bool qualifiedNamesEntered_ = false;
  std::uint64_t contentsStamp_ = 0;
};

}  // namespace kelvo
