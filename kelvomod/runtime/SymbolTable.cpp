/*
 * Registers symbols under names or cell positions and keeps them reachable by id. A new symbol
 * goes into the store, takes the next id and is entered in either the cell index or the name tree.
 * rebuildIdArray must run before the walks over the id array can see it, since those stop at
 * count. These walks set the change marks at the start of a pass and find the ranges that overlap
 * a cell. Clearing drops the structures that hold plain pointers before the store that owns the
 * symbols.
 */
#include "kelvomod/runtime/SymbolTable.h"

#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/IdArray.h"
#include "kelvomod/runtime/NameTree.h"
#include "kelvomod/runtime/QualifiedNameIndex.h"
#include "kelvomod/runtime/Symbol.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <string_view>

namespace kelvo {
namespace {

// The cube functions, whose results change in every pass: function code and
// name as the compiler stores them in the function-name symbol.
struct CubeFunction {
  std::int32_t code;
  std::wstring_view name;
};
constexpr std::array<CubeFunction, 3> kCubeFunctions{{
    {156, L"qorcube"},
    {157, L"qorpivotcube"},
    {160, L"qortablecube"},
}};

// A function-name symbol keeps the function code in the low 16 bits of its
// value's number; a number outside the 32-bit range holds no code.
std::int32_t functionCodeOf(double number) {
  // The negated form also refuses NaN, for which both comparisons are false and the cast below
  // would be undefined.
  if (!(number >= -2147483648.0 && number <= 2147483647.0)) return 0;
  // The narrowing keeps the low half with its sign: 65692 (65536 + 156) gives 156, and 40000 gives
  // -25536.
  return static_cast<std::int16_t>(static_cast<std::int32_t>(number));
}

// Code and name must both match, so a symbol whose number merely happens to be 156 is not taken
// for a cube function.
bool isCubeFunctionName(const Symbol& s) {
  const std::int32_t code = functionCodeOf(s.value.number);
  for (const CubeFunction& f : kCubeFunctions)
    if (f.code == code && f.name == s.name) return true;
  return false;
}

bool changesEveryPass(const Symbol& s) {
  if (s.value.binding) return true;
  // Symbols marked plain by markPlainSymbols skip the name comparison unless they have a
  // definition.
  const bool mayBeCube = s.definition || (s.flags & symbolflag::plain) == 0;
  return mayBeCube && isCubeFunctionName(s);
}

const CellLocation* locationOf(const Symbol* s) { return s ? s->value.location.get() : nullptr; }

// A last row and column below the first ones also count as a single cell: row 5, column 2 with
// both last values 0 passes.
bool isSingleCell(const CellLocation& l) { return l.row >= l.lastRow && l.column >= l.lastColumn; }

bool coversSeveralCells(const CellLocation* l) { return l && !isSingleCell(*l); }

// A range filled element by element: by a dynamic-array formula or by a for
// loop.
bool isFilledRange(const Symbol& t) {
  if (!t.definition) return false;
  if (t.definition->dynamicArray) return true;
  const CJCodeObj* node = t.definition->statement;
  return node && node->kind == 2 && CJCodeObj::loopKind(node) == 1;
}

}  // namespace

SymbolTable::SymbolTable(Context* c) : context(c) { reset(); }

SymbolTable::~SymbolTable() { clear(); }

Symbol* SymbolTable::find(std::wstring_view name) {
  // Position 0 means that the name is no cell key. findOrInsert splits names by the same test, so
  // a name is searched for in the structure it was entered in.
  if (const std::uint64_t position = CellSymbolIndex::positionOfKey(name))
    return noteUse(cells_.find(position));
  return noteUse(nametree::search(root, name).match);
}

Symbol* SymbolTable::findCell(std::int32_t book, std::int32_t sheet, std::int32_t row,
                              std::int32_t column) {
  return noteUse(cells_.find(CellSymbolIndex::positionOf(book, sheet, row, column)));
}

Symbol* SymbolTable::noteUse(Symbol* symbol) {
  if (symbol && (symbol->flags & symbolflag::trackUse)) symbol->flags |= symbolflag::used;
  return symbol;
}

Symbol* SymbolTable::findAlias(const std::wstring& key) const {
  const auto found = aliases_.find(key);
  return found == aliases_.end() ? nullptr : found->second;
}

void SymbolTable::insertAlias(const std::wstring& key, Symbol* symbol) { aliases_.emplace(key, symbol); }

Symbol* SymbolTable::findOrInsert(std::wstring_view name, std::wstring_view alias) {
  // A cell's canonical key is kept by the position index alone: a workbook
  // names hundreds of thousands of cells so, which the tree need not hold.
  const std::uint64_t position = CellSymbolIndex::positionOfKey(name);
  nametree::Probe<Symbol> probe;
  if (position != 0) {
    // A known symbol is returned without a use mark here; findOrMake adds it through noteUse.
    if (Symbol* known = cells_.find(position)) return known;
  } else {
    // The probe keeps the result of the failed search, so that attach can link the new symbol
    // without searching again.
    probe = nametree::search(root, name);
    if (probe.match) return probe.match;
  }
  // This test comes before emplace because the symbol of id k must be element k - 1 of the store;
  // a symbol added without an id would shift all later ones.
  if (!idarray::canHandOutId(lastId, context)) return nullptr;
  Symbol* added = symbols_.emplace(name);
  added->id = ++lastId;
  added->value.setContext(context);
  if (position != 0) {
    cells_.insert(position, added);
  } else {
    nametree::attach(root, probe, added);
    if (rebalance) rebalanceAfterInsert(added);
  }
  if (name.find(L'!') != std::wstring_view::npos) qualifiedNamesEntered_ = true;
  added->setAlias(alias);
  return added;
}

Symbol* SymbolTable::findOrMake(std::wstring_view name, bool& made, std::wstring_view alias) {
  const std::int32_t before = lastId;
  Symbol* symbol = findOrInsert(name, alias);
  // Ids only grow between two clears, so an id above the earlier lastId proves that the symbol was
  // made by this call: with lastId 7 before, a new symbol has id 8.
  made = symbol && symbol->id > before;
  return made ? symbol : noteUse(symbol);
}

Symbol* SymbolTable::findOrMakeCell(std::int32_t book, std::int32_t sheet, std::int32_t row,
                                    std::int32_t column, bool& made) {
  made = false;
  const std::uint64_t position = CellSymbolIndex::positionOf(book, sheet, row, column);
  if (position == 0) return nullptr;
  if (Symbol* known = cells_.find(position)) return noteUse(known);
  wchar_t key[CellSymbolIndex::kKeyCharacters];
  return findOrMake(CellSymbolIndex::keyOf(position, key), made);
}

void SymbolTable::rebalanceAfterInsert(Symbol* n) { nametree::rebalanceFrom(root, n); }

// An array whose size does not fit count is filled again from id 1. A failed allocation returns
// before the pass marks are cleared, so passMarked_ still lists the marked symbols for the next
// rebuild.
bool SymbolTable::rebuildIdArray() {
  // Only the symbols made since the last rebuild join the array (compiling
  // formula after formula in one context stays linear).
  if (count < 0 || count > lastId ||
      ids.size() != static_cast<std::size_t>(count) + 1)
    count = 0;
  if (lastId == 0) {
    ids = {};
  } else {
    try {
      // Element 0 stays null, hence the extra element: with count 3 and lastId 5 the array grows
      // from 4 to 6 elements and only ids 4 and 5 are filled in.
      ids.resize(static_cast<std::size_t>(lastId) + 1, nullptr);
    } catch (const std::bad_alloc &) {
      ids = {};
      count = 0;
      if (context)
        context->setError(kErrorNotEnoughMemory);
      return false;
    }
    for (std::int32_t id = count + 1; id <= lastId; ++id)
      ids[static_cast<std::size_t>(id)] =
          symbols_[static_cast<std::size_t>(id) - 1];
  }
  count = lastId;
  for (const IdRun& run : passMarked_)
    for (std::int32_t id = run.first; id <= run.last; ++id)
      symbols_[static_cast<std::size_t>(id) - 1]->flags &= ~symbolflag::passMarks;
  passMarked_.clear();
  // After clear without reset there is no qualified-name index, which counts as success.
  return !qualifiedNames || qualifiedNames->rebuildIdArray();
}

void SymbolTable::setPassMark(Symbol &s, std::uint16_t mark) {
  // A symbol of another owner (a function frame's) keeps its mark, as a
  // rebuild never visits it.
  const bool ours = s.id >= 1 && s.id <= lastId &&
                    symbols_[static_cast<std::size_t>(s.id) - 1] == &s;
  // A symbol that already carries a pass mark is in a run already and must not be added twice.
  // Marking ids 4, 5, 6 and then 9 leaves the runs 4 to 6 and 9 to 9.
  if (ours && !(s.flags & symbolflag::passMarks)) {
    if (!passMarked_.empty() && passMarked_.back().last + 1 == s.id)
      ++passMarked_.back().last;
    else
      passMarked_.push_back({s.id, s.id});
  }
  s.flags |= mark & symbolflag::passMarks;
}

void SymbolTable::clear() {
  ids = {};
  count = 0;
  root = nullptr;
  rangeSymbols.clear();
  qualifiedNames.reset();
  globalFrame.reset();
  aliases_.clear();
  cells_.clear();
  passMarked_.clear();
  symbols_.clear();
  qualifiedNamesEntered_ = false;
  lastId = 0;
  // One atomic counter serves all tables, so tables cleared on different threads still get
  // different stamps. The first one given is 1, which leaves 0 to mean no contents.
  static std::atomic<std::uint64_t> stampsGiven{0};
  contentsStamp_ = ++stampsGiven;
}

// The constructor comes through here too, so a new table gets its first stamp from clear. The
// index and the global frame have to be made after clear, which drops both.
void SymbolTable::reset() {
  clear();
  rebalance = 1;
  memberId = kFirstMemberId;
  qualifiedNames = std::make_unique<QualifiedNameIndex>(context);
  globalFrame = std::make_unique<FunctionFrame>(L"global", framekind::global);
}

void SymbolTable::releaseThreadValues() {
  for (std::int32_t id = 1; id <= count; ++id)
    if (Symbol* s = ids[static_cast<std::size_t>(id)]) s->releaseThreadValues();
}

void SymbolTable::markPlainSymbols(bool on) {
  for (std::int32_t id = 1; id <= count; ++id) {
    Symbol* s = ids[static_cast<std::size_t>(id)];
    if (!s || s->definition) continue;
    if (on)
      s->flags |= symbolflag::plain;
    else
      s->flags &= ~symbolflag::plain;
  }
}

bool SymbolTable::isThreadSlot(std::int32_t slot) const {
  return context && slot >= 0 && slot < context->threadCount;
}

void SymbolTable::classifyCubes(std::int32_t slot) {
  for (std::int32_t id = 1; id <= count; ++id) {
    Symbol* s = ids[static_cast<std::size_t>(id)];
    if (!s) continue;
    const bool changed = changesEveryPass(*s);
    if (changed)
      s->flags |= symbolflag::changedInPass;
    else
      s->flags &= ~symbolflag::changedInPass;
    // The result goes to the symbol's own field as well as to the slot's entry, because
    // markSymbolEvaluated and its readers fall back to that field when a symbol has no slot array.
    s->changed = changed;
    if (isThreadSlot(slot) && s->slotChanged())
      s->slotChanged()[static_cast<std::size_t>(slot)] = changed;
  }
  if (!context) return;
  for (const auto& statement : context->statements) {
    // A negative slot clears the statement's own mark, a thread slot only its own element, so the
    // marks of other slots stay. A slot at or beyond threadCount clears nothing.
    if (slot < 0)
      statement->done = 0;
    else if (isThreadSlot(slot) && statement->slotDone)
      statement->slotDone[static_cast<std::size_t>(slot)] = 0;
  }
}

void SymbolTable::collectOverlappingRanges(RangeList<Symbol>& list, Symbol* symbol) {
  const CellLocation* cell = locationOf(symbol);
  if (!cell || !isSingleCell(*cell)) return;
  for (std::int32_t id = 1; id <= count; ++id) {
    Symbol* t = ids[static_cast<std::size_t>(id)];
    const CellLocation* range = locationOf(t);
    if (coversSeveralCells(range) && range->intersects(*cell)) list.append(t);
  }
}

void SymbolTable::linkOverlappingRanges(Symbol* symbol) {
  const CellLocation* range = locationOf(symbol);
  if (!coversSeveralCells(range)) return;
  // The list keeps the position of this walk itself, as next takes no argument; starting another
  // walk over rangeSymbols inside the loop would disturb it.
  for (Symbol* t = rangeSymbols.first(); t; t = rangeSymbols.next()) {
    const CellLocation* other = locationOf(t);
    if (other && other->intersects(*range)) symbol->list.append(t, false);
  }
}

Symbol* SymbolTable::findContainingRange(Symbol* s) {
  const CellLocation* location = locationOf(s);
  if (!location || location->flags == 1) return nullptr;
  for (std::int32_t id = 1; id <= count; ++id) {
    Symbol* t = ids[static_cast<std::size_t>(id)];
    const CellLocation* range = locationOf(t);
    if (!coversSeveralCells(range) || !range->intersects(*location)) continue;
    // Equality is tested before the kind of range, so an equal range ends the search even when it
    // is not filled. If id 3 equals the location and id 5 is a larger filled range, the result is
    // null; with the two ids exchanged, the larger range is returned.
    if (range->equals(*location)) return nullptr;
    if (isFilledRange(*t)) return t;
  }
  return nullptr;
}

}  // namespace kelvo
