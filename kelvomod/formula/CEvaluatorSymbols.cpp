// Bringing Symbols up to date: precedents first, depth first, each at most
// once per pass; the choice between computing and keeping a value; the
// storing of a result into its Symbol.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CodeBlock.h"
#include "kelvomod/formula/DepthLimit.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <limits>

namespace kelvo {
namespace {

// The per-slot byte of a flag pair (-1: the single-thread byte).
std::uint8_t& slotByte(std::uint8_t& single, const std::unique_ptr<std::uint8_t[]>& perSlot,
                       std::int32_t slot) {
  return slot >= 0 && perSlot ? perSlot[static_cast<std::size_t>(slot)] : single;
}

bool hasCode(const Symbol& s) { return s.definition && s.definition->code; }

bool isVolatileCode(const Symbol& s) { return s.definition && s.definition->isVolatile; }

// The Symbol's value is a block of cells: an array with a valid location.
bool isCellBlock(const Symbol& s) {
  return s.value.kind == kind::array && s.value.array && s.value.location && s.value.location->isValid();
}

// Clears the visiting mark on every way out of an evaluation.
class VisitingMark {
 public:
  explicit VisitingMark(std::uint8_t& mark) : mark_(mark) { mark_ = 1; }
  ~VisitingMark() { mark_ = 0; }
  VisitingMark(const VisitingMark&) = delete;
  VisitingMark& operator=(const VisitingMark&) = delete;

