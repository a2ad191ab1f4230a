#pragma once
// A frame written as a new workbook of one sheet with libxlsxwriter: a
// header row of the column names (unless withHeader is false), then one row
// per row of the frame.
// Integers and numbers become numbers, texts inline strings; an empty
// element, NaN and the infinities (which a workbook cannot hold) leave the
// cell empty. Failures throw Vexaro::Exception naming the file.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/WString.h"

#include <string>

namespace Vexaro::Xlsx {

// The bytes of the workbook (path names it in messages). A sheet name the
// format does not accept (empty, longer than 31 characters, holding
// []:*?/\) throws.
std::string newWorkbookBytes(const DataFrame& frame, const WString& path, const WString& sheet,
                             bool withHeader = true);

// Replaces the file at exactly path (a confined path beneath its folder, see
// platform/os/ConfinedFile.h) by that workbook, whole or not at all (see
// platform/os/FileReplacement.h).
void writeNewWorkbook(const DataFrame& frame, const WString& path, const WString& sheet,
                      bool withHeader = true);

}  // namespace Vexaro::Xlsx
