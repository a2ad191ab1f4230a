#pragma once
// The selection of a workbook data source: a sheet name, then optionally
// "!" and a range (Data!A1:B3; Data! and Data name the whole sheet). A
// selection that starts with "'" holds the sheet name between quotes, a
// doubled quote standing for one ('O''Br!en'!A1:B3), so that a name holding
// "!" can be addressed; a quoted name must be followed by "!" or end the
// selection, else Vexaro::Exception names the selection. Otherwise the name
// ends at the first "!".

#include "platform/pellum/WString.h"

namespace Vexaro::Xlsx {

struct SheetSelection {
  WString sheet;
  WString rest;  // what follows the "!" after the sheet name; empty without one
};

SheetSelection parseSheetSelection(const WString& selection);

}  // namespace Vexaro::Xlsx
