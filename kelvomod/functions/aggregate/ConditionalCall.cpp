/*
 * Carries a conditional aggregate's call from its setup to its matching cells. open ties the call
 * to a numbered entry of the formula's evaluation record, and the remembered positions and their
 * key are later looked up through that entry, so it has to run before they can be used. The
 * analysis openings try their forms in turn and mark the call when one produces a result, which
 * stops positions from being reused or stored. Criteria are tested cell by cell and condensed into
 * a key that tells whether stored positions still apply.
 */
#include "kelvomod/functions/aggregate/ConditionalCall.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/aggregate/CriteriaCacheBits.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/CallCounter.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <bit>

namespace kelvo {

const Value* cellAt(const Value& range, std::int32_t i, std::int32_t j) {
  if (range.kind != kind::array) return &range;
  if (!range.array || i < 0 || j < 0 || i >= range.array->rows || j >= range.array->columns)
    return nullptr;
  return &range.array->at(i, j);
}

// The returned pointer may refer to scratch, so it holds only until scratch is next read into.
const Value* cellAt(const Value& range, std::int32_t i, std::int32_t j, Value& scratch) {
  if (range.kind != kind::array) return &range;
  if (!range.array || i < 0 || j < 0 || i >= range.array->rows || j >= range.array->columns)
    return nullptr;
  return &range.array->read(i, j, scratch);
}

std::int32_t rowsOf(const Value& range) {
  return range.kind == kind::array && range.array ? range.array->rows : 1;
}

std::int32_t columnsOf(const Value& range) {
  return range.kind == kind::array && range.array ? range.array->columns : 1;
}

// entry_ stays 0 when there is no current formula or it has no definition, and that takes the same
// error path as a step that yields no entry.
bool ConditionalCall::open() {
  Symbol* formula = call.current;
  slot_ = call.context ? call.context->threadIndex() : -1;
  if (formula && formula->definition) {
    entry_ = CallCounter::step(*formula->definition, slot_);
    record_ = formula->definition->callCounter();
  }
  if (entry_ > 0) return true;
  call.recordErrorAtSymbol(kErrorNotEnoughMemory);
  call.error(errorvalue::na);
  return false;
}

// Arguments are searched in order and arrays row by row, so the first pending element wins; the
// pointer returned leads into args.
const Value* ConditionalCall::pendingReference(std::int32_t count, const Value* args) {
  const auto pending = [](const Value& v) {
    return v.kind == kind::error && errorValueFromNumber(v.number) == errorvalue::dyn;
  };
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& arg = args[a];
    if (pending(arg)) return &arg;
    // A packed array holds numbers only.
    if (arg.kind != kind::array || !arg.array || arg.array->isPacked()) continue;
    for (std::int32_t i = 0; i < arg.array->rows; ++i)
      for (std::int32_t j = 0; j < arg.array->columns; ++j)
        if (pending(arg.array->at(i, j))) return &arg.array->at(i, j);
  }
  return nullptr;
}

// For a range over rows 2 to 10 of one column and a formula in row 5 of the same sheet, the
// criterion is element (3, 0). A formula in row 12 gets null with located still true, as does an
// array of a single cell, which counts as neither vertical nor horizontal.
const Value* ConditionalCall::criterionOf(const Value& argument, bool& located) const {
  located = true;
  if (argument.kind != kind::array) return &argument;
  const CellLocation* cell = call.current ? call.current->value.location.get() : nullptr;
  const CellLocation* range = argument.location.get();
  if (!cell || !range) {
    located = false;
    return nullptr;
  }
  if (range->book != 0 || range->sheet != cell->sheet) return nullptr;
  const bool vertical = range->row < range->lastRow && range->column == range->lastColumn;
  const bool horizontal = range->row == range->lastRow && range->column < range->lastColumn;
  if (vertical && cell->row >= range->row && cell->row <= range->lastRow)
    return cellAt(argument, cell->row - range->row, 0);
  if (horizontal && cell->column >= range->column && cell->column <= range->lastColumn)
    return cellAt(argument, 0, cell->column - range->column);
  return nullptr;
}

