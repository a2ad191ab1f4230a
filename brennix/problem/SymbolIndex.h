#pragma once
// A number for each of a set of symbols, found by the symbol: by its id
// where the id is free (a symbol of the context's table has one of its
// own), else through a map (a symbol of another table whose id another
// symbol holds already, a frame member). A workbook's model keeps one for
// the hundreds of thousands of symbols its formulas read, where a map
// alone is the most of the cost of walking them. The slots by id lie on
// huge pages: an index is made for each walk over the model.
#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/Symbol.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Corvane::DAG {

class SymbolIndex {
 public:
  // The number given to the symbol, or nothing.
  std::optional<std::size_t> find(const kelvo::Symbol* symbol) const {
    if (const std::size_t id = slotOf(symbol); id < byId_.size() && byId_[id].symbol == symbol)
      return byId_[id].number;
    const auto found = others_.find(symbol);
    if (found == others_.end()) return std::nullopt;
    return found->second;
  }
  // Makes room at once for the symbols of ids below count (those of a
  // table of count - 1 symbols), which then find their slots without the
  // index growing on the way.
  void reserveIds(std::size_t count) {
    if (byId_.size() < count) byId_.resize(count);
  }
  // Forgets every symbol, keeping the room for the next ones.
  void clear() {
    std::fill(byId_.begin(), byId_.end(), Slot{});
    others_.clear();
  }
  // Forgets the symbol, keeping the room.
  void erase(const kelvo::Symbol* symbol) {
    if (const std::size_t id = slotOf(symbol); id < byId_.size() && byId_[id].symbol == symbol)
      byId_[id] = Slot{};
    else
      others_.erase(symbol);
  }
  // Gives the symbol the number; false, changing nothing, when it has one.
  bool insert(const kelvo::Symbol* symbol, std::size_t number) {
    if (find(symbol)) return false;
    const std::size_t id = slotOf(symbol);
    if (id != kNoSlot) {
      if (id >= byId_.size()) byId_.resize(id + 1 + id / 2);
      if (!byId_[id].symbol) {
        byId_[id] = {symbol, number};
        return true;
      }
    }
    others_.emplace(symbol, number);
    return true;
  }

 private:
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  // The slot of a symbol of positive id; kNoSlot for any other.
  static std::size_t slotOf(const kelvo::Symbol* symbol) {
    return symbol->id > 0 ? static_cast<std::size_t>(symbol->id) : kNoSlot;
  }

  struct Slot {
    const kelvo::Symbol* symbol = nullptr;
    std::size_t number = 0;
  };
  kelvo::HugePageVector<Slot> byId_;
  std::unordered_map<const kelvo::Symbol*, std::size_t> others_;
};

}  // namespace Corvane::DAG
