#include "kelvomod/runtime/Symbol.h"

#include "kelvomod/formula/CodeBlock.h"

namespace kelvo {
namespace {

bool definesFormula(const Symbol& s) {
  return s.definition && ((s.definition->formulaText && !s.definition->formulaText->empty()) || s.definition->code);
}

}  // namespace

Symbol::Symbol(std::wstring name) : name(std::move(name)) {}

Symbol::~Symbol() = default;

void Symbol::setAlias(std::wstring_view text) {
  if (!alias.empty() || text.empty()) return;
  alias = text;
}

void Symbol::releaseNames() {
  name = std::wstring();
  alias = std::wstring();
}

bool Symbol::hasDependents() {
  if (definesFormula(*this)) return true;
  // A null entry ends the walk.
  for (list.cursor = list.head; list.cursor && list.cursor->symbol; list.cursor = list.cursor->next)
    if (definesFormula(*list.cursor->symbol)) return true;
  return false;
}

UncertainVar* Symbol::popBoundRange() {
  if (!definition || !definition->boundRecords) return nullptr;
  return definition->boundRecords->popFront();
}

void Symbol::releaseThreadValues() {
  slotValues.reset();
  slotChanged.reset();
  slotVisiting.reset();
  list.slotCursors = {};
  if (definition) definition->releaseThreadState();
}

}  // namespace kelvo
