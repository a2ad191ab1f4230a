/*
 * Copies an index by rebuilding its column sets on a name pool of its own.
 */
#include "dagkelvo/results/ResultIndex.h"

namespace DAG::Kelvo {

ResultIndex::ResultIndex(const ResultIndex& other) : ResultIndex() {
  for (const auto& [table, columns] : other) {
    ResultColumnSet& own = tables_.try_emplace(tables_.end(), table, *names_)->second;
    for (const Vexaro::WString& column : columns) own.insert(column);
  }
}

ResultIndex& ResultIndex::operator=(const ResultIndex& other) {
  if (this == &other) return *this;
  ResultIndex copy(other);
  // Pool and sets are swapped together, because the sets point into the pool.
  names_.swap(copy.names_);
  tables_.swap(copy.tables_);
  return *this;
}

}  // namespace DAG::Kelvo
