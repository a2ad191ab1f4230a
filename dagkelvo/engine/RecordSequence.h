#pragma once
// The storage of the record collections: one heap-allocated, ordered
// sequence owned by the collection. Copies copy the elements; a move takes
// the sequence over and leaves the source without one (it then reads as
// empty). Item access outside the sequence throws the collection's Missing
// exception.

#include <memory>
#include <utility>
#include <vector>

namespace DAG::Kelvo {

template <class Item, class Missing>
class RecordSequence {
 public:
  RecordSequence() : items_(std::make_unique<std::vector<Item>>()) {}
  RecordSequence(const RecordSequence& other)
      : items_(std::make_unique<std::vector<Item>>(other.view())) {}
  RecordSequence(RecordSequence&&) noexcept = default;
  RecordSequence& operator=(const RecordSequence& other) {
    if (this == &other) return *this;
    if (!items_) items_ = std::make_unique<std::vector<Item>>();
    *items_ = other.view();
    return *this;
  }
  RecordSequence& operator=(RecordSequence&&) noexcept = default;
  ~RecordSequence() = default;

  int count() const { return static_cast<int>(view().size()); }
  const Item& at(int index) const {
    if (index < 0 || index >= count()) throw Missing();
    return view()[static_cast<std::size_t>(index)];
  }
  void append(Item item) {
    if (!items_) items_ = std::make_unique<std::vector<Item>>();
    items_->push_back(std::move(item));
  }
  const std::vector<Item>& view() const {
    static const std::vector<Item> none;
    return items_ ? *items_ : none;
  }

 private:
  std::unique_ptr<std::vector<Item>> items_;
};

}  // namespace DAG::Kelvo
