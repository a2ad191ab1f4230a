#pragma once
// Conversion between the library's wide text and UTF-8, at the file,
// JSON and database boundaries.

#include <string>
#include <string_view>

namespace Vexaro {

// Encodes wide text as UTF-8; code points that are no Unicode scalar values
// become U+FFFD.
std::string toUtf8(std::wstring_view text);
// The same, appended to out.
void appendUtf8(std::string& out, std::wstring_view text);

// Decodes UTF-8 into out (replacing its content). False, with out undefined,
// when the bytes are not well-formed UTF-8 (overlong, truncated, surrogate or
// out-of-range sequences included).
bool decodeUtf8(std::string_view bytes, std::wstring& out);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// A file path's bytes as wide text and back, losslessly, whatever the
// bytes: well-formed UTF-8 is decoded, and each other byte b becomes the
// lone surrogate U+DC00 + b (U+DC80 to U+DCFF), which pathBytes turns back
// into b. A message that shows such a path (toUtf8) shows U+FFFD there.
std::wstring pathText(std::string_view bytes);
std::string pathBytes(std::wstring_view path);

// A file or table name for a message, as UTF-8 between quotes.
std::string quoted(std::wstring_view name);

}  // namespace Vexaro
