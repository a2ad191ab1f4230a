/*
 * Holds one dimension's elements and its iteration state. Elements are either names or a numeric
 * range, and setting one form discards the other. Index, fixed flag, counter and active count
 * exist once for single-threaded use and once per thread slot, with hasSlot choosing between them.
 * Until prepareThreads has run, every slot number reads and writes the single state.
 */
#include "kelvomod/model/dimensions/Dimension.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <cmath>
#include <cwchar>
#include <unordered_set>

namespace kelvo {

Dimension::Dimension(std::int32_t dimensionId, std::int32_t dimensionKind,
                     std::int32_t elementCount, const wchar_t* dimensionName)
    : count(elementCount),
      kind(dimensionKind),
      id(dimensionId),
      name(dimensionName ? dimensionName : L""),
      index(dimensionKind == dimensionkind::trialVector ? 1 : 0) {}

std::int32_t Dimension::countFor(std::int32_t slot) const {
  // A slot's active count of 0, as prepareThreads leaves it, falls through: with activeCount 4 and
  // count 10 the result is 4.
  if (hasSlot(slot) && activeCountPerThread[slot] > 0) return activeCountPerThread[slot];
  return activeCount > 0 ? activeCount : count;
}

std::int32_t Dimension::currentIndex(std::int32_t slot) const {
  return hasSlot(slot) ? indexPerThread[slot] : index;
}

bool Dimension::setCurrentIndex(std::int32_t i, std::int32_t slot) {
  if (i < 0 || i >= countFor(slot)) return false;
  (hasSlot(slot) ? indexPerThread[slot] : index) = i;
  return true;
}

std::int32_t Dimension::stepCurrentIndex(std::int32_t slot) {
  std::int32_t& i = hasSlot(slot) ? indexPerThread[slot] : index;
  i = i + 1 >= countFor(slot) ? 0 : i + 1;
  return i;
}

bool Dimension::isFixed(std::int32_t slot) const {
  return (hasSlot(slot) ? fixedPerThread[slot] : fixed) != 0;
}

void Dimension::setFixed(bool on, std::int32_t slot) {
  (hasSlot(slot) ? fixedPerThread[slot] : fixed) = on ? 1 : 0;
}

std::int32_t Dimension::counterFor(std::int32_t slot) const {
  return hasSlot(slot) ? counterPerThread[slot] : counter;
}

std::int32_t Dimension::elementIndexOf(const std::wstring& text) const {
  if (!elementNames.empty()) {
    for (std::int32_t i = 1; i <= count && static_cast<std::size_t>(i) < elementNames.size(); ++i)
      if (equalsIgnoringAsciiCase(elementNames[static_cast<std::size_t>(i)], text)) return i;
    // Names, once present, decide alone; the text is not tried as a number.
    return 0;
  }
  if (!std::isfinite(low) || !std::isfinite(high)) return 0;
  // Parsing stops at the first character that is no digit, so "12abc" reads as 12, and text
  // without a number reads as 0.
  const long value = std::wcstol(text.c_str(), nullptr, 10);
  const double v = static_cast<double>(value);
  if (v < low || v > high) return 0;
  // The position must be a 32-bit number however wide the range.
  const double position = v - std::trunc(low) + 1;
  // With low 5 and high 9, the text "7" gives 7 - 5 + 1 = 3.
  if (position < 1 || position > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(position);
}

bool Dimension::namesAreUnique() const {
  std::unordered_set<std::wstring> seen;
  for (std::size_t i = 1; i < elementNames.size(); ++i)
    if (!seen.insert(lowerAscii(elementNames[i])).second) return false;
  return true;
}

void Dimension::setElementNames(const std::vector<std::wstring>& names) {
  // The old names go before the new ones are copied, so names must not refer to this object's own
  // elementNames.
  clearElements();
  elementNames.reserve(names.size() + 1);
  elementNames.emplace_back();
  elementNames.insert(elementNames.end(), names.begin(), names.end());
  count = static_cast<std::int32_t>(names.size());
  low = high = std::numeric_limits<double>::quiet_NaN();
}

void Dimension::setRange(double lowBound, double highBound) {
  // count is not derived from the bounds; it keeps its earlier value.
  clearElements();
  low = lowBound;
  high = highBound;
}

void Dimension::clearElements() { elementNames = {}; }

void Dimension::prepareThreads(std::int32_t n) {
  // Releasing first means that a count of 0 or less leaves no slots, and all callers fall back to
  // the single state.
  releaseThreadState();
  if (n <= 0) return;
  // The arrays start zeroed, so a slot begins at index 0 even for the trial-vector kind, whose
  // single index begins at 1.
  indexPerThread = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(n));
  fixedPerThread = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(n));
  counterPerThread = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(n));
  activeCountPerThread = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(n));
  threadSlots = n;
}

void Dimension::releaseThreadState() {
  indexPerThread.reset();
  fixedPerThread.reset();
  counterPerThread.reset();
  activeCountPerThread.reset();
  threadSlots = 0;
}

bool Dimension::isExcludedFor(std::int32_t solveKind) const {
  switch (solveKind) {
    case 2:
    case 7:
      return excludedA != 0;
    case 6:
      return excludedB != 0;
    case 8:
    case 10:
      return excludedC != 0;
    default:
      return false;
  }
}

}  // namespace kelvo
