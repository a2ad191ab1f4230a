/*
 * Translates between positions of a loop index and the elements of its domain. The domain is
 * chosen in one fixed order, which count, setPosition and positionOf must share: an index set,
 * else a range when neither bound is 0, else a number, else a text. Bounds are read anew at each
 * call, so a changed bound symbol changes the domain at once. The position lives in the slot's
 * array entry or, without one, in a shared field.
 */
#include "kelvomod/model/statements/LoopIndex.h"

#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolSlotValues.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <new>

namespace kelvo {
namespace {

std::int32_t boundOf(Symbol* symbol, std::int32_t stored, std::int32_t pos) {
  if (!symbol) return stored;
  const Value& v = slotValueOf(*symbol, pos);
  std::int32_t bound = 0;
  // A failed conversion gives 0, which switches the range off and leaves the domain to the single
  // number or text.
  return truncateToInt32(v.number, bound) ? bound : 0;
}

// The number of a value of the scalar kinds up to 4; false otherwise.
bool numberOf(const Value& v, double& out) {
  if (v.kind > kind::number) return false;
  out = v.number;
  return true;
}

}  // namespace

void LoopIndex::bounds(std::int32_t pos, std::int32_t& lo, std::int32_t& hi) const {
  lo = boundOf(lowerSymbol, lower, pos);
  hi = boundOf(upperSymbol, upper, pos);
}

std::int32_t LoopIndex::count(std::int32_t pos) const {
  if (indexSet) return indexSet->count;
  std::int32_t lo = 0, hi = 0;
  bounds(pos, lo, hi);
  if (lo != 0 && hi != 0) {
    // Bounds 5 and 2 give |2 - 5| + 1 = 4. The 64-bit subtraction matters for bounds such as
    // -2000000000 and 2000000000, whose length 4000000001 would overflow 32 bits.
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(hi) - lo) + 1;
    return span <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(span) : 0;
  }
  return std::isfinite(singleValue) || singleText ? 1 : 0;
}

bool LoopIndex::setPosition(std::int32_t k, Value& target, std::int32_t pos) const {
  if (k < 0 || k >= count(pos)) return false;
  if (indexSet) {
    const std::size_t at = static_cast<std::size_t>(k);
    // Names take precedence over numbers; a set with neither at k gives false even when k is below
    // its count.
    if (at < indexSet->elementNames.size())
      target.setString(indexSet->elementNames[at]);
    else if (at < indexSet->elementNumbers.size())
      target.setNumber(indexSet->elementNumbers[at]);
    else
      return false;
    return true;
  }
  std::int32_t lo = 0, hi = 0;
  bounds(pos, lo, hi);
  // Bounds 5 and 2 give 5, 4, 3, 2 for k from 0 to 3.
  if (lo != 0 && hi != 0) {
    // k lies below the range's length, so the element is between the bounds.
    target.setInteger(hi < lo ? lo - k : lo + k);
    return true;
  }
  if (std::isfinite(singleValue)) {
    // 3.0 becomes the integer 3, while 3.5 or a whole number beyond the limit stays a double.
    if (singleValue == std::trunc(singleValue) && std::fabs(singleValue) <= 2147483647.0)
      target.setInteger(static_cast<std::int32_t>(singleValue));
    else
      target.setNumber(singleValue);
    return true;
  }
  // Without set, range or finite number, count is 1 only if the text exists, so the check of k
  // above guards this dereference.
  target.setString(*singleText);
  return true;
}

std::int32_t LoopIndex::positionOf(std::int32_t pos) const {
  if (!symbol) return -1;
  const Value& v = slotValueOf(*symbol, pos);
  double x = 0;
  if (indexSet) {
    if (v.kind == kind::text) return indexSet->selectName(v.text, false, pos);
    return numberOf(v, x) ? indexSet->selectNumber(x, false, pos) : -1;
  }
  std::int32_t lo = 0, hi = 0;
  bounds(pos, lo, hi);
  if (lo != 0 && hi != 0) {
    std::int32_t n = 0;
    if (!numberOf(v, x) || !truncateToInt32(x, n)) return -1;
    return n >= std::min(lo, hi) && n <= std::max(lo, hi) ? n - 1 : -1;
  }
  // The default NaN stands for no number, so the finite test doubles as a test of presence.
  if (std::isfinite(singleValue)) return numberOf(v, x) && x == singleValue ? 0 : -1;
  return singleText && v.kind == kind::text && equalsIgnoringAsciiCase(v.text, *singleText) ? 0
                                                                                            : -1;
}

std::int32_t LoopIndex::positionFor(std::int32_t pos) const {
  return pos >= 0 && pos < threadCount && positions ? positions[static_cast<std::size_t>(pos)]
                                                    : position;
}

void LoopIndex::setPositionFor(std::int32_t p, std::int32_t pos) {
  (pos >= 0 && pos < threadCount && positions ? positions[static_cast<std::size_t>(pos)]
                                              : position) = p;
}

bool LoopIndex::prepareThreads(std::int32_t n) {
  // Dropping the old array first keeps threadCount at 0 if the allocation fails; positionFor then
  // falls back to the shared position.
  releaseThreadState();
  if (n <= 0) return true;
  positions.reset(new (std::nothrow) std::int32_t[static_cast<std::size_t>(n)]());
  if (!positions) return false;
  threadCount = n;
  return true;
}

void LoopIndex::releaseThreadState() {
  positions.reset();
  threadCount = 0;
}

}  // namespace kelvo
