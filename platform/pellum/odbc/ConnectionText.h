#pragma once
// ODBC connection texts: attribute=value pairs separated by ";", a value
// optionally in braces ("{...}", "}}" standing for "}").

#include <string>
#include <vector>

namespace Vexaro::Odbc {

struct Attribute {
  std::wstring key;  // without the blanks around it
  std::wstring value;
};

// Whether two keys are the same, ASCII case ignored (as the driver manager
// reads keys, driver names and data source names).
bool sameKey(const std::wstring& a, const std::wstring& b);

// The attributes in order, as ODBC's rules read them; throws InvalidData
// for a text that they do not read one way: "The connection text has a
// brace that is not closed.", "… has blanks before a braced value." (which
// the driver manager reads as a plain one) or "… has more than a braced
// value between "=" and ";".".
std::vector<Attribute> odbcAttributes(const std::wstring& connection);

// The values of the attribute named key (ASCII case ignored), in order; a
// brace that is not closed runs to the end of the text.
std::vector<std::wstring> attributeValues(const std::wstring& connection, const std::wstring& key);

// The values that must never be shown: those of PWD and PASSWORD.
std::vector<std::wstring> secretsOf(const std::wstring& connection);

// key=value; the value braced when it holds ";", "{" or "}" or starts or
// ends with a blank, so that no character of it can end the pair or start
// another (drivers that do not read braces still read plain values).
std::wstring attribute(const std::wstring& key, const std::wstring& value);

}  // namespace Vexaro::Odbc
