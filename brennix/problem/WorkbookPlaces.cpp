#include "brennix/problem/WorkbookPlaces.h"

#include "brennix/problem/WorkbookModel.h"

#include <algorithm>

namespace Corvane::DAG {
namespace {

// FNV-1a over the name's characters.
std::uint64_t nameHash(std::wstring_view name) {
  std::uint64_t hash = 14695981039346656037u;
  for (wchar_t c : name) {
    hash ^= static_cast<std::uint32_t>(c);
    hash *= 1099511628211u;
  }
  return hash;
}

}  // namespace

WorkbookPlaces::WorkbookPlaces(std::vector<std::wstring> sheetNames, const std::vector<Cell>& cells)
    : sheetNames_(std::move(sheetNames)) {
  std::size_t length = 0;
  for (const Cell& cell : cells) length += cell.name.size();
  names_.reserve(length);
  places_.reserve(cells.size());
  for (const Cell& cell : cells) {
    places_.push_back({nameHash(cell.name), static_cast<std::uint32_t>(names_.size()),
                       static_cast<std::uint32_t>(cell.name.size()), cell.sheet, cell.position});
    names_ += cell.name;
  }
  std::sort(places_.begin(), places_.end(), [](const Place& a, const Place& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.name < b.name;
  });
}

std::optional<std::wstring> WorkbookPlaces::find(std::wstring_view name) const {
  const std::uint64_t hash = nameHash(name);
  auto place = std::lower_bound(places_.begin(), places_.end(), hash,
                                [](const Place& p, std::uint64_t h) { return p.hash < h; });
  for (; place != places_.end() && place->hash == hash; ++place)
    if (std::wstring_view(names_).substr(place->name, place->length) == name)
      return workbookCellPlace(sheetNames_, place->sheet, place->position);
  return std::nullopt;
}

}  // namespace Corvane::DAG
