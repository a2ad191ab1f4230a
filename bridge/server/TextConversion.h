#pragma once
// Conversions of request texts: trimming, UTF-8 to wide text and back,
// integers and numbers read the C library's way, and field splitting.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ambrell {

// The value separator of batch replies and follow-up lines.
constexpr char kValueSeparator = '\x02';

std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);
std::string trim(std::string_view text);

// A request that the server refuses before the shim is called: answered
// -1, with the message as the shim's last error.
struct RequestRefused {
  std::wstring message;
};

// Decodes request bytes as UTF-8 into text; else why they are no text of
// the shim, whose texts end at their first NUL: "is not UTF-8" or "holds a
// NUL character, which a text cannot carry".
std::optional<std::wstring> decodeRequestText(std::string_view bytes, std::wstring& text);
// The same as a text; throws RequestRefused "<what> is not UTF-8." or
// "<what> holds a NUL character, …" (what names the bytes: "Argument 1 of
// CreateQuery").
std::wstring widen(std::string_view bytes, std::wstring_view what);
// Encodes wide text as UTF-8.
std::string toUtf8(std::wstring_view text);
void appendUtf8(std::string& bytes, std::wstring_view text);

// Reads a leading optional sign and decimal digits, as atol does, clamped
// to the 32-bit range; a text without digits reads as 0.
int toInt(std::string_view text);
// The number a whole field holds, blanks around it allowed: for
// readInt32 an optional sign and decimal digits within the 32-bit range,
// for readNumber a decimal number in strtod's forms (no hexadecimal form,
// no infinity or NaN) within the range of a double. Nothing for an empty
// field, any other text, or a number out of range (one too small for a
// double, which would become 0, included).
std::optional<std::int32_t> readInt32(std::string_view field);
std::optional<double> readNumber(std::string_view field);

// Cuts at every separator; an empty text has no fields, and a separator at
// the end starts no empty last field.
std::vector<std::string> splitNarrow(std::string_view text, char separator);
std::vector<std::wstring> splitWide(std::wstring_view text, wchar_t separator);

}  // namespace Ambrell
