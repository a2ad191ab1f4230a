#include "brennix/problem/WorkbookPlaces.h"

#include "brennix/problem/WorkbookModel.h"

#include <algorithm>

namespace Corvane::DAG {

WorkbookPlaces::WorkbookPlaces(std::vector<std::wstring> sheetNames, std::vector<Cell> cells)
    : sheetNames_(std::move(sheetNames)), cells_(std::move(cells)) {
  std::stable_sort(cells_.begin(), cells_.end(),
                   [](const Cell& a, const Cell& b) { return a.name < b.name; });
}

std::optional<std::wstring> WorkbookPlaces::find(std::wstring_view name) const {
  const auto found = std::lower_bound(cells_.begin(), cells_.end(), name,
                                      [](const Cell& cell, std::wstring_view n) { return cell.name < n; });
  if (found == cells_.end() || found->name != name) return std::nullopt;
  return workbookCellPlace(sheetNames_, found->sheet, found->position);
}

}  // namespace Corvane::DAG
