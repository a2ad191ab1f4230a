#pragma once
// The model reader's inline cells in the data library's inline form; the
// texts stay those of the reader's record.

#include "kelvomod/runtime/VariantCell.h"
#include "platform/pellum/InlineVariant.h"

namespace Vexaro::Kelvo {

InlineRows inlineRowsOf(const kelvo::CellTable& cells);

// True when the rows hold a first cell that is not empty.
bool hasInlineValue(const kelvo::CellTable& cells);

}  // namespace Vexaro::Kelvo
