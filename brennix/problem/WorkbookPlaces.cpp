#include "brennix/problem/WorkbookPlaces.h"

#include "brennix/problem/WorkbookModel.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"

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

WorkbookPlaces::WorkbookPlaces(std::vector<std::wstring> sheetNames, const std::vector<Cell>& cells)
    : sheetNames_(std::move(sheetNames)) {
  std::size_t length = 0;
  for (const Cell& cell : cells) length += cell.name.size();
  // A large book's places fill a few huge pages.
  names_.reserve(length);
  kelvo::adviseHugePages(names_.data(), length * sizeof(wchar_t));
  kelvo::reserveOnHugePages(places_, cells.size());
  std::size_t slots = 16;
  while (slots < 2 * cells.size()) slots *= 2;
  kelvo::assignOnHugePages(slots_, slots, std::uint32_t{0});
  for (const Cell& cell : cells) {
    std::size_t slot = nameHash(cell.name) & (slots - 1);
    while (slots_[slot] != 0) slot = (slot + 1) & (slots - 1);
    places_.push_back({static_cast<std::uint32_t>(names_.size()),
                       static_cast<std::uint32_t>(cell.name.size()), cell.sheet, cell.position});
    slots_[slot] = static_cast<std::uint32_t>(places_.size());
    names_ += cell.name;
  }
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
