#pragma once
// The names of the rows of a frame or column: the names given, or, while
// none are given, the row numbers from 1 as texts.

#include "platform/pellum/StringVector.h"

#include <cstddef>
#include <vector>

namespace Vexaro {

class RowNames {
 public:
  RowNames() = default;
  // Copies take the given names, not the numbers made for unnamed rows.
  RowNames(const RowNames& other) : given_(other.given_) {}
  RowNames(RowNames&&) noexcept = default;
  RowNames& operator=(const RowNames& other);
  RowNames& operator=(RowNames&&) noexcept = default;

  bool named() const { return !given_.empty(); }
  // The caller has checked that names holds one name per row.
  void set(const StringVector& names);
  void clear();

  // The names of count rows. For unnamed rows the numbers are made on the
  // first call and kept; the list is read from one thread at a time.
  const StringVector& list(std::size_t count) const;
  // The name of row, which the caller has checked.
  WString name(std::size_t row) const;
  // The position of the row named name among count rows; throws when none is.
  std::size_t position(const WString& name, std::size_t count) const;
  // Renames row (of count rows), giving names to all rows first when none are given.
  void rename(std::size_t row, const WString& name, std::size_t count);
  // The names of the given rows; unnamed rows stay unnamed.
  RowNames subset(const std::vector<std::size_t>& rows) const;

 private:
  StringVector given_;
  mutable StringVector numbers_;
};

}  // namespace Vexaro
