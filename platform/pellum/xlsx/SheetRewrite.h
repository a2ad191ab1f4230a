#pragma once
// A frame written to a named sheet of a workbook that exists, by rewriting
// its zip package: a sheet of that name is replaced, else a sheet is added
// after the last. The other parts stay as they are, except the calculation
// chain, which is dropped (a spreadsheet rebuilds it) because it may list
// cells of the replaced sheet. A sheet that has parts of its own (tables,
// drawings, comments) is not replaced: that throws. Failures throw
// Vexaro::Exception naming the file and leave it as it was.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/WString.h"

namespace Vexaro::Xlsx {

void writeSheetIntoWorkbook(const DataFrame& frame, const WString& path, const WString& sheet,
                            bool withHeader);

// The frame to the named sheet: of the workbook at path when the file
// exists, else of a new workbook (see NewWorkbook.h).
void writeSheet(const DataFrame& frame, const WString& path, const WString& sheet, bool withHeader);

}  // namespace Vexaro::Xlsx
