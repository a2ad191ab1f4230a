#pragma once
// What a request header may be: its name an HTTP token (letters, digits and
// !#$%&'*+-.^_`|~, one at least), its value free of control characters but
// the tab (no line break that would begin another header, no NUL). A
// header's value may hold any other character, ":" among them.

#include <string_view>

namespace Vexaro::OData {

// Throws InvalidData "The header name '<name>' is not an HTTP token: …" or
// "The value of header '<name>' holds a control character (U+000D): …";
// control characters of a name are shown as \xNN.
void checkRequestHeader(std::wstring_view name, std::wstring_view value);

}  // namespace Vexaro::OData
