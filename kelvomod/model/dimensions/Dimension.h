#pragma once
// A dimension of the model: a named, ordered set of elements that cube
// formulas, parametric runs and structured reductions range over. Element
// tables are 1-based (1..count); current indices are 0-based. Iteration
// state exists once for the single-threaded state (slot -1) and once per
// thread slot; a slot outside the per-thread arrays uses the single state.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

namespace dimensionkind {
inline constexpr std::int32_t trialVector = 1;
inline constexpr std::int32_t optimizationParameter = 2;
inline constexpr std::int32_t simulationParameter = 3;
inline constexpr std::int32_t calculationParameter = 4;
inline constexpr std::int32_t parametric = 5;
inline constexpr std::int32_t structural = 7;
}  // namespace dimensionkind

class Dimension {
 public:
  // No elements, no thread slots, both range bounds NaN, every flag clear;
  // the current index is 1 for the trial-vector kind, else 0.
  Dimension(std::int32_t id, std::int32_t kind, std::int32_t count, const wchar_t* name = nullptr);
  Dimension(const Dimension&) = delete;
  Dimension& operator=(const Dimension&) = delete;

  // The number of elements in use for the slot: the slot's active count
  // when positive, else activeCount when positive, else count.
  std::int32_t countFor(std::int32_t slot) const;
  std::int32_t currentIndex(std::int32_t slot) const;
  // False, nothing changed, unless 0 <= i < countFor(slot).
  bool setCurrentIndex(std::int32_t i, std::int32_t slot);
  // Sets the index of the slot without a bounds check (the cursors keep
  // their indices within steppingCount).
  void putIndex(std::int32_t i, std::int32_t slot) {
    (hasSlot(slot) ? indexPerThread[slot] : index) = i;
  }
  // One step forward, wrapping to 0 at countFor(slot); the new index.
  std::int32_t stepCurrentIndex(std::int32_t slot);
  bool isFixed(std::int32_t slot) const;
  void setFixed(bool on, std::int32_t slot);
  // The counter of the slot (the trial dimension keeps its trial offset
  // there).
  std::int32_t counterFor(std::int32_t slot) const;
  // The count field in the single-threaded state, countFor(slot) otherwise.
  std::int32_t steppingCount(std::int32_t slot) const { return slot < 0 ? count : countFor(slot); }

  // The 1-based number of the element text (names compared without regard
  // to case; else the text read as a base-10 integer within the numeric
  // range); 0 when there is none.
  std::int32_t elementIndexOf(const std::wstring& text) const;
  // False when two element names differ only in the case of A-Z.
  bool namesAreUnique() const;
  // Gives the dimension the element names (slot 0 of the table unused) and
  // sets count; no numeric range then.
  void setElementNames(const std::vector<std::wstring>& names);
  // Gives the dimension the numeric range low..high (count elements).
  void setRange(double low, double high);
  // Frees the element names and tables (count unchanged).
  void clearElements();
  // Gives every per-thread array n zeroed entries.
  void prepareThreads(std::int32_t n);
  void releaseThreadState();
  // The dimension is not crossed under the solve kind (excludedA for 2 and
  // 7, excludedB for 6, excludedC for 8 and 10).
  bool isExcludedFor(std::int32_t solveKind) const;

  std::int32_t count = 0;
  std::int32_t kind = 0;
  std::uint8_t excludedA = 0;
  std::uint8_t excludedB = 0;
  std::uint8_t excludedC = 0;
  std::int32_t id = 0;
  std::wstring name;
  // Element names 1..count (slot 0 unused); empty for a dimension without
  // names.
  std::vector<std::wstring> elementNames;
  double low = std::numeric_limits<double>::quiet_NaN();
  double high = std::numeric_limits<double>::quiet_NaN();
  std::int32_t index = 0;  // single-threaded current index
  std::uint8_t fixed = 0;  // single-threaded: held at its current index
  std::int32_t counter = 0;
  std::int32_t activeCount = 0;  // single-threaded: positive = elements in use
  std::int32_t threadSlots = 0;
  std::unique_ptr<std::int32_t[]> indexPerThread;
  std::unique_ptr<std::uint8_t[]> fixedPerThread;
  std::unique_ptr<std::int32_t[]> counterPerThread;
  std::unique_ptr<std::int32_t[]> activeCountPerThread;

 private:
  bool hasSlot(std::int32_t slot) const {
    return slot >= 0 && slot < threadSlots && indexPerThread;
  }
};

}  // namespace kelvo
