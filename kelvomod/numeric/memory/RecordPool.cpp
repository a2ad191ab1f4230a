/*
 * Hands out small records under one mutex. take first pops the free list of the rounded size, and
 * otherwise cuts from next_, adding a block when the rest is too short. give pushes the record
 * onto that same list, with the link written into the record itself. live_ counts the records out;
 * when it falls to zero, freeBlocks drops every block and the pool starts over.
 */
#include "kelvomod/numeric/memory/RecordPool.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <sanitizer/asan_interface.h>

namespace kelvo {

namespace {

constexpr std::size_t kRecordAlignment = alignof(void*);

std::size_t roundedRecordBytes(std::size_t bytes) {
  // A record given back must hold a list link: with 8-byte pointers, 1 becomes 8 and 20 becomes
  // 24.
  const std::size_t atLeast = std::max(bytes, sizeof(void*));
  return (atLeast + kRecordAlignment - 1) / kRecordAlignment * kRecordAlignment;
}

}  // namespace

RecordPool::RecordPool() = default;

RecordPool::~RecordPool() { freeBlocks(); }

void* RecordPool::take(std::size_t bytes) {
  bytes = roundedRecordBytes(bytes);
  const std::lock_guard lock(mutex_);
  FreeRecord*& given = freeListOf(bytes);
  if (given) {
    FreeRecord* record = given;
    // give poisoned the link too, so this must come before next is read.
    ASAN_UNPOISON_MEMORY_REGION(record, bytes);
    given = record->next;
    ++live_;
    return record;
  }
  if (bytes > kFirstBlockBytes) throw std::bad_alloc();
  if (static_cast<std::size_t>(end_ - next_) < bytes) addBlock();
  void* record = next_;
  next_ += bytes;
  ASAN_UNPOISON_MEMORY_REGION(record, bytes);
  ++live_;
  return record;
}

void RecordPool::give(void* record, std::size_t bytes) noexcept {
  if (!record) return;
  bytes = roundedRecordBytes(bytes);
  const std::lock_guard lock(mutex_);
  FreeRecord*& given = freeListOf(bytes);
  given = new (record) FreeRecord{given};
  ASAN_POISON_MEMORY_REGION(record, bytes);
  if (--live_ == 0) freeBlocks();
}

std::size_t RecordPool::liveRecords() const {
  const std::lock_guard lock(mutex_);
  return live_;
}

std::size_t RecordPool::blockCount() const {
  const std::lock_guard lock(mutex_);
  return blocks_.size();
}

RecordPool::FreeRecord*& RecordPool::freeListOf(std::size_t bytes) {
  // A list per size: the sizes are few.
  for (FreeList& list : free_)
    if (list.bytes == bytes) return list.head;
  return free_.emplace_back(FreeList{bytes, nullptr}).head;
}

void RecordPool::addBlock() {
  // Growing the vector first keeps push_back from throwing and leaking the new block.
  blocks_.reserve(blocks_.size() + 1);
  // From 32 KiB, doubling reaches 2 MiB at the seventh block.
  const std::size_t bytes =
      blocks_.empty() ? kFirstBlockBytes : std::min(2 * blocks_.back().bytes, kHugePageBytes);
  void* start = bytes < kHugePageBytes ? std::malloc(bytes) : allocateHugePageBlock(bytes);
  if (!start) throw std::bad_alloc();
  blocks_.push_back({start, bytes});
  // Under the address sanitizer, only the records handed out may be used.
  ASAN_POISON_MEMORY_REGION(start, bytes);
  next_ = static_cast<char*>(start);
  end_ = next_ + bytes;
}

void RecordPool::freeBlocks() noexcept {
  // With no record live, the records given back are all the ones cut.
  for (FreeList& list : free_) list.head = nullptr;
  for (const Block& block : blocks_) {
    ASAN_UNPOISON_MEMORY_REGION(block.start, block.bytes);
    std::free(block.start);
  }
  blocks_.clear();
  // Equal ends leave no room, so the next take adds a block, again of kFirstBlockBytes.
  next_ = end_ = nullptr;
}

}  // namespace kelvo
