#pragma once
// A singly linked list of Symbols that belong to another Symbol or to a
// function frame: a range's formula cells, the ranges that overlap or
// contain it, the table it lies in. The list does not own its symbols.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class Symbol;
struct CellLocation;

class SymbolList {
 public:
  struct Node {
    Symbol* symbol = nullptr;
    Node* next = nullptr;
  };

  SymbolList() = default;
  ~SymbolList() { clear(); }
  SymbolList(const SymbolList&) = delete;
  SymbolList& operator=(const SymbolList&) = delete;

  // Counts the symbol's membership (restarting the count when it was last
  // appended to another list) and adds it at the tail; with unique set a
  // symbol already in the list is counted but not added again. Nothing for a
  // null symbol.
  void append(Symbol* symbol, bool unique);
  // Unlinks the first node of the symbol; false when the symbol is null or
  // not in the list, or when this is its last list and it was counted into
  // it more than once. The cursor goes to the head.
  bool remove(Symbol* symbol);
  // The same for the first symbol with the given id (ids below 1: false).
  bool removeById(std::int32_t id);
  // The first symbol with the id, walking with the shared cursor (slot -1)
  // or the slot's cursor; null when there is none or id is below 1.
  Symbol* byId(std::int32_t id, std::int32_t slot);
  // The first symbol whose value's location equals location; null for a null
  // location or when there is none.
  Symbol* byLocation(const CellLocation* location, std::int32_t slot);
  // Frees every node; the symbols are not touched.
  void clear();
  // Makes room in one array for the nodes of the next n appends, so that
  // a list whose length is known costs one block rather than a block per
  // symbol; appends past them take nodes of their own. Nothing when the
  // list has such room already (until clear) or n is 0.
  void reserve(std::size_t n);
  // Gives each of n worker-thread slots a cursor of its own (none for n
  // below 1); releaseSlots frees them.
  void prepareSlots(std::int32_t n);
  void releaseSlots();
  // The slot's cursor; null for a slot without one.
  Node* slotCursor(std::int32_t slot) const;
  std::size_t slotCount() const { return companions_ ? companions_->slotCursors.size() : 0; }

  Node* head = nullptr;
  Node* cursor = nullptr;
  Node* tail = nullptr;

 private:
  // What few lists have, made on first need: the cursors of the
  // worker-thread slots (most lists are only walked by one thread) and the
  // nodes reserved in one array, handed out in order.
  struct Companions {
    std::vector<Node*> slotCursors;
    std::unique_ptr<Node[]> reserved;
    std::size_t reservedCount = 0;
    std::size_t reservedUsed = 0;
  };
  std::unique_ptr<Companions> companions_;  // null for most lists

  Node* makeNode(Symbol* symbol);
  // Frees a node that is not one of the reserved ones.
  void freeNode(Node* node);
  // Lets go of the companions when they hold nothing any more.
  void dropEmptyCompanions();

  template <class Match>
  Symbol* walk(std::int32_t slot, Match match);
  template <class Match>
  bool removeFirst(Match match);
  void forgetNode(const Node* node);
};

}  // namespace kelvo
