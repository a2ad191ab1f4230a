#pragma once
// One stored result found by its dotted name: in a result database (a table
// of that name, or a column of the table named by the name's prefix, with
// the table's index columns, or the tables whose names are the name and
// one part more, as an object of those parts), else in a result document file (the member
// at the dotted path, a stored table read back). Tables come back as table
// documents; nothing found is null.

#include "platform/pellum/WString.h"

#include <cpprest/json.h>

namespace DAG::Kelvo {

// Errors of the database never reach the caller: they switch to the file.
// The file's read and parse errors, and a part of the name before the last
// that names no member ("Key not found"), do.
web::json::value lookupResult(const Vexaro::WString& path, const Vexaro::WString& resultName);

}  // namespace DAG::Kelvo
