#pragma once
// A singly linked list of pointers to heap records, with one shared cursor
// and, for runs with worker-thread slots, one cursor per slot. Most lists
// hold cell locations; index lists hold heap ints; other owners keep their
// own small records in one. The list does not own its entries by itself: the
// owner empties it with the clearing operation that matches its entries. A
// null entry ends every walk.

#include "kelvomod/runtime/CellLocation.h"

#include <concepts>
#include <cstdint>
#include <vector>

namespace kelvo {

template <class T>
class RangeList {
 public:
  struct Node {
    T* entry = nullptr;
    Node* next = nullptr;
  };

  RangeList() = default;
  ~RangeList() { destroy(); }
  RangeList(const RangeList&) = delete;
  RangeList& operator=(const RangeList&) = delete;

  // --- Adding -------------------------------------------------------------
  // A new node at the end. Into an empty list it is also the cursor; a
  // cursor that was past the end stays past the end.
  void append(T* entry) {
    Node* node = new Node{entry, nullptr};
    if (!head_) {
      head_ = tail_ = cursor_ = node;
    } else {
      tail_->next = node;
      if (previous_ == tail_) previous_ = node;
      tail_ = node;
    }
    ++count_;
  }
  // A new node between the node before the cursor and the cursor, which
  // stays where it was; the new node is then the one before the cursor.
  void insertBeforeCursor(T* entry) {
    if (!head_) {
      append(entry);
      return;
    }
    if (!previous_) cursor_ = head_;
    Node* node = new Node{entry, cursor_};
    if (previous_)
      previous_->next = node;
    else
      head_ = node;
    if (!cursor_) tail_ = node;
    previous_ = node;
    ++count_;
  }

  // --- Walking ------------------------------------------------------------
  // The head's entry with the cursor on the head; null for an empty list.
  T* first() {
    if (count_ == 0) return nullptr;
    previous_ = nullptr;
    cursor_ = head_;
    return head_->entry;
  }
  // The entry after the cursor, moving the cursor on; null at the end.
  T* next() {
    if (count_ == 0 || !cursor_) return nullptr;
    previous_ = cursor_;
    cursor_ = cursor_->next;
    return cursor_ ? cursor_->entry : nullptr;
  }
  // As first and next with the cursor of a worker-thread slot (-1: the
  // shared cursor). A slot without a prepared cursor walks nothing.
  T* firstInSlot(std::int32_t slot) {
    if (slot < 0) return first();
    if (!hasSlot(slot)) return nullptr;
    slotPredecessors_[static_cast<std::size_t>(slot)] = nullptr;
    Node*& cursor = slotCursors_[static_cast<std::size_t>(slot)];
    cursor = head_;
    return cursor ? cursor->entry : nullptr;
  }
  T* nextInSlot(std::int32_t slot) {
    if (slot < 0) return next();
    if (!hasSlot(slot)) return nullptr;
    Node*& cursor = slotCursors_[static_cast<std::size_t>(slot)];
    if (cursor) {
      slotPredecessors_[static_cast<std::size_t>(slot)] = cursor;
      cursor = cursor->next;
    }
    return cursor ? cursor->entry : nullptr;
  }
  std::int32_t count() const { return count_; }

  // --- Removing -----------------------------------------------------------
  // Removes the head node and hands its entry to the caller (null for an
  // empty list); the cursor goes to the new head.
  T* popFront() {
    if (!head_) return nullptr;
    return removeHead();
  }
  // Removes nodes from the head until the list is empty or a removed node
  // held a null entry. The entries are not freed.
  void clear() {
    while (head_)
      if (!removeHead()) break;
  }
  // As clear, and deletes each removed entry (a location with its mask).
  void clearOwned() {
    while (head_) {
      T* entry = removeHead();
      if (!entry) break;
      delete entry;
    }
  }
  // Lists of plain records (heap ints, locations) are emptied the same way.
  void clearLocations() { clearOwned(); }

  // --- Worker-thread slots -----------------------------------------------
  // One cursor and one predecessor for each of n slots, all at no node.
  void prepareSlots(std::int32_t n) {
    releaseSlots();
    if (n <= 0) return;
    slotCursors_.assign(static_cast<std::size_t>(n), nullptr);
    slotPredecessors_.assign(static_cast<std::size_t>(n), nullptr);
  }
  void releaseSlots() {
    slotCursors_ = {};
    slotPredecessors_ = {};
  }

