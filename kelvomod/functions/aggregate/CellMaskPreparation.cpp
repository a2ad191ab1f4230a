// Context::prepareCellMask: the hidden rows and nested SUBTOTAL and
// AGGREGATE cells of an argument's range, which SUBTOTAL and AGGREGATE ask
// the aggregates to leave out.
#include "kelvomod/functions/aggregate/NestedAggregateCall.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

bool Context::prepareCellMask(Value& value, bool alsoAggregate) {
  CellLocation* location = value.location.get();
  // A value that lies in no cells (the error value of a range that is
  // still to be built, as C2:OFFSET(C2,1,0) is in its first run) has none
  // to leave out.
  if (!location || !location->isValid()) return true;
  if (!location->mask) {
    location->mask.reset(new (std::nothrow) CellMask(location));
    if (!location->mask) {
      setError(kErrorNotEnoughMemory);
      return false;
    }
  } else if (!location->mask->rowFlags.empty() && !location->mask->cellFlags.empty()) {
    return true;
  }
  CellMask& mask = *location->mask;
  const std::int64_t rows = std::int64_t{location->lastRow} - location->row + 1;
  const std::int64_t columns = std::int64_t{location->lastColumn} - location->column + 1;
  if (rows <= 0 || columns <= 0) return true;
  if (!mask.allocate()) {
    setError(kErrorNotEnoughMemory);
    return false;
  }
  std::vector<std::optional<std::wstring>> texts;
  if (!workbook || !workbook->cellFormulas(*location, texts) ||
      texts.size() != static_cast<std::size_t>(rows * columns)) {
    setError(kErrorSpecialFunction);
    return false;
  }
  for (std::int64_t i = 0; i < rows; ++i)
    for (std::int64_t j = 0; j < columns; ++j) {
      const std::optional<std::wstring>& text = texts[static_cast<std::size_t>(i * columns + j)];
      if (!text) continue;
      const bool nested = formulaCallsFunction(*text, L"subtotal") ||
                          (alsoAggregate && formulaCallsFunction(*text, L"aggregate"));
      if (nested)
        mask.cellFlag(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j)) = 1;
    }
  return workbook->readCellFlags(*location);
}

}  // namespace kelvo
