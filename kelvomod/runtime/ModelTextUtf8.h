#pragma once
// The model text is held once, as UTF-8 bytes, and decoded a character at a
// time where it is read. A model file in valid UTF-8 is kept as read; any
// other text is encoded here. A wide text handed over by a host keeps every
// one of its wchar_t values: a surrogate or a value beyond U+10FFFF takes the
// longer forms of the original UTF-8 scheme (up to seven bytes), so that
// decoding gives back exactly the characters handed over.
//
// Decoding never reads past a byte that is no continuation byte, so a text
// that ends inside a sequence stops at its terminating null. A byte that
// begins no sequence, a sequence cut short and an overlong form each decode
// to one U+FFFD.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// The UTF-8 model text of a wide text.
std::string encodeModelText(std::wstring_view text);

// The wide characters of a model text, and the same appended to out.
std::wstring widenModelText(std::string_view text);
void appendWidenedModelText(std::wstring& out, const char* first, const char* last);

// One decoded character: its value and how many bytes it takes.
struct ModelCharacter {
  wchar_t value;
  std::uint8_t size;
};

namespace detail {
ModelCharacter decodeLongModelCharacter(const char* p);
}  // namespace detail

// The character that begins at p.
inline ModelCharacter decodeModelCharacter(const char* p) {
  const auto lead = static_cast<unsigned char>(*p);
  if (lead < 0x80) return {static_cast<wchar_t>(lead), 1};
  return detail::decodeLongModelCharacter(p);
}

// Where the character after the one at p begins.
inline const char* nextModelCharacter(const char* p) {
  if (static_cast<unsigned char>(*p) < 0x80) return p + 1;
  return p + detail::decodeLongModelCharacter(p).size;
}

}  // namespace kelvo
