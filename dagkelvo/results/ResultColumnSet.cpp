/*
 * Keeps column names as pointers into a shared pool, where equal names have one address, so insert
 * spots duplicates by comparing pointers. The first name sits in only_; a second moves both into
 * the several_ vector.
 */
#include "dagkelvo/results/ResultColumnSet.h"

#include <algorithm>

namespace DAG::Kelvo {

const Vexaro::WString& ColumnNamePool::intern(std::wstring_view name) {
  const auto found = names_.find(name);
  if (found != names_.end()) return *found;
  return *names_.emplace(name).first;
}

std::size_t ResultColumnSet::size() const {
  if (several_) return several_->size();
  return only_ ? 1 : 0;
}

void ResultColumnSet::insert(std::wstring_view name) {
  const Vexaro::WString* held = &pool_->intern(name);
  if (held == only_) return;
  if (empty()) {
    only_ = held;
    return;
  }
  if (!several_) {
    several_ = std::make_unique<std::vector<const Vexaro::WString*>>(1, only_);
    only_ = nullptr;
  }
  // Orders by the text pointed to, not by address, which keeps iteration sorted by name.
  const auto at = std::lower_bound(
      several_->begin(), several_->end(), held,
      [](const Vexaro::WString* left, const Vexaro::WString* right) { return *left < *right; });
  if (at != several_->end() && *at == held) return;
  several_->insert(at, held);
}

}  // namespace DAG::Kelvo
