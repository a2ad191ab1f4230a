#pragma once
// The members that the library's named lists (StringVector, IntVector,
// Vector) share: editing by value and position, a name, and the JSON, file
// and text forms. C is the list class itself, T its element type. Positions
// past the end throw Vexaro::Exception; counts past kMaxElements throw
// std::length_error.

#include "platform/pellum/CheckedVector.h"
#include "platform/pellum/Identifiable.h"
#include "platform/pellum/JsonStringPortable.h"
#include "platform/pellum/Serializable.h"
#include "platform/pellum/SizeLimit.h"
#include "platform/pellum/WString.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace Vexaro {

// The JSON array of the elements, and back; a text that is no such array
// throws Vexaro::Exception.
WString listJson(const std::vector<WString>& items);
WString listJson(const std::vector<std::int32_t>& items);
WString listJson(const std::vector<double>& items);
void listFromJson(const WString& json, std::vector<WString>& items);
void listFromJson(const WString& json, std::vector<std::int32_t>& items);
void listFromJson(const WString& json, std::vector<double>& items);
// "name: " when named, then the elements between "[" and "]" separated by ", ".
WString listText(const WString& name, const std::vector<WString>& items);
WString listText(const WString& name, const std::vector<std::int32_t>& items);
WString listText(const WString& name, const std::vector<double>& items);
// The UTF-8 file at path, replaced by or read as the JSON form.
void saveListFile(const WString& path, const WString& json);
WString loadListFile(const WString& path);

template <typename C, typename T>
class NamedList : public CheckedVector<T>,
                  public Serializable,
                  public Identifiable,
                  public JSON::StringPortable {
  using Base = CheckedVector<T>;

 public:
  NamedList() = default;
  NamedList(std::initializer_list<T> items) : Base(items) {}
  explicit NamedList(std::vector<T> items) : Base(std::move(items)) {}
  explicit NamedList(std::size_t count) : Base(checkedCount(count), T{}) {}
  NamedList(std::size_t count, const T& value) : Base(checkedCount(count), value) {}

  C& setName(const WString& name) {
    Identifiable::setName(name);
    return self();
  }

  C& append(const C& other) {
    const std::vector<T> added = other.items();  // other may be this list
    checkedCount(this->size() + added.size());
    this->items().insert(this->items().end(), added.begin(), added.end());
    return self();
  }
  C& assign(std::size_t count, const T& value) {
    this->items().assign(checkedCount(count), value);
    return self();
  }
  bool exists(const T& value) const { return find(value) != this->size(); }
  // The first position holding value, or size() when none does.
  std::size_t find(const T& value) const {
    return static_cast<std::size_t>(std::find(this->begin(), this->end(), value) - this->begin());
  }
  C& insert(std::size_t position, const T& value) {
    Base::insert(position, value);
    return self();
  }
  C& insert(std::size_t position, const C& other) {
    if (position > this->size()) throwIndexOutOfRange(position, this->size());
    const std::vector<T> added = other.items();
    checkedCount(this->size() + added.size());
    this->items().insert(this->items().begin() + static_cast<std::ptrdiff_t>(position),
                         added.begin(), added.end());
    return self();
  }
  C& remove(std::size_t position) {
    if (position >= this->size()) throwIndexOutOfRange(position, this->size());
    this->items().erase(this->items().begin() + static_cast<std::ptrdiff_t>(position));
    return self();
  }
  // Keeps the first of equal elements, in their order.
  C& removeDuplicates() {
    std::vector<T> kept;
    for (const T& item : this->items()) {
      if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
    }
    this->items() = std::move(kept);
    return self();
  }
  C& removeValue(const T& value) {
    const T removed = value;  // value may be an element of this list
    std::erase(this->items(), removed);
    return self();
  }
  // Every element equal to from becomes to.
  C& replace(const T& from, const T& to) {
    const T oldValue = from;
    const T newValue = to;
    std::replace(this->items().begin(), this->items().end(), oldValue, newValue);
    return self();
  }
  C& reserve(std::size_t count) {
    Base::reserve(checkedCount(count));
    return self();
  }
  C& resize(std::size_t count) {
    this->items().resize(checkedCount(count));
    return self();
  }
  C& resize(std::size_t count, const T& value) {
    const T filler = value;
    this->items().resize(checkedCount(count), filler);
    return self();
  }
  // The same seed gives the same order.
  C& shuffle(unsigned int seed) {
    std::mt19937 generator(seed);
    std::shuffle(this->items().begin(), this->items().end(), generator);
    return self();
  }
  void swap(C& other) {
    std::swap(this->items(), other.items());
    std::swap(static_cast<Identifiable&>(*this), static_cast<Identifiable&>(other));
  }

  WString toJson() const { return listJson(this->items()); }
  void fromJsonString(const WString& json) { listFromJson(json, this->items()); }
  void save(const WString& path) const { saveListFile(path, toJson()); }
  void load(const WString& path) { fromJsonString(loadListFile(path)); }
  WString toString() const { return listText(getName(), this->items()); }

 private:
  C& self() { return static_cast<C&>(*this); }
};

}  // namespace Vexaro
