/*
 * Steps a loop statement through the combinations of its indices and writes each index's element
 * into its symbol. resetIteration sets the first combination and nextIteration moves on until it
 * returns false. An index's position and its symbol's value are both kept per slot and have to
 * change together, since isPositioned reads both.
 */
#include "kelvomod/model/statements/CFormulaLoop.h"

#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolSlotValues.h"
#include "kelvomod/runtime/Value.h"

#include <array>

namespace kelvo {

void CFormulaLoop::releaseThreadState() {
  for (const auto& index : indices) index->releaseThreadState();
  CJCodeObj::releaseThreadState();
}

bool CFormulaLoop::prepareThreads(std::int32_t n) {
  // A failure returns at once; the indices prepared before it keep their arrays until
  // releaseThreadState.
  for (const auto& index : indices)
    if (!index->prepareThreads(n)) return false;
  return CJCodeObj::prepareThreads(n);
}

bool CFormulaLoop::setKind(std::wstring_view word) {
  static constexpr std::array<std::wstring_view, 7> kWords = {L"for", L"loop", L"sum", L"ave",
                                                               L"prod", L"min", L"max"};
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    if (equalsIgnoringAsciiCase(word, kWords[i])) {
      // The words stand in the order of the loopkind codes: "sum" at i = 2 gives 3, so the two
      // lists must change together.
      loopKindCode = static_cast<std::int32_t>(i) + 1;
      return true;
    }
  }
  loopKindCode = loopkind::none;
  return false;
}

void CFormulaLoop::resetIteration(std::int32_t pos) {
  for (const auto& index : indices) {
    index->setPositionFor(0, pos);
    if (!index->symbol) continue;
    index->setPosition(0, slotValueOf(*index->symbol, pos), pos);
    markSymbolEvaluated(*index->symbol, pos);
  }
}

bool CFormulaLoop::nextIteration(std::int32_t pos) {
  // With counts 2 and 3 the positions run (0,0), (1,0), (0,1), (1,1), (0,2), (1,2), and the next
  // call returns false.
  for (const auto& index : indices) {
    if (!index->symbol) continue;
    Value& value = slotValueOf(*index->symbol, pos);
    markSymbolEvaluated(*index->symbol, pos);
    const std::int32_t at = index->positionFor(pos);
    if (at < index->count(pos) - 1) {
      index->setPositionFor(at + 1, pos);
      index->setPosition(at + 1, value, pos);
      return true;
    }
    // This index is at its end, so it restarts and the next one is tried. Releasing first leaves
    // the symbol empty when the domain has no element to set.
    index->setPositionFor(0, pos);
    value.release();
    index->setPosition(0, value, pos);
  }
  // Emptying the symbols lets isPositioned tell a finished iteration from one at its start, as
  // both have positions of 0.
  for (const auto& index : indices) {
    index->setPositionFor(0, pos);
    if (index->symbol) slotValueOf(*index->symbol, pos).release();
  }
  return false;
}

bool CFormulaLoop::isLast(std::int32_t pos) const {
  for (const auto& index : indices)
    if (index->positionFor(pos) < index->count(pos) - 1) return false;
  return true;
}

bool CFormulaLoop::isPositioned(std::int32_t pos) const {
  for (const auto& index : indices) {
    if (index->positionFor(pos) < 0 || !index->symbol) return false;
    if (slotValueOf(*index->symbol, pos).kind == kind::empty) return false;
  }
  return true;
}

bool CFormulaLoop::locateIndices(std::int32_t pos) const {
  for (const auto& index : indices) {
    // An index over a range or a single value has no set to position.
    if (!index->indexSet || !index->symbol) continue;
    const Value& v = slotValueOf(*index->symbol, pos);
    std::int32_t at = -1;
    if (v.kind == kind::text)
      at = index->indexSet->selectName(v.text, true, pos);
    else if (v.kind <= kind::number)
      at = index->indexSet->selectNumber(v.number, true, pos);
    if (at < 0) return false;
  }
  return true;
}

}  // namespace kelvo
