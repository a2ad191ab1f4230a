#include "dagkelvo/results/ListedResultIndex.h"

#include "dagkelvo/results/LocaleCase.h"

#include <algorithm>

namespace DAG::Kelvo {

ListedResultIndex::ListedResultIndex(const Vexaro::StringVector* list) : absent_(list == nullptr) {
  if (absent_) return;
  upperEntries_.reserve(list->size());
  for (const auto& entry : *list) upperEntries_.push_back(upperThroughLocale(entry));
  std::sort(upperEntries_.begin(), upperEntries_.end());
}

bool ListedResultIndex::lists(std::wstring_view name) const {
  if (absent_) return true;
  // The entries that begin with the name follow one another in the sorted
  // list, from the first entry not less than the name.
  const std::wstring upper = upperThroughLocale(name);
  const auto first = std::lower_bound(upperEntries_.begin(), upperEntries_.end(), upper);
  return first != upperEntries_.end() && first->starts_with(upper);
}

}  // namespace DAG::Kelvo
