/*
 * Keeps an ordered list of elements and a current position for each slot. The selects search the
 * list and pass their result through stored, which writes it on request by way of
 * setCurrentPosition. Thread slots have positions of their own only after prepareThreads; until
 * then they share the single-threaded one.
 */
#include "kelvomod/model/dimensions/IndexSet.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace kelvo {

IndexSet::IndexSet(const std::wstring& setName, std::uint8_t keepBoundOption,
                   std::uint8_t optionByte, std::uint8_t sortOption)
    : name(setName), keepBound(keepBoundOption), option(optionByte), sort(sortOption) {}

std::int32_t IndexSet::currentPositionFor(std::int32_t slot) const {
  // A slot outside the prepared range, -1 included, falls back to the shared position.
  // setCurrentPosition applies the same test, so reads and writes meet the same variable.
  const bool own = slot >= 0 && slot < threadSlots && currentPositionPerThread;
  return own ? currentPositionPerThread[slot] : currentPosition;
}

void IndexSet::setCurrentPosition(std::int32_t position, std::int32_t slot) {
  const bool own = slot >= 0 && slot < threadSlots && currentPositionPerThread;
  (own ? currentPositionPerThread[slot] : currentPosition) = position;
}

std::int32_t IndexSet::stored(std::int32_t position, bool store, std::int32_t slot) {
  if (store) setCurrentPosition(position, slot);
  return position;
}

std::int32_t IndexSet::selectPosition(std::int32_t k, bool store, std::int32_t slot) {
  return stored(k >= 1 && k <= count ? k - 1 : -1, store, slot);
}

std::int32_t IndexSet::selectNumber(double x, bool store, std::int32_t slot) {
  // The comparison is exact, without a tolerance, and a NaN matches nothing.
  const auto it = std::find(elementNumbers.begin(), elementNumbers.end(), x);
  return stored(
      it == elementNumbers.end() ? -1 : static_cast<std::int32_t>(it - elementNumbers.begin()),
      store, slot);
}

std::int32_t IndexSet::selectName(const std::wstring& text, bool store, std::int32_t slot) {
  const auto it =
      std::find_if(elementNames.begin(), elementNames.end(),
                   [&](const std::wstring& e) { return equalsIgnoringAsciiCase(e, text); });
  return stored(
      it == elementNames.end() ? -1 : static_cast<std::int32_t>(it - elementNames.begin()), store,
      slot);
}

bool IndexSet::setElementNames(const std::vector<std::wstring>& texts) {
  std::unordered_set<std::wstring> seen;
  bool ok = std::all_of(texts.begin(), texts.end(),
                        [&](const std::wstring& t) { return seen.insert(t).second; });
  // The copy is taken before clearElements, so texts may be the set's own elementNames.
  std::vector<std::wstring> working = texts;
  if (ok && sort) std::sort(working.begin(), working.end());
  if (ok && !elementNames.empty() && working.size() != elementNames.size()) ok = false;
  if (ok && working.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    ok = false;
  // Runs on success too, which drops any element numbers along with the old texts.
  clearElements();
  if (!ok) return false;
  elementNames = std::move(working);
  count = static_cast<std::int32_t>(elementNames.size());
  return true;
}

void IndexSet::clearElements() {
  elementNames = {};
  elementNumbers = {};
  count = 0;
}

void IndexSet::prepareThreads(std::int32_t n) {
  releaseThreadState();
  if (n <= 0) return;
  // make_unique zeroes the arrays, so each slot starts at position 0 with clear marks. threadSlots
  // is set last and stays 0 if an allocation throws.
  currentPositionPerThread = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(n));
  fixedMarkPerThread = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(n));
  aggregatedMarkPerThread = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(n));
  threadSlots = n;
}

void IndexSet::releaseThreadState() {
  currentPositionPerThread.reset();
  fixedMarkPerThread.reset();
  aggregatedMarkPerThread.reset();
  threadSlots = 0;
}

}  // namespace kelvo
