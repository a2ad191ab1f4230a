#pragma once
// Room for many small records of a few fixed sizes (the code blocks and code
// segments of a model's formulas, one of each per formula). The records are
// cut one after another from large blocks that the sizes share, without the
// allocator's header each, and a record given back is handed out again
// first for a record of its size. The blocks grow: each is twice the one
// before, from kFirstBlockBytes up to a huge page, so that a model of a few
// formulas pays for little; from then on every block is a whole huge page
// (HugePageBlock), so that a model of many formulas first touches a few huge
// pages instead of thousands of small ones. When the last record is given
// back, every block is freed. Safe to use from several threads at once.

#include <cstddef>
#include <mutex>
#include <vector>

namespace kelvo {

class RecordPool {
 public:
  // Record sizes are rounded up to a multiple of the pointer size, their
  // alignment; a record holds at most kFirstBlockBytes.
  static constexpr std::size_t kFirstBlockBytes = std::size_t{32} << 10;

  RecordPool();
  ~RecordPool();
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  // Room for one record of that many bytes; throws std::bad_alloc when none
  // can be had.
  void* take(std::size_t bytes);
  // Gives back a record that take gave for that many bytes.
  void give(void* record, std::size_t bytes) noexcept;

  // The records taken and not given back, and the blocks held.
  std::size_t liveRecords() const;
  std::size_t blockCount() const;

 private:
  struct FreeRecord {
    FreeRecord* next;
  };
  struct FreeList {
    std::size_t bytes;
    FreeRecord* head;
  };
  struct Block {
    void* start;
    std::size_t bytes;
  };

  FreeRecord*& freeListOf(std::size_t bytes);
  void addBlock();
  void freeBlocks() noexcept;

  mutable std::mutex mutex_;
  std::vector<Block> blocks_;
  char* next_ = nullptr;  // the uncut rest of the newest block
  char* end_ = nullptr;
  std::vector<FreeList> free_;  // records given back, by size
  std::size_t live_ = 0;
};

}  // namespace kelvo
