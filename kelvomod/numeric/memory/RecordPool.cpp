#include "kelvomod/numeric/memory/RecordPool.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace kelvo {

namespace {

constexpr std::size_t kRecordAlignment = alignof(void*);

std::size_t roundedRecordBytes(std::size_t bytes) {
  const std::size_t atLeast = std::max(bytes, sizeof(void*));
  return (atLeast + kRecordAlignment - 1) / kRecordAlignment * kRecordAlignment;
}

}  // namespace

RecordPool::RecordPool() = default;

RecordPool::~RecordPool() {
  freeLaterBlocks();
  if (!blocks_.empty()) std::free(blocks_.front().start);
}

void* RecordPool::take(std::size_t bytes) {
  bytes = roundedRecordBytes(bytes);
  const std::lock_guard lock(mutex_);
  FreeRecord*& free = freeListOf(bytes);
  if (free) {
    FreeRecord* record = free;
    free = record->next;
    ++live_;
    return record;
  }
  if (bytes > kFirstBlockBytes) throw std::bad_alloc();
  if (static_cast<std::size_t>(end_ - next_) < bytes) addBlock();
  void* record = next_;
  next_ += bytes;
  ++live_;
  return record;
}

void RecordPool::give(void* record, std::size_t bytes) noexcept {
  if (!record) return;
  bytes = roundedRecordBytes(bytes);
  const std::lock_guard lock(mutex_);
  FreeRecord*& free = freeListOf(bytes);
  free = new (record) FreeRecord{free};
  if (--live_ == 0) freeLaterBlocks();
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
  blocks_.reserve(blocks_.size() + 1);
  const std::size_t bytes =
      blocks_.empty() ? kFirstBlockBytes : std::min(2 * blocks_.back().bytes, kHugePageBytes);
  void* start = bytes < kHugePageBytes ? std::malloc(bytes) : allocateHugePageBlock(bytes);
  if (!start) throw std::bad_alloc();
  blocks_.push_back({start, bytes});
  cutFrom(blocks_.back());
}

void RecordPool::freeLaterBlocks() noexcept {
  // With no record live, the records given back are all the ones cut: the
  // first block is cut anew from its start.
  for (FreeList& list : free_) list.head = nullptr;
  for (std::size_t i = 1; i < blocks_.size(); ++i) std::free(blocks_[i].start);
  if (blocks_.size() > 1) blocks_.resize(1);
  if (!blocks_.empty()) cutFrom(blocks_.front());
}

void RecordPool::cutFrom(const Block& block) {
  next_ = static_cast<char*>(block.start);
  end_ = next_ + block.bytes;
}

}  // namespace kelvo
