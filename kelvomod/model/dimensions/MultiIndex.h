#pragma once
// An odometer over index sets (the first set fastest). It keeps no
// positions of its own: a combination is the current positions of its sets
// for its slot.

#include <cstdint>
#include <vector>

namespace kelvo {

class IndexSet;

class MultiIndex {
 public:
  // Copies the list, puts every set at position 0 for the slot; total is
  // the product of the counts (1 for an empty list). False, with total 0,
  // when that product does not fit 32 bits.
  bool init(const std::vector<IndexSet*>& list, std::int32_t slot);
  // The next combination; false when every position wrapped back to 0.
  bool advance();
  // Recounts and puts every set back at position 0.
  bool reset();

  std::int32_t slot = -1;
  std::int32_t total = 0;
  std::int32_t count = 0;
  std::vector<IndexSet*> sets;
};

}  // namespace kelvo
