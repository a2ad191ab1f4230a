#pragma once
// Reads a selection (see ReadOnlyQuery.h) through a read-only ODBC
// connection into a frame. A column of an integer type holds integers while
// its values are whole and fit 32 bits, other numeric columns numbers,
// every other column texts; NULL is an empty element. Binary columns are
// refused.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/odbc/OdbcConnection.h"

#include <string>

namespace Vexaro::Odbc {

DataFrame readSelection(const std::wstring& connection, const std::wstring& selection,
                        const std::wstring& parameters, Author author);

}  // namespace Vexaro::Odbc
