#pragma once
// Conversion between the interpreter's wide text (UTF-32 code points) and
// UTF-8, used where text crosses a file, JSON or wire boundary.

#include <string>
#include <string_view>

namespace kelvo {

// Encodes wide text as UTF-8. Code points that are not Unicode scalar values
// (surrogates, values above 0x10FFFF) become U+FFFD.
std::string toUtf8(std::wstring_view text);

// Decodes UTF-8. Every malformed, overlong or truncated sequence becomes one
// U+FFFD; nothing is dropped silently.
std::wstring fromUtf8(std::string_view bytes);

}  // namespace kelvo
