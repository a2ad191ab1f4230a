#include "kelvomod/runtime/Symbol.h"

#include "kelvomod/formula/CodeBlock.h"

namespace kelvo {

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

bool Symbol::definesFormula() const {
  return definition && ((definition->formulaText && !definition->formulaText->empty()) || definition->code);
}

void Symbol::markVolatile(std::uint8_t value) {
  if (!definition) {
    if (value == 0) return;
    definition = std::make_unique<CodeBlock>();
  }
  definition->isVolatile = value;
}

void Symbol::setArrayFormula(std::uint8_t value) {
  if (!definition) {
    if (value == 0) return;
    definition = std::make_unique<CodeBlock>();
  }
  definition->arrayFormula = value;
}

bool Symbol::hasDependents() {
  if (definesFormula()) return true;
  // A null entry ends the walk.
  for (list.cursor = list.head; list.cursor && list.cursor->symbol; list.cursor = list.cursor->next)
    if (list.cursor->symbol->definesFormula()) return true;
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
