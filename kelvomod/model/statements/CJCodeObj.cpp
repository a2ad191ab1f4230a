/*
 * Implements what all statements share: done flags per thread slot, and lookups that read loop
 * data from a statement or its parents.
 */
#include "kelvomod/model/statements/CJCodeObj.h"

#include "kelvomod/model/statements/CFormulaLoop.h"
#include "kelvomod/model/statements/LoopIndex.h"
#include "kelvomod/runtime/AsciiCase.h"

#include <new>

namespace kelvo {

void CJCodeObj::releaseThreadState() { slotDone.reset(); }

bool CJCodeObj::prepareThreads(std::int32_t n) {
  slotDone.reset();
  if (n <= 0) return true;
  // The trailing () zeroes the flags; nothrow turns a failed allocation into the null tested
  // below.
  slotDone.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(n)]());
  return slotDone != nullptr;
}

std::int32_t CJCodeObj::loopKind(const CJCodeObj* node) {
  // The cast relies on the kind alone, so only a CFormulaLoop may carry the loop kind.
  const auto* loop =
      node && node->kind == statementkind::loop ? static_cast<const CFormulaLoop*>(node) : nullptr;
  return loop ? loop->loopKindCode : 0;
}

Symbol* CJCodeObj::findLoopIndex(const CJCodeObj* statement, std::wstring_view name) {
  for (const CJCodeObj* s = statement; s; s = s->parent) {
    if (s->kind != statementkind::loop) continue;
    // Inner loops come first, so their index hides an outer one of the same name.
    for (const auto& index : static_cast<const CFormulaLoop*>(s)->indices)
      if (equalsIgnoringAsciiCase(index->writtenName, name)) return index->symbol;
  }
  return nullptr;
}

}  // namespace kelvo
