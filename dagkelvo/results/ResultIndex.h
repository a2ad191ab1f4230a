#pragma once
// The results a run reports, as its document's "results" member lists them:
// per table name ("stage.x", "x.statistics" …) the columns it has, tables
// and columns each in sorted order. The table names are held as UTF-8, the
// form the document writes, which sorts as their wide text does (by code
// point) and holds a usual cell name in place; the column names are held
// once for the whole index.

#include "dagkelvo/results/ResultColumnSet.h"
#include "platform/pellum/Utf8.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace DAG::Kelvo {

class ResultIndex {
 public:
  using Tables = std::map<std::string, ResultColumnSet>;

  ResultIndex() : names_(std::make_unique<ColumnNamePool>()) {}
  // A copy holds its own names; a copy stands in for a move too, so that
  // no index is left without its pool.
  ResultIndex(const ResultIndex& other);
  ResultIndex& operator=(const ResultIndex& other);

  // The table's columns, an empty set added for a table new to the index.
  ResultColumnSet& operator[](std::wstring_view table) { return try_emplace(table).first->second; }
  // As std::map's: the table's entry, and whether it was added.
  std::pair<Tables::iterator, bool> try_emplace(std::wstring_view table) {
    return tables_.try_emplace(Vexaro::toUtf8(table), *names_);
  }
  std::size_t erase(std::wstring_view table) { return tables_.erase(Vexaro::toUtf8(table)); }
  // Removes the entries (table name and columns) that drop answers true.
  template <class Drop>
  void eraseIf(Drop drop) {
    std::erase_if(tables_, drop);
  }

  void clear() { tables_.clear(); }

  bool empty() const { return tables_.empty(); }
  std::size_t size() const { return tables_.size(); }
  Tables::const_iterator begin() const { return tables_.begin(); }
  Tables::const_iterator end() const { return tables_.end(); }

 private:
  // Held apart, so that the sets keep pointing at it when an assignment
  // swaps it in.
  std::unique_ptr<ColumnNamePool> names_;
  Tables tables_;
};

}  // namespace DAG::Kelvo
