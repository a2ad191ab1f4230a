/*
 * Holds the degree class of each decision variable of an expression, numbered from 1, either in a
 * dense array or in a map of the nonzero classes. The form is chosen in resize from the calling
 * thread's setting, so it can change whenever a value is resized or assigned. Apart from its own
 * classes, setDegree raises the context's shared record for the variable and notes the cell where
 * that happened.
 */
#include "kelvomod/runtime/DegreeMapValue.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/PayloadCopy.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/TryAllocate.h"

#include <algorithm>

namespace kelvo {
namespace {

// The place the degree record notes: the current Symbol's cell range when
// it has one, else the cell of the current formula entry that the context's
// location choice names; all 0 when there is neither.
void noteDegreePlace(Context& context, DegreeLocation& record) {
  const CellRef* place = nullptr;
  const Symbol* symbol = context.currentSymbol();
  if (symbol && symbol->value.location) {
    place = symbol->value.location.get();
  } else if (context.formulaTable) {
    std::int32_t* formulaIndex = nullptr;
    context.threadState(nullptr, &formulaIndex);
    if (const FormulaEntry* entry = context.formulaTable->find(*formulaIndex))
      place = context.entryLocationFirst ? &entry->cell : entry->secondCell.get();
  }
  record.book = place ? place->book : 0;
  record.sheet = place ? place->sheet : 0;
  record.row = place ? place->row : 0;
  record.column = place ? place->column : 0;
}

}  // namespace

bool threadUsesSparseDegrees(const Context* context) {
  if (!context) return false;
  // A thread with its own slot state uses that state's setting, which may differ from the
  // context's.
  const ThreadSlotState* s = context->slotState(context->threadIndex());
  return s ? s->sparseAnalysis : context->sparseAnalysis;
}

DegreeMapValue::DegreeMapValue(Context* c, std::int32_t n) : context(c) { resize(n, c); }

bool DegreeMapValue::resize(std::int32_t n, Context* c) {
  context = c;
  const bool sparseThread = threadUsesSparseDegrees(c);
  if (degrees) {
    if (capacity >= n && !sparseThread) {
      // Clears just the newly exposed entries and keeps the old ones: growing from 3 to 5 within
      // the capacity zeroes 4 and 5. The earlier count may be negative, hence the max.
      if (n > count) std::fill(degrees.get() + std::max(count, 0) + 1, degrees.get() + n + 1, 0);
      count = n;
      return true;
    }
    degrees.reset();
    capacity = 0;
  }
  sparseForm = sparseThread;
  sparse.clear();
  if (n <= 0 || sparseForm) {
    count = n;
    return true;
  }
  // One extra element, because variables index the array from 1.
  degrees = tryAllocateArray<std::int32_t>(static_cast<std::size_t>(n) + 1);
  if (!degrees) {
    count = capacity = 0;
    if (c) c->setError(kErrorNotEnoughMemory);
    return false;
  }
  capacity = count = n;
  return true;
}

void DegreeMapValue::setDegree(std::int32_t i, std::int32_t degreeClass) {
  if (degrees && i >= 1 && i <= count) degrees[static_cast<std::size_t>(i)] = degreeClass;
  if (!context || i < 1 || static_cast<std::size_t>(i) > context->degreeLocations.size()) return;
  DegreeLocation& record = context->degreeLocations[static_cast<std::size_t>(i - 1)];
  // An equal class returns too, so the place stays that of the first time the class was reached.
  if (record.degree >= degreeClass) return;
  record.degree = degreeClass;
  noteDegreePlace(*context, record);
}

void DegreeMapValue::seedLinearCoefficients(std::int32_t v) {
  if (sparseForm) {
    sparse.clear();
    if (v >= 1 && v <= count) sparse.emplace(v, degree::linear);
  } else {
    for (std::int32_t i = 1; i <= count; ++i) setDegree(i, i == v ? degree::linear : degree::none);
  }
  // The sparse branch has not touched the context's record, so this call raises it; after the
  // dense loop, for v within the count, it repeats the same write.
  setDegree(v, degree::linear);
}

std::int32_t DegreeMapValue::degreeOf(std::int32_t i) const {
  if (i < 1 || i > count) return degree::none;
  if (degrees) return degrees[static_cast<std::size_t>(i)];
  const auto found = sparse.find(i);
  return found == sparse.end() ? degree::none : found->second;
}

void DegreeMapValue::assign(const DegreeMapValue& source) {
  // The target takes the source's context but the current thread's form, so the two forms may
  // differ and each pairing is handled below.
  if (&source == this || !resize(source.count, source.context)) return;
  if (degrees) {
    // Reads through degreeOf because the source may be sparse, and writes directly so that copying
    // does not raise the context's records.
    for (std::int32_t i = 1; i <= count; ++i)
      degrees[static_cast<std::size_t>(i)] = source.degreeOf(i);
    return;
  }
  if (source.sparseForm) {
    sparse = source.sparse;
    return;
  }
  sparse.clear();
  // Zero classes are left out, as degreeOf reads a missing entry as none.
  for (std::int32_t i = 1; i <= count; ++i)
    if (const std::int32_t c = source.degreeOf(i)) sparse.emplace(i, c);
}

void DegreeMapValue::release() {
  degrees.reset();
  count = capacity = 0;
  sparse.clear();
}

// Keeps the count, the form and the array, unlike release, so the value can be filled again
// without a resize.
void DegreeMapValue::clearClasses() {
  if (degrees) std::fill(degrees.get() + 1, degrees.get() + count + 1, 0);
  sparse.clear();
}

void DegreeMapValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::degreeMap, target);
}

}  // namespace kelvo
