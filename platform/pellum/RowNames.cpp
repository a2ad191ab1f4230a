/*
 * Keeps the given names in given_ and, for unnamed rows, a list of row numbers made on demand in
 * numbers_. An empty given_ is the one mark of unnamed rows, and both looking up and renaming go
 * through list.
 */
#include "platform/pellum/RowNames.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>

namespace Vexaro {

RowNames& RowNames::operator=(const RowNames& other) {
  given_ = other.given_;
  numbers_.clear();
  return *this;
}

void RowNames::set(const StringVector& names) { given_ = names; }

void RowNames::clear() { given_.clear(); }

const StringVector& RowNames::list(std::size_t count) const {
  if (named()) return given_;
  // The length alone tells whether the kept numbers still fit, since row i always holds i + 1.
  if (numbers_.size() != count) {
    numbers_.clear();
    numbers_.reserve(count);
    for (std::size_t row = 0; row < count; ++row) numbers_.push_back(name(row));
  }
  return numbers_;
}

WString RowNames::name(std::size_t row) const {
  return named() ? given_.items()[row] : Convert::toString(static_cast<std::int32_t>(row + 1));
}

std::size_t RowNames::position(const WString& name, std::size_t count) const {
  const auto& names = list(count).items();
  // With duplicate names the first row wins.
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end())
    throw Exception("Row " + quoted(name) + " does not exist.", InvalidData);
  return static_cast<std::size_t>(found - names.begin());
}

void RowNames::rename(std::size_t row, const WString& name, std::size_t count) {
  // Fills given_ before one name changes: renaming row 1 of three unnamed rows to b gives 1, b, 3.
  if (!named()) given_ = list(count);
  given_.items()[row] = name;
}

RowNames RowNames::subset(const std::vector<std::size_t>& rows) const {
  RowNames selected;
  if (!named()) return selected;
  for (std::size_t row : rows) selected.given_.push_back(given_.items()[row]);
  return selected;
}

}  // namespace Vexaro
