#pragma once
// ODBC connection texts: attribute=value pairs separated by ";", a value
// optionally in braces ("{...}", "}}" standing for "}").

#include <string>
#include <vector>

namespace Vexaro::Odbc {

// The values of the attribute named key (ASCII case ignored), in order.
std::vector<std::wstring> attributeValues(const std::wstring& connection, const std::wstring& key);

// The values that must never be shown: those of PWD and PASSWORD.
std::vector<std::wstring> secretsOf(const std::wstring& connection);

// key=value; the value braced when it holds ";", "{" or "}" or starts or
// ends with a blank, so that no character of it can end the pair or start
// another (drivers that do not read braces still read plain values).
std::wstring attribute(const std::wstring& key, const std::wstring& value);

}  // namespace Vexaro::Odbc
