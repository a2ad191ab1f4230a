#pragma once
// Reads a selection (see ReadOnlyQuery.h) through a read-only ODBC
// connection into a frame. A column holds integers when the database gives
// integer values that fit 32 bits, numbers for other numeric values, else
// texts; NULL is an empty element. Binary columns are refused.

#include "platform/pellum/DataFrame.h"

#include <string>

namespace Vexaro::Odbc {

DataFrame readSelection(const std::wstring& connection, const std::wstring& selection,
                        const std::wstring& parameters);

}  // namespace Vexaro::Odbc
