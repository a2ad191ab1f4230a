/*
 * Keeps symbol pointers in a singly linked list whose nodes come either from one reserved array or
 * singly from the heap. Lookups leave the cursor they used on the match, so a caller can tell
 * where the walk stopped. Removal and clearing reset the cursors, since a cursor may point at a
 * node about to be freed. Room must be reserved before the appends it is meant to serve.
 */
#include "kelvomod/runtime/SymbolList.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"

#include <algorithm>
#include <functional>

namespace kelvo {

void SymbolList::append(Symbol* symbol, bool unique) {
  if (!symbol) return;
  // Only the latest list is remembered: appending to A, then B, then A again restarts the count at
  // 1.
  if (symbol->lastList != this) {
    symbol->lastList = this;
    symbol->membershipCount = 0;
  }
  ++symbol->membershipCount;  // wraps at 256
  if (unique)
    for (const Node* n = head; n; n = n->next)
      if (n->symbol == symbol) return;
  Node* node = makeNode(symbol);
  if (tail)
    tail->next = node;
  else
    head = node;
  tail = node;
}

template <class Match>
bool SymbolList::removeFirst(Match match) {
  cursor = head;
  Node* previous = nullptr;
  Node* n = head;
  while (n && !(n->symbol && match(*n->symbol))) {
    previous = n;
    n = n->next;
  }
  if (!n) return false;
  const Symbol& symbol = *n->symbol;
  // Appending a symbol twice with unique set leaves one node and a count of 2, so it stays. Once
  // another list has appended it, lastList differs and the node can go.
  if (symbol.lastList == this && symbol.membershipCount > 1) return false;
  (previous ? previous->next : head) = n->next;
  // Without this, the next append would write through a freed tail; removing the only node leaves
  // tail null, matching head.
  if (tail == n) tail = previous;
  // Must come before the node is freed, so that no slot cursor is left dangling.
  forgetNode(n);
  freeNode(n);
  cursor = head;
  return true;
}

bool SymbolList::remove(Symbol* symbol) {
  if (!symbol) return false;
  return removeFirst([symbol](const Symbol& s) { return &s == symbol; });
}

bool SymbolList::removeById(std::int32_t id) {
  if (id < 1) return false;
  return removeFirst([id](const Symbol& s) { return s.id == id; });
}

template <class Match>
Symbol* SymbolList::walk(std::int32_t slot, Match match) {
  // A slot without a prepared cursor walks with a cursor of its own.
  Node* unprepared = nullptr;
  // A negative slot becomes a huge index, which is harmless because the slot < 0 case is chosen
  // first. With 4 slots prepared, slot 2 moves its own cursor and slot 7 a local one.
  const auto index = static_cast<std::size_t>(slot);
  Node*& c =
      slot < 0 ? cursor : index < slotCount() ? companions_->slotCursors[index] : unprepared;
  // A null symbol ends the walk.
  for (c = head; c && c->symbol; c = c->next)
    if (match(*c->symbol)) return c->symbol;
  return nullptr;
}

Symbol* SymbolList::byId(std::int32_t id, std::int32_t slot) {
  if (id < 1) return nullptr;
  return walk(slot, [id](const Symbol& s) { return s.id == id; });
}

Symbol* SymbolList::byLocation(const CellLocation* location, std::int32_t slot) {
  if (!location) return nullptr;
  return walk(slot, [location](const Symbol& s) {
    return s.value.location && s.value.location->equals(*location);
  });
}

void SymbolList::clear() {
  // The nodes go before the reserved array is reset, because freeNode needs the array's bounds to
  // tell its nodes from heap nodes.
  while (head) {
    Node* node = head;
    head = node->next;
    freeNode(node);
  }
  cursor = tail = nullptr;
  if (!companions_) return;
  std::fill(companions_->slotCursors.begin(), companions_->slotCursors.end(), nullptr);
  companions_->reserved.reset();
  companions_->reservedCount = companions_->reservedUsed = 0;
  dropEmptyCompanions();
}

void SymbolList::reserve(std::size_t n) {
  if (n == 0 || (companions_ && companions_->reserved)) return;
  if (!companions_) companions_ = std::make_unique<Companions>();
  companions_->reserved = std::make_unique<Node[]>(n);
  companions_->reservedCount = n;
  companions_->reservedUsed = 0;
}

SymbolList::Node* SymbolList::makeNode(Symbol* symbol) {
  // Companions made only for slot cursors have both counts at 0, so they also lead to a heap node.
  if (!companions_ || companions_->reservedUsed == companions_->reservedCount)
    return new Node{symbol, nullptr};
  Node* node = &companions_->reserved[companions_->reservedUsed++];
  node->symbol = symbol;
  node->next = nullptr;
  return node;
}

void SymbolList::freeNode(Node* node) {
  if (companions_ && companions_->reserved) {
    // std::less orders pointers even into unrelated blocks, where a plain < is unspecified. After
    // reserve(3) and four appends, the first three nodes lie in the array and only the fourth is
    // deleted.
    const std::less<const Node*> before;
    const Node* first = companions_->reserved.get();
    if (!before(node, first) && before(node, first + companions_->reservedCount)) return;
  }
  delete node;
}

void SymbolList::dropEmptyCompanions() {
  if (companions_ && companions_->slotCursors.empty() && !companions_->reserved)
    companions_.reset();
}

void SymbolList::prepareSlots(std::int32_t n) {
  if (n < 1) {
    releaseSlots();
    return;
  }
  if (!companions_) companions_ = std::make_unique<Companions>();
  // Preparing again also sets cursors already in use back to null.
  companions_->slotCursors.assign(static_cast<std::size_t>(n), nullptr);
}

void SymbolList::releaseSlots() {
  if (!companions_) return;
  std::vector<Node*>().swap(companions_->slotCursors);
  dropEmptyCompanions();
}

SymbolList::Node* SymbolList::slotCursor(std::int32_t slot) const {
  return slot >= 0 && static_cast<std::size_t>(slot) < slotCount()
             ? companions_->slotCursors[static_cast<std::size_t>(slot)]
             : nullptr;
}

// Clears the slot cursors that point at node.
void SymbolList::forgetNode(const Node* node) {
  if (!companions_) return;
  for (Node*& slotCursor : companions_->slotCursors)
    if (slotCursor == node) slotCursor = nullptr;
}

}  // namespace kelvo
