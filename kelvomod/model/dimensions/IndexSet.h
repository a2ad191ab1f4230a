#pragma once
// An index set: a named, ordered list of elements (texts or numbers) that
// loop heads, data-source index columns and table lookups refer to. Its
// current position and its two marks exist once for the single-threaded
// state (slot -1) and once per thread slot.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class IndexSet {
 public:
  IndexSet(const std::wstring& name, std::uint8_t keepBound, std::uint8_t option,
           std::uint8_t sort);
  IndexSet(const IndexSet&) = delete;
  IndexSet& operator=(const IndexSet&) = delete;

  // Each select gives a 0-based position or -1; with store set the result
  // (-1 included) becomes the slot's current position.
  // Position k - 1 for 1 <= k <= count.
  std::int32_t selectPosition(std::int32_t k, bool store, std::int32_t slot);
  // The first element number equal to x.
  std::int32_t selectNumber(double x, bool store, std::int32_t slot);
  // The first element text equal to text, A-Z without regard to case.
  std::int32_t selectName(const std::wstring& text, bool store, std::int32_t slot);
  // Gives the set the texts (sorted by code point when sort is set). Fails
  // on a repeated text and, when the set has texts already, on a different
  // number of them; the set is then left without elements.
  bool setElementNames(const std::vector<std::wstring>& texts);
  void clearElements();
  void prepareThreads(std::int32_t n);
  void releaseThreadState();
  std::int32_t currentPositionFor(std::int32_t slot) const;
  void setCurrentPosition(std::int32_t position, std::int32_t slot);

  std::int32_t count = 0;
  std::wstring name;                        // as first given
  std::vector<std::wstring> elementNames;   // 0-based; empty: no texts
  std::vector<double> elementNumbers;       // 0-based; empty: no numbers
  std::uint8_t keepBound = 0;
  std::uint8_t option = 0;
  std::uint8_t sort = 0;
  std::uint8_t fixedMark = 0;
  std::uint8_t aggregatedMark = 0;
  std::int32_t currentPosition = 0;
  std::int32_t threadSlots = 0;
  std::unique_ptr<std::int32_t[]> currentPositionPerThread;
  std::unique_ptr<std::uint8_t[]> fixedMarkPerThread;
  std::unique_ptr<std::uint8_t[]> aggregatedMarkPerThread;

 private:
  std::int32_t stored(std::int32_t position, bool store, std::int32_t slot);
};

}  // namespace kelvo
