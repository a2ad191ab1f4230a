#pragma once
// One block of memory of a fixed size that each thread keeps for its next
// object of that size. An object made and freed once per formula (a host
// makes a context per formula) and too large for the allocator's per-thread
// caches would otherwise take the allocator's slow path both ways, each
// time; a class hands its blocks here from its own operator new and delete.

#include <cstddef>
#include <new>

namespace kelvo {

template <std::size_t Size>
class ThreadSpareBlock {
 public:
  // The thread's spare block, or a new one.
  static void* take() {
    Slot& s = slot();
    if (void* block = s.block) {
      s.block = nullptr;
      return block;
    }
    return ::operator new(Size);
  }
  // Keeps the block as the thread's spare, or frees it when there is one.
  static void give(void* block) {
    Slot& s = slot();
    if (s.block)
      ::operator delete(block);
    else
      s.block = block;
  }

 private:
  struct Slot {
    void* block = nullptr;
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() {
      if (block) ::operator delete(block);
    }
  };
  static Slot& slot() {
    thread_local Slot s;
    return s;
  }
};

}  // namespace kelvo
