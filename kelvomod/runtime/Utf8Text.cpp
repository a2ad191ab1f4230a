#include "kelvomod/runtime/Utf8Text.h"

#include <type_traits>

namespace kelvo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void appendUtf8(std::string& out, char32_t c) {
  if (!isScalarValue(c)) c = kReplacement;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The number of characters before the first one outside ASCII.
template <class Char>
std::size_t asciiPrefixLength(std::basic_string_view<Char> text) {
  std::size_t n = 0;
  while (n < text.size() && std::make_unsigned_t<Char>(text[n]) < 0x80) ++n;
  return n;
}

}  // namespace

std::string toUtf8(std::wstring_view text) {
  // A leading run of ASCII characters is copied as it is, one byte each.
  const std::size_t ascii = asciiPrefixLength(text);
  std::string out(ascii, '\0');
  out.reserve(text.size());
  for (std::size_t i = 0; i < ascii; ++i) out[i] = static_cast<char>(text[i]);
  for (wchar_t w : text.substr(ascii)) appendUtf8(out, char32_t(std::make_unsigned_t<wchar_t>(w)));
  return out;
}

std::wstring fromUtf8(std::string_view bytes) {
  // A leading run of ASCII bytes is copied as it is, one character each.
  std::size_t i = asciiPrefixLength(bytes);
  std::wstring out(i, L'\0');
  out.reserve(bytes.size());
  for (std::size_t k = 0; k < i; ++k) out[k] = static_cast<wchar_t>(bytes[k]);
  const std::size_t n = bytes.size();
  while (i < n) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out += wchar_t(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
      out += wchar_t(kReplacement);
      ++i;
      continue;
    }
    int taken = 1;
    while (taken < length && i + taken < n &&
           (static_cast<unsigned char>(bytes[i + taken]) & 0xC0) == 0x80) {
      c = (c << 6) | (static_cast<unsigned char>(bytes[i + taken]) & 0x3F);
      ++taken;
    }
    if (taken < length || c < minimum || !isScalarValue(c)) c = kReplacement;
    out += wchar_t(c);
    i += taken;
  }
  return out;
}

}  // namespace kelvo
