#pragma once
// Connection texts ("key=value;key=value") written for a message, a log or
// a document without their secrets.

#include <string>
#include <string_view>

namespace Vexaro {

// The text with the value of every "Password" and "Pwd" key (in any case,
// blanks around the key ignored) written "***". A value may be quoted with
// '"' or '\'' (the quote doubled inside) or braced ("{...}", "}}" inside): a
// ";" inside it belongs to the value, and the whole value is masked.
std::wstring maskedConnectionSecrets(std::wstring_view text);

}  // namespace Vexaro
