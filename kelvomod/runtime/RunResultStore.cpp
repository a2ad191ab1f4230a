/*
 * Keeps a grid of values, one row per run and one column per cell name; adding a cell or a run
 * fills the new places, so every row stays as long as the name list.
 */
#include "kelvomod/runtime/RunResultStore.h"

namespace kelvo {

std::size_t RunResultStore::addCell(std::wstring name) {
  names_.push_back(std::move(name));
  // Appending to a deque leaves its elements in place, so pointers from cellValue survive this.
  for (auto& run : runs_) run.emplace_back(context_);
  return names_.size() - 1;
}

std::int32_t RunResultStore::addRun() {
  std::deque<Value>& run = runs_.emplace_back();
  for (std::size_t k = 0; k < names_.size(); ++k) run.emplace_back(context_);
  return static_cast<std::int32_t>(runs_.size());
}

Value* RunResultStore::cellValue(std::int32_t run, std::size_t cell) {
  if (run < 1 || static_cast<std::size_t>(run) > runs_.size() || cell >= names_.size())
    return nullptr;
  return &runs_[static_cast<std::size_t>(run - 1)][cell];
}

bool RunResultStore::find(std::int32_t run, std::int32_t fixedRun, const std::wstring& name,
                          Value& out) const {
  if (run < 1 || (fixedRun > 0 && run != fixedRun)) return false;
  std::size_t stored = static_cast<std::size_t>(run);
  if (runs_.size() < stored) {
    // With two runs stored, run 5 with fixedRun 5 reads run 1; with fixedRun 0 it fails.
    if (fixedRun < 1 || run != fixedRun || runs_.empty()) return false;
    stored = 1;
  }
  // Counts down because addCell accepts duplicate names and the latest must win.
  for (std::size_t k = names_.size(); k-- > 0;) {
    if (names_[k] != name) continue;
    out.assign(runs_[stored - 1][k]);
    return true;
  }
  return false;
}

}  // namespace kelvo