bool ConditionalCall::selectionAnalysis(std::int32_t count, const Value* args, std::int32_t rows,
                                        std::int32_t columns, const Value* criterion,
                                        const wchar_t* name) {
  const Value& range = args[0];
  const Value& selector = criterion ? *criterion : args[1];
  if (analysisOpened(analysisSelect(range, rows, columns, selector, true, name))) {
    if (count == 3 && call.scratch.kind != kind::linearityNode) analysisGather(args[2]);
    return true;
  }
  // This looks at the whole criterion argument, not at the single element that may have been
  // picked from it.
  const bool counted = range.hasKind(kind::dependencySet) || args[1].hasKind(kind::dependencySet);
  return analysisOpened(collectArgumentDependencies(count, args) ||
                        unionDependenciesOfArgs(count, args, counted));
}

bool ConditionalCall::criteriaAnalysis(std::int32_t count, const Value* args, std::int32_t rows,
                                       std::int32_t columns, const std::vector<CriteriaPair>& pairs,
                                       const wchar_t* name) {
  std::vector<const Value*> ranges, criteria;
  for (const CriteriaPair& pair : pairs) {
    ranges.push_back(pair.range);
    // The criterion argument follows its range.
    criteria.push_back(pair.criterion ? pair.criterion : pair.range + 1);
  }
  const auto p = static_cast<std::int32_t>(pairs.size());
  // The order matters: each later form runs only when the one before it produced nothing.
  return analysisOpened(
      analysisOverArrays(p, ranges.data(), rows, columns, p, criteria.data(), true, name) ||
      collectArgumentDependencies(count, args) || unionDependenciesOfArgs(count, args, false));
}

bool ConditionalCall::analysisOpened(bool produced) {
  if (produced) setIndexBit(record_, slot_);
  return produced;
}

// Entries count from 1, so entry 1 uses list 0; an entry beyond the lists gives null.
std::vector<std::int32_t>* ConditionalCall::positions() const {
  if (!record_ || entry_ < 1 || static_cast<std::size_t>(entry_) > record_->callLists.size())
    return nullptr;
  return &record_->callLists[static_cast<std::size_t>(entry_) - 1];
}

std::wstring* ConditionalCall::positionsKey() const {
  if (!record_ || entry_ < 1 || static_cast<std::size_t>(entry_) > record_->callKeys.size())
    return nullptr;
  return &record_->callKeys[static_cast<std::size_t>(entry_) - 1];
}

// An empty list is never reused, so a call that matched nothing scans again at its next
// evaluation.
bool ConditionalCall::reusable(const std::wstring& key) const {
  const std::vector<std::int32_t>* list = positions();
  const std::wstring* listKey = positionsKey();
  return list && listKey && !list->empty() && !testIndexBit(record_, slot_) && *listKey == key;
}

bool ConditionalCall::mayRemember() const {
  return positions() && positionsKey() && !testIndexBit(record_, slot_);
}

// With no pairs every cell matches. One scratch Value serves all pairs because each cell is tested
// before the next is read.
bool matchesAllCriteria(const std::vector<CriteriaPair>& pairs, std::int32_t i, std::int32_t j,
                        Value& scratch) {
  for (const CriteriaPair& pair : pairs) {
    const Value* cell = pair.criterion ? cellAt(*pair.range, i, j, scratch) : nullptr;
    if (!cell || !cell->matchesCriterion(*pair.criterion)) return false;
  }
  return true;
}

// A pair without a criterion still adds a mark, so the key keeps the pairs' positions.
std::wstring criteriaKey(const std::vector<CriteriaPair>& pairs) {
  std::wstring key;
  for (const CriteriaPair& pair : pairs) {
    if (!pair.criterion) {
      key += L"-;";
      continue;
    }
    // The number enters by its bit pattern, which loses no digits to formatting. The length before
    // the text keeps a text that itself contains ':' or ';' from being confused with the start of
    // another criterion: ">5" is written as 2:>5;.
    const Value& c = *pair.criterion;
    key += std::to_wstring(c.kind) + L':' +
           std::to_wstring(std::bit_cast<std::uint64_t>(c.number)) + L':' +
           std::to_wstring(c.text.size()) + L':' + c.text + L';';
  }
  return key;
}

}  // namespace kelvo