  // Frees the remaining nodes (never the entries), empties the list and
  // frees the slot cursors.
  void destroy() {
    while (head_) {
      Node* node = head_;
      head_ = node->next;
      delete node;
    }
    tail_ = cursor_ = previous_ = nullptr;
    count_ = 0;
    releaseSlots();
  }

  // --- Index lists (entries are heap ints) --------------------------------
  void appendIndex(std::int32_t value)
    requires std::same_as<T, std::int32_t>
  {
    append(new std::int32_t(value));
  }
  // Inserts value into an ascending list without duplicates; false, and no
  // change, when it is already there.
  bool insertSortedUnique(std::int32_t value)
    requires std::same_as<T, std::int32_t>
  {
    previous_ = nullptr;
    cursor_ = head_;
    while (cursor_ && cursor_->entry && *cursor_->entry < value) {
      previous_ = cursor_;
      cursor_ = cursor_->next;
    }
    if (cursor_ && cursor_->entry && *cursor_->entry == value) return false;
    insertBeforeCursor(new std::int32_t(value));
    return true;
  }
  // As first and next, giving the int an entry points to; 0 at the end.
  std::int32_t firstIndex()
    requires std::same_as<T, std::int32_t>
  {
    const std::int32_t* entry = first();
    return entry ? *entry : 0;
  }
  std::int32_t nextIndex()
    requires std::same_as<T, std::int32_t>
  {
    const std::int32_t* entry = next();
    return entry ? *entry : 0;
  }

  // --- Location lists -----------------------------------------------------
  // Appends a copy of location (without its mask), which the list owns.
  bool appendCopy(const CellLocation& location)
    requires std::same_as<T, CellLocation>
  {
    auto* copy = new CellLocation;
    copy->assign(location);
    append(copy);
    return true;
  }
  // Cells of the leading entries that are valid ranges, up to the first
  // entry that is not; the cursor stays where the count stopped.
  std::int64_t cellCount()
    requires std::same_as<T, CellLocation>
  {
    std::int64_t cells = 0;
    if (count_ == 0) return 0;
    previous_ = nullptr;
    for (cursor_ = head_; cursor_ && cursor_->entry && cursor_->entry->isValid();
         previous_ = cursor_, cursor_ = cursor_->next) {
      const CellLocation& l = *cursor_->entry;
      cells += (std::int64_t{l.lastColumn} - l.column + 1) * (std::int64_t{l.lastRow} - l.row + 1);
    }
    return cells;
  }
  // Removes the head node as popFront. out is cleared, then takes the
  // removed location (without its mask), which is deleted.
  void popFrontInto(CellLocation& out)
    requires std::same_as<T, CellLocation>
  {
    CellLocation* entry = popFront();
    out.clear();
    if (!entry) return;
    out.assign(*entry);
    delete entry;
  }

 private:
  bool hasSlot(std::int32_t slot) const {
    return static_cast<std::size_t>(slot) < slotCursors_.size();
  }
  // Unlinks and frees the head node, returning its entry. A slot cursor on
  // the removed node would dangle: it is moved past the end.
  T* removeHead() {
    Node* node = head_;
    head_ = node->next;
    if (!head_) tail_ = nullptr;
    cursor_ = head_;
    previous_ = nullptr;
    --count_;
    for (std::size_t s = 0; s < slotCursors_.size(); ++s) {
      if (slotCursors_[s] == node) slotCursors_[s] = nullptr;
      if (slotPredecessors_[s] == node) slotPredecessors_[s] = nullptr;
    }
    T* entry = node->entry;
    delete node;
    return entry;
  }

  Node* head_ = nullptr;
  Node* previous_ = nullptr;  // the node before the cursor; null at the head
  Node* cursor_ = nullptr;    // null past the end
  Node* tail_ = nullptr;
  std::int32_t count_ = 0;
  std::vector<Node*> slotCursors_;       // empty in single-threaded runs
  std::vector<Node*> slotPredecessors_;
};

// Deletes every entry of a list that owns them, past null entries too: the
// teardown of an owner.
template <class T>
void deleteAllEntries(RangeList<T>& list) {
  while (list.count() > 0) list.clearOwned();
}

}  // namespace kelvo
