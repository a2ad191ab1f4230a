/*
 * Keeps one span of numbers per sheet and column. When find gives null, rowsToRead tells which
 * rows to read, and keep stores the span that later calls to find return.
 */
#include "kelvomod/model/workbook/SheetColumnNumbers.h"

#include <algorithm>

namespace kelvo {

const SheetColumnNumbers::Span* SheetColumnNumbers::find(std::int32_t sheet, std::int32_t column,
                                                         std::int32_t first,
                                                         std::int32_t last) const {
  const auto found = spans_.find({sheet, column});
  return found != spans_.end() && found->second.holds(first, last) ? &found->second : nullptr;
}

std::pair<std::int32_t, std::int32_t> SheetColumnNumbers::rowsToRead(std::int32_t sheet,
                                                                     std::int32_t column,
                                                                     std::int32_t first,
                                                                     std::int32_t last,
                                                                     std::int32_t lastRow) const {
  const auto found = spans_.find({sheet, column});
  if (found == spans_.end()) return {first, last};
  const Span& had = found->second;
  const std::int32_t from = std::min(first, had.firstRow);
  // Computed in 64 bits, as doubling could overflow before lastRow caps it. A span of rows 1 to 10
  // asked for row 11 grows to 1 + 20 - 1 = 20, or to 15 when lastRow is 15.
  const std::int64_t grown = std::int64_t{from} + 2 * std::int64_t{had.rows} - 1;
  const std::int32_t to =
      std::max({last, had.firstRow + had.rows - 1,
                static_cast<std::int32_t>(std::min<std::int64_t>(grown, lastRow))});
  return {from, to};
}

const SheetColumnNumbers::Span& SheetColumnNumbers::keep(std::int32_t sheet, std::int32_t column,
                                                         Span span) {
  // The entry is overwritten in place, so a pointer from an earlier find for this column now shows
  // the new span.
  Span& kept = spans_[{sheet, column}];
  kept = std::move(span);
  return kept;
}

}  // namespace kelvo
