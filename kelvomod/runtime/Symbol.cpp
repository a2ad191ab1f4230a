/*
 * Implements the parts of a Symbol that are made on demand, the extras block and the CodeBlock
 * definition. Setters create them only when there is something to store, and readers take a
 * missing one as empty, so most calls on a plain symbol allocate nothing. Releasing thread values
 * empties the per-slot arrays but keeps the extras block itself, with its alias.
 */
#include "kelvomod/runtime/Symbol.h"

#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/NameTree.h"

namespace kelvo {

Symbol::Symbol(std::wstring_view name) : Symbol(SymbolName(name)) {}

// The prefix is taken from this->name because the parameter has already been moved from; this
// relies on name being declared before namePrefix.
Symbol::Symbol(SymbolName name)
    : name(std::move(name)), namePrefix(nametree::packedPrefix(this->name)) {}

// Defined here because destroying the definition needs the complete CodeBlock, which the header
// only declares.
Symbol::~Symbol() = default;

Symbol::Extras& Symbol::extras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

void Symbol::setAlias(std::wstring_view text) {
  if (text.empty() || !alias().empty()) return;
  extras().alias = text;
}

const std::wstring& Symbol::alias() const {
  static const std::wstring none;
  return extras_ ? extras_->alias : none;
}

void Symbol::releaseNames() {
  name = SymbolName();
  namePrefix = {};
  if (extras_) extras_->alias = std::wstring();
}

bool Symbol::definesFormula() const {
  return definition &&
         ((definition->formulaText && !definition->formulaText->empty()) || definition->code);
}

namespace {

// Sets a flag byte of the definition, creating the definition for a value
// other than 0 when there is none.
void setDefinitionFlag(std::unique_ptr<CodeBlock>& definition, std::uint8_t CodeBlock::*flag,
                       std::uint8_t value) {
  if (!definition) {
    if (value == 0) return;
    definition = std::make_unique<CodeBlock>();
  }
  (*definition).*flag = value;
}

}  // namespace

void Symbol::markVolatile(std::uint8_t value) {
  setDefinitionFlag(definition, &CodeBlock::isVolatile, value);
}

void Symbol::setArrayFormula(std::uint8_t value) {
  setDefinitionFlag(definition, &CodeBlock::arrayFormula, value);
}

void Symbol::setLoopCount(std::int32_t n) {
  // A count of 0 or below creates no definition, but it does overwrite the count of an existing
  // one.
  if (!definition && n > 0) definition = std::make_unique<CodeBlock>();
  if (definition) definition->loopCount = n;
}

// The shared cursor stays on the entry that decided the answer, so a walk already using it loses
// its place.
bool Symbol::hasDependents() {
  if (definesFormula()) return true;
  // A null entry ends the walk.
  for (list.cursor = list.head; list.cursor && list.cursor->symbol; list.cursor = list.cursor->next)
    if (list.cursor->symbol->definesFormula()) return true;
  return false;
}

UncertainVar* Symbol::popBoundRange() {
  RangeList<UncertainVar>* records = definition ? definition->boundRecords() : nullptr;
  return records ? records->popFront() : nullptr;
}

void Symbol::releaseThreadValues() {
  if (extras_) {
    extras_->slotValues.reset();
    extras_->slotChanged.reset();
    extras_->slotVisiting.reset();
  }
  list.releaseSlots();
  if (definition) definition->releaseThreadState();
}

}  // namespace kelvo
