#include "brennix/problem/WorkbookPlaces.h"

#include "brennix/problem/WorkbookModel.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <algorithm>

namespace Corvane::DAG {
namespace {

// FNV-1a over the name's characters, its high half folded into the low one
// that the slots are taken from.
std::size_t nameHash(std::wstring_view name) {
  std::uint64_t hash = 14695981039346656037u;
  for (wchar_t c : name) {
    hash ^= static_cast<std::uint32_t>(c);
    hash *= 1099511628211u;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

}  // namespace

WorkbookPlaces::WorkbookPlaces(std::vector<std::wstring> sheetNames, std::size_t cells,
                               std::size_t nameLength)
    : sheetNames_(std::move(sheetNames)) {
  // A large book's places fill a few huge pages.
  names_.reserve(nameLength);
  kelvo::adviseHugePages(names_.data(), nameLength * sizeof(wchar_t));
  kelvo::reserveOnHugePages(places_, cells);
  std::size_t slots = 16;
  while (slots < 2 * cells) slots *= 2;
  kelvo::assignOnHugePages(slots_, slots, std::uint32_t{0});
}

void WorkbookPlaces::add(const Cell& cell) {
  places_.push_back({static_cast<std::uint32_t>(names_.size()),
                     static_cast<std::uint32_t>(cell.name.size()), cell.sheet, cell.position});
  names_ += cell.name;
  // At most half the slots are taken: more cells than there was room for
  // take a table twice as large.
  if (2 * places_.size() > slots_.size()) {
    slots_.assign(std::max<std::size_t>(16, 2 * slots_.size()), 0);
    for (std::size_t k = 0; k + 1 < places_.size(); ++k) fillSlot(k);
  }
  fillSlot(places_.size() - 1);
}

void WorkbookPlaces::fillSlot(std::size_t place) {
  const Place& p = places_[place];
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = nameHash(std::wstring_view(names_).substr(p.name, p.length)) & mask;
  while (slots_[slot] != 0) slot = (slot + 1) & mask;
  slots_[slot] = static_cast<std::uint32_t>(place + 1);
}

std::optional<std::wstring> WorkbookPlaces::find(std::wstring_view name) const {
  if (slots_.empty()) return std::nullopt;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = nameHash(name) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const Place& place = places_[slots_[slot] - 1];
    if (std::wstring_view(names_).substr(place.name, place.length) == name)
      return workbookCellPlace(sheetNames_, place.sheet, place.position);
  }
  return std::nullopt;
}

}  // namespace Corvane::DAG
