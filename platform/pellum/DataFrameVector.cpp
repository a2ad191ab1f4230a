/*
 * Looks up, adds, removes and reorders the frames of a named list. Lookups by name scan from the
 * front, so a later frame with a name already in use is reached by position only. The changing
 * methods work on the vector behind items() and check a position before using it as an iterator
 * offset.
 */
#include "platform/pellum/DataFrameVector.h"

#include "platform/pellum/NamedList.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <random>
#include <utility>

namespace Vexaro {

bool DataFrameVector::exists(const WString& name) const {
  return std::any_of(begin(), end(),
                     [&](const DataFrame& frame) { return frame.getName() == name; });
}

std::size_t DataFrameVector::getIndex(const WString& name) const {
  const auto found =
      std::find_if(begin(), end(), [&](const DataFrame& frame) { return frame.getName() == name; });
  if (found == end()) throw Exception("Frame " + quoted(name) + " does not exist.", InvalidData);
  return static_cast<std::size_t>(found - begin());
}

DataFrameVector& DataFrameVector::append(const DataFrameVector& other) {
  return insert(size(), other);
}

DataFrameVector& DataFrameVector::insert(std::size_t position, const DataFrame& frame) {
  CheckedVector::insert(position, frame);
  return *this;
}

DataFrameVector& DataFrameVector::insert(std::size_t position, const DataFrameVector& frames) {
  // A position equal to the size is allowed and appends, which append relies on; remove needs an
  // existing frame and refuses it.
  if (position > size()) throwIndexOutOfRange(position, size());
  // A vector cannot insert a range of its own elements, so the frames are copied first; appending
  // the list A, B to itself gives A, B, A, B.
  const std::vector<DataFrame> added = frames.items();  // frames may be this list
  items().insert(items().begin() + static_cast<std::ptrdiff_t>(position), added.begin(),
                 added.end());
  return *this;
}

void DataFrameVector::assign(std::size_t count, const DataFrame& frame) {
  items().assign(count, frame);
}

void DataFrameVector::resize(std::size_t count, const DataFrame& frame) {
  items().resize(count, frame);
}

DataFrameVector& DataFrameVector::remove(std::size_t position) {
  if (position >= size()) throwIndexOutOfRange(position, size());
  items().erase(items().begin() + static_cast<std::ptrdiff_t>(position));
  return *this;
}

DataFrameVector& DataFrameVector::shuffle(unsigned int seed) {
  std::mt19937 generator(seed);
  // The order depends on the seed, on the order before the call and on the standard library, since
  // the standard fixes the generator's numbers but not how std::shuffle uses them.
  std::shuffle(items().begin(), items().end(), generator);
  return *this;
}

void DataFrameVector::swap(DataFrameVector& other) noexcept {
  std::swap(items(), other.items());
  // The list's name lives in the Identifiable base, apart from the frames, and has to be swapped
  // separately.
  std::swap(static_cast<Identifiable&>(*this), static_cast<Identifiable&>(other));
}

WString DataFrameVector::toString() const {
  std::vector<WString> names;
  for (const DataFrame& frame : *this) names.push_back(frame.getName());
  WString text = listText(getName(), names) + L"\n";
  for (const DataFrame& frame : *this) text += frame.toString();
  return text;
}

}  // namespace Vexaro
