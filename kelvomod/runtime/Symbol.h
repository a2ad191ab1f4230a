#pragma once
// A name of a model or a formula: a model variable, a named cell or range, a
// cell reference turned into a name, a built-in function's name, a member of
// a LET or LAMBDA frame. The symbol table owns the symbols of a run and
// links them into its name tree; a function frame owns its members.

#include "kelvomod/runtime/ColumnCells.h"
#include "kelvomod/runtime/NameTree.h"
#include "kelvomod/runtime/SymbolList.h"
#include "kelvomod/runtime/SymbolName.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kelvo {

class CodeBlock;
struct ReductionEntry;
struct UncertainVar;

// Bits of Symbol::flags that the runtime reads and writes; the other bits
// belong to the compiler and the model reader.
namespace symbolflag {
inline constexpr std::uint16_t changedInPass = 0x1;  // volatile: recomputed in this pass
inline constexpr std::uint16_t passMarks = 0x2 | 0x80;  // cleared when the id array is rebuilt
inline constexpr std::uint16_t plain = 0x4;
inline constexpr std::uint16_t hasFormula = 0x8;
inline constexpr std::uint16_t rangeReference = 0x10;  // pushed by reference, never descended into
inline constexpr std::uint16_t byReference =
    0x20;  // pushed by reference (a cube function's argument)
inline constexpr std::uint16_t resolved = 0x100;     // reference already resolved
// Its formula closes a circle that the workbook calculates iteratively
// (marked by the compiler).
inline constexpr std::uint16_t circular = 0x200;
inline constexpr std::uint16_t boxArgument =
    0x800;  // named by the first argument of a box function
inline constexpr std::uint16_t elementReference = 0x400;  // names a part of an array symbol
inline constexpr std::uint16_t trackUse = 0x2000;
inline constexpr std::uint16_t used = 0x4000;        // found while tracked
}  // namespace symbolflag

// Symbol::kind values set by the runtime; the model reader sets further ones.
namespace symbolkind {
inline constexpr std::uint8_t plain = 0;
inline constexpr std::uint8_t reference = 1;  // made from a cell or range reference text
inline constexpr std::uint8_t function = 2;   // a built-in function's name
}  // namespace symbolkind

class Symbol {
 public:
  // The parts that few symbols have: made on first need (extras()), freed
  // with the symbol.
  struct Extras {
    std::unique_ptr<Value[]> slotValues;           // one per worker-thread slot, or null
    std::unique_ptr<std::uint8_t[]> slotChanged;   // changed, per worker-thread slot
    std::unique_ptr<std::uint8_t[]> slotVisiting;  // visiting, per worker-thread slot
    std::wstring alias;                            // a second text, stored once; empty when none
    ReductionEntry* reductionEntry = nullptr;      // of a statistic-function symbol, not owned
    std::unique_ptr<ColumnPart> columnPart;        // of a range or block of a column's cells
  };

  // A symbol holding a copy of the name and nothing else.
  explicit Symbol(std::wstring_view name);
  // A symbol of that name (the symbol store places the characters).
  explicit Symbol(SymbolName name);
  ~Symbol();
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  // The extras, made on first need; throws std::bad_alloc when they cannot
  // be had.
  Extras& extras();
  bool hasExtras() const { return extras_ != nullptr; }
  // Readers of the extras, for a symbol with or without them: null (empty)
  // when there are none.
  Value* slotValues() const { return extras_ ? extras_->slotValues.get() : nullptr; }
  std::uint8_t* slotChanged() const { return extras_ ? extras_->slotChanged.get() : nullptr; }
  std::uint8_t* slotVisiting() const { return extras_ ? extras_->slotVisiting.get() : nullptr; }
  ReductionEntry* reductionEntry() const { return extras_ ? extras_->reductionEntry : nullptr; }
  ColumnPart* columnPart() const { return extras_ ? extras_->columnPart.get() : nullptr; }

  // Stores a copy of text as the alias unless an alias is already set or
  // text is empty.
  void setAlias(std::wstring_view text);
  // The alias: a second text, stored once; empty when none.
  const std::wstring& alias() const;
  // Frees the name and the alias.
  void releaseNames();
  // True when the definition carries a formula text or compiled code.
  bool definesFormula() const;
  // Sets the volatile byte of the definition to value, creating the
  // definition for a value other than 0 when there is none.
  void markVolatile(std::uint8_t value);
  // Sets the array-formula byte of the definition, creating the definition
  // for a value other than 0 when there is none.
  void setArrayFormula(std::uint8_t value);
  // Stores n as the loop count of the definition, creating the definition
  // for a positive n when there is none.
  void setLoopCount(std::int32_t n);
  // True when the definition, or the definition of any symbol in the list,
  // carries a formula text or compiled code. Walks with the list's cursor.
  bool hasDependents();
  // Removes and returns the first of the definition's bound records; null
  // when there is no definition or no list.
  UncertainVar* popBoundRange();
  // Frees the per-thread state: the slot values, the per-slot flags, the
  // list's slot cursors and the definition's per-slot run markers.
  void releaseThreadValues();

  // A model holds a symbol per formula: the parts that few symbols have
  // are held through one pointer and the small members lie together at the
  // end.
  SymbolName name;                    // the exact name, case-sensitive
  nametree::PackedPrefix namePrefix;  // nametree::packedPrefix of the name
  Symbol* left = nullptr;   // links of the name tree
  Symbol* right = nullptr;
  Symbol* parent = nullptr;
  Value value;                            // current value; its location is the symbol's cell range
  std::wstring sourceText;                // the formula as written in the model
  std::unique_ptr<CodeBlock> definition;  // compiled-code record, or null
  SymbolList list;          // symbols linked to this one
  SymbolList* lastList = nullptr;  // the list it was most recently appended to
  std::int32_t id = 0;             // 1, 2, 3 ... in insertion order; frame members count down
  std::int32_t line = 0;  // model-text line that defines the symbol, 0 when none
  std::uint16_t flags = 0;
  std::uint8_t kind = symbolkind::plain;
  std::uint8_t treeHeight = 1;          // height of the subtree rooted here, 1 for a leaf
  std::uint8_t membershipCount = 0;     // appends into lastList (wraps at 256)
  std::uint8_t changed = 0;             // pass mark in single-threaded runs
  std::uint8_t visiting = 0;            // evaluation in progress
  std::uint8_t getBound = 0;            // its cells are read by the host ("get" binding)

 private:
  std::unique_ptr<Extras> extras_;  // null until first needed
};

// A model of 10^5 formulas holds 10^5 symbols: a member added here costs
// its size that many times over. Keep the size off a power of two: at 256
// bytes every sixteenth symbol of the store lies a whole 4 KiB step from
// the first, and evaluation measured slower.
static_assert(sizeof(Symbol) <= 248);

}  // namespace kelvo
