#pragma once
// The FEEL built-in functions by the names the FEEL standard writes them
// with ("string length", "date and time"), taken from the names of the
// built-in function table ("stringLength", "dateAndTime").

#include "kelvomod/formula/BuiltinCode.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::test {

// The table name in the standard's spelling: each capital letter starts a
// new lower-case word.
std::wstring standardFeelName(std::wstring_view tableName);

// The FEEL function id of a standard name; 0 when there is none (a code
// without a name, such as sort, has none).
BuiltinCode feelFunctionByName(std::wstring_view standardName);

// The standard names of more than one word, longest first.
const std::vector<std::wstring>& multiwordFeelFunctionNames();

}  // namespace kelvo::test
