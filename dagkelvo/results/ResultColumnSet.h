#pragma once
// The columns that a result index lists for one table ("finalValue",
// "mean", "percentile(0.9)" …): a set of names iterated in sorted order.
// The index holds each distinct name once in its ColumnNamePool and the set
// points into it, so that a table with one column (the usual calculation
// result) costs no block of its own.

#include "platform/pellum/WString.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace DAG::Kelvo {

// The distinct column names of one result index; a name, once held, stays
// where it is for the pool's life.
class ColumnNamePool {
 public:
  // The pool's copy of name, made when name is new to it.
  const Vexaro::WString& intern(std::wstring_view name);

 private:
  std::set<Vexaro::WString, std::less<>> names_;
};

class ResultColumnSet {
 public:
  // The names come from pool, which outlives the set.
  explicit ResultColumnSet(ColumnNamePool& pool) : pool_(&pool) {}
  ResultColumnSet(const ResultColumnSet&) = delete;
  ResultColumnSet& operator=(const ResultColumnSet&) = delete;

  // Adds name unless the set holds it already.
  void insert(std::wstring_view name);
  bool empty() const { return !only_ && !several_; }
  std::size_t size() const;

  class const_iterator {
   public:
    using value_type = Vexaro::WString;
    using reference = const Vexaro::WString&;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    explicit const_iterator(const Vexaro::WString* const* at) : at_(at) {}
    reference operator*() const { return **at_; }
    const Vexaro::WString* operator->() const { return *at_; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    const Vexaro::WString* const* at_ = nullptr;
  };
  // The names in the order of std::wstring's comparison.
  const_iterator begin() const { return const_iterator(first()); }
  const_iterator end() const { return const_iterator(first() + size()); }

 private:
  const Vexaro::WString* const* first() const { return several_ ? several_->data() : &only_; }

  ColumnNamePool* pool_;
  // The one name of a set of one; null otherwise.
  const Vexaro::WString* only_ = nullptr;
  // Every name, sorted, once there are two or more.
  std::unique_ptr<std::vector<const Vexaro::WString*>> several_;
};

}  // namespace DAG::Kelvo