 private:
  std::uint8_t& mark_;
};

}  // namespace

bool CEvaluator::evaluateSymbol(Symbol* s, bool descend, bool countOperations, std::int32_t* depth) {
  if (!s || context->threadErrorCount() != 0) return false;
  const DepthLimit level(precedentDepth_, kMaxPrecedentDepth);
  if (!level.allowed()) {
    context->setErrorForSymbol(kErrorRecursion, L"precedents chained too deeply", s);
    return false;
  }
  if (s->definition && s->definition->statement) {
    // Loop, if, while and compound statements are not run yet.
    context->setErrorForSymbol(kErrorNotYetSupported, L"statement", s);
    return false;
  }
  const std::int32_t startCount = context->operationCount;
  if (!bringUpToDate(*s, descend, depth)) return false;
  if (s->value.containsError(errorvalue::dyn)) {
    // Once more, now that the ranges of the first run are known.
    slotByte(s->changed, s->slotChanged, context->threadIndex()) = 0;
    if (!bringUpToDate(*s, descend, nullptr)) return false;
  }
  if (countOperations && s->definition) s->definition->loopCount = context->operationCount - startCount;
  return context->threadErrorCount() == 0;
}

bool CEvaluator::bringUpToDate(Symbol& s, bool descend, std::int32_t* depth) {
  const std::int32_t slot = context->threadIndex();
  const VisitingMark visiting(slotByte(s.visiting, s.slotVisiting, slot));
  for (SymbolList::Node* node = s.list.head; node; node = node->next) {
    Symbol* p = node->symbol;
    if (!p || p == &s) continue;
    if (slotByte(p->visiting, p->slotVisiting, slot)) {
      context->setErrorForSymbol(kErrorCircularReference, p->name.c_str(), p);
      return false;
    }
    if (p->flags & symbolflag::rangeReference) continue;
    const bool upToDate = slotByte(p->changed, p->slotChanged, slot) != 0;
    const bool ownPrecedents = p->list.head != nullptr;
    bool enter = ownPrecedents && (!upToDate || (p->flags & symbolflag::plain) || p->value.binding);
    if (!enter) enter = isVolatileCode(*p) || (context->modelTextMode && !upToDate);
    if (enter && !evaluateSymbol(p, descend, false, depth)) return false;
  }
  computeSymbol(&s, depth, !s.list.head && context->modelTextMode);
  return context->threadErrorCount() == 0;
}

Value* CEvaluator::computeSymbol(Symbol* s, std::int32_t* depth, bool force) {
  context->setCurrentSymbol(s);
  if (context->threadErrorCount() != 0) return nullptr;
  const std::int32_t slot = context->threadIndex();
  std::uint8_t& changed = slotByte(s->changed, s->slotChanged, slot);
  if (!hasCode(*s)) {
    changed = 1;
    return nullptr;
  }
  const CodeBlock& block = *s->definition;
  force = force || block.isVolatile || block.indirect || !context->reuseValues;
  if (!force) {
    if (changed) return nullptr;
    bool precedentChanged = s->name.rfind(L"s0!", 0) == 0;
    for (SymbolList::Node* node = s->list.head; node && !precedentChanged; node = node->next)
      precedentChanged = node->symbol && slotByte(node->symbol->changed, node->symbol->slotChanged, slot) != 0;
    if (!precedentChanged) {
      changed = 1;
      return nullptr;
    }
  }
  Value* result = run(s, depth);
  changed = 1;
  if (context->threadErrorCount() != 0) {
    context->noteErrorSymbol(s);
    return nullptr;
  }
  s->value.linked.reset();
  if (!result) return nullptr;
  if (s->value.declaredType) {
    if (!assignTyped(s->value, *result))
      context->setErrorText(kErrorIncompatibleJsonAssignment, s->name.c_str(), block.modelLine, nullptr);
  } else {
    storeResult(*s, *result);
  }
  return &s->value;
}

void CEvaluator::storeResult(Symbol& s, const Value& result) {
  Value& target = s.value;
  const bool block = isCellBlock(s);
  if (result.kind != kind::array || !result.array) {
    if (block) {
      ValueArray& cells = *target.array;
      for (std::int32_t r = 0; r < cells.rows; ++r)
        for (std::int32_t c = 0; c < cells.columns; ++c) cells.at(r, c).assign(result);
    } else {
      target.assign(result);
    }
    return;
  }
  const ValueArray& from = *result.array;
  if (block) {
    ValueArray& cells = *target.array;
    const std::int32_t rows = std::min(cells.rows, from.rows);
    const std::int32_t columns = std::min(cells.columns, from.columns);
    if (from.columns == 1 && from.columns < cells.columns) {
      for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cells.columns; ++c) cells.at(r, c).assign(from.at(r, 0));
    } else if (from.rows == 1 && from.rows < cells.rows) {
      for (std::int32_t r = 0; r < cells.rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c) cells.at(r, c).assign(from.at(0, c));
    } else {
      for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c) cells.at(r, c).assign(from.at(r, c));
    }
    return;
  }
  const CellLocation* at = target.location && target.location->isValid() ? target.location.get() : nullptr;
  if (!at) {
    target.assign(result);
    return;
  }
  if (compatVersion >= kDynamicArrayVersion) {
    // The cell holds the first element and spills the whole array.
    auto spill = std::make_unique<Value>(context);
    spill->assign(result);
    spill->location = std::make_unique<CellLocation>();
    spill->location->assign(*at);
    spill->location->lastRow = at->lastRow + from.rows - 1;
    spill->location->lastColumn = at->lastColumn + from.columns - 1;
    target.assign(from.at(0, 0));
    target.linked = std::move(spill);
    return;
  }
  const CellLocation* own = result.location && result.location->isValid() ? result.location.get() : nullptr;
  if (!own) {
    target.assign(from.at(0, 0));
  } else if (from.rows == 1 && at->column >= own->column && at->column - own->column < from.columns) {
    target.assign(from.at(0, at->column - own->column));
  } else if (from.columns == 1 && at->row >= own->row && at->row - own->row < from.rows) {
    target.assign(from.at(at->row - own->row, 0));
  } else {
    target.setError(errorvalue::value);
  }
}

bool CEvaluator::assignTyped(Value& target, const Value& result) {
  TypeDef* declared = target.declaredType;
  if (result.declaredType) {
    if (result.declaredType != declared) return false;
    target.assign(result);
    return true;
  }
  if (result.kind != kind::empty && (!declared || !TypeDefSet::checkValue(*declared, result))) return false;
  target.assign(result);
  target.declaredType = declared;
  return true;
}

bool CEvaluator::evaluateIterative(Symbol* s, bool /*first*/, double& number) {
  if (!evaluateSymbol(s, true, true, nullptr)) return false;
  const Value& v = s->value;
  number = v.kind <= kind::number ? v.number : std::numeric_limits<double>::quiet_NaN();
  return context->threadErrorCount() == 0;
}

}  // namespace kelvo
