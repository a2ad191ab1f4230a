/*
 * Tests an argument's rows and cells against the mask kept at its location, treating a missing
 * location, a missing mask or an offset outside the flags as not skipped.
 */
#include "kelvomod/functions/aggregate/AggregateSkipFlags.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

const CellMask* maskOf(const Value& v) {
  return v.location && v.location->mask ? v.location->mask.get() : nullptr;
}

}  // namespace

bool skipsRow(const Value& argument, AggregateSkipFlags flags, std::int32_t i) {
  if (!(flags & SkipHiddenRows)) return false;
  const CellMask* mask = maskOf(argument);
  return mask && i >= 0 && static_cast<std::size_t>(i) < mask->rowFlags.size() &&
         mask->rowFlags[static_cast<std::size_t>(i)] != 0;
}

bool skipsCell(const Value& argument, const Value& element, AggregateSkipFlags flags,
               std::int32_t i, std::int32_t j) {
  // Errors are judged by the element itself, so this works without a mask.
  if ((flags & SkipErrors) && element.kind == kind::error) return true;
  if (!(flags & SkipNestedAggregates)) return false;
  const CellMask* mask = maskOf(argument);
  if (!mask || i < 0 || j < 0 || mask->gridColumns == 0) return false;
  // Cell flags lie row by row: with 3 grid columns, cell (1, 2) is flag 5. Column 3 of row 0 would
  // land on cell (1, 0), hence the separate column check.
  const std::size_t at =
      static_cast<std::size_t>(i) * mask->gridColumns + static_cast<std::size_t>(j);
  return static_cast<std::size_t>(j) < mask->gridColumns && at < mask->cellFlags.size() &&
         mask->cellFlags[at] != 0;
}

bool skipsScalar(const Value& argument, AggregateSkipFlags flags) {
  return skipsRow(argument, flags, 0) || skipsCell(argument, argument, flags, 0, 0);
}

}  // namespace kelvo
