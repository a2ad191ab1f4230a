#pragma once
// The formula text of a cell that shares the formula of another cell (its
// master): the master's text with every relative reference moved by the
// distance between the two cells, as a spreadsheet fills a formula down or
// across. Absolute parts ($A, $1) stay; a reference moved off the grid
// becomes #REF!. Texts in quotes, structured references in brackets and
// names followed by '(' are left alone.

#include "platform/pellum/xlsx/CellAddress.h"

#include <string>

namespace Vexaro::Xlsx {

std::wstring sharedFormulaText(const std::wstring& masterText, CellPosition master,
                               CellPosition cell);

}  // namespace Vexaro::Xlsx
