#pragma once
// The text forms in which frames are written: CSV, and JSON either as a
// table document or as rows of cells.

#include "platform/pellum/DataFrame.h"

#include <cpprest/json.h>

#include <string>
#include <string_view>

namespace Vexaro {

// One line per row, fields separated by commas and quoted when they hold a
// comma, quote or line break; with withHeader a first line of the column
// names.
std::string frameCsv(const DataFrame& frame, bool withHeader);

// With asDataFrame a table document ("objectType" "dataFrame", column order,
// with "name", "colTypes", "colNames" and "data"), else an array of rows,
// each an array of cells, headed by the column names when withHeader is set.
// Empty and non-finite cells are null.
web::json::value frameDocument(const DataFrame& frame, bool asDataFrame, bool withHeader);

// Replaces the file at exactly path (a confined path beneath its folder, see
// platform/os/ConfinedFile.h) by bytes, whole or not at all (see
// platform/os/FileReplacement.h); throws Exception (FileAccess) naming the
// file and why when it cannot be written, the earlier file left as it was.
void writeFileBytes(const WString& path, std::string_view bytes);

}  // namespace Vexaro
