/*
 * Owns the function entries in one list and serves at from a pointer index, which buildIndex must
 * remake after an add before the new entry can be found.
 */
#include "kelvomod/model/variables/ModelFunctionList.h"

#include "kelvomod/model/variables/EntryIndex.h"

namespace kelvo {

ModelFunctionEntry* ModelFunctionList::add() {
  entries_.push_back(std::make_unique<ModelFunctionEntry>());
  return entries_.back().get();
}

bool ModelFunctionList::buildIndex() {
  index_ = buildEntryIndex(entries_);
  count_ = static_cast<std::int32_t>(entries_.size());
  return true;
}

ModelFunctionEntry* ModelFunctionList::at(std::int32_t i) const {
  return entryAtIndex(index_, i, count_);
}

void ModelFunctionList::release() {
  // The index goes first because it points to objects that entries_ owns.
  index_.clear();
  entries_.clear();
  count_ = 0;
}

}  // namespace kelvo
