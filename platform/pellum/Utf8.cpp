#include "platform/pellum/Utf8.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Vexaro {
namespace {

bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void appendScalarUtf8(std::string& out, char32_t c) {
  if (!isScalarValue(c)) c = 0xFFFD;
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

}  // namespace

void appendUtf8(std::string& out, std::wstring_view text) {
  using Unit = std::make_unsigned_t<wchar_t>;
  // The text is narrowed as if it were ASCII in one pass without branches
  // (which the compiler vectorises); when it was not, only the narrowed
  // leading ASCII run is kept and the rest encoded character by character.
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* narrowed = out.data() + start;
  Unit bits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bits |= Unit(text[i]);
    narrowed[i] = static_cast<char>(text[i]);
  }
  if (bits < 0x80) return;
  std::size_t ascii = 0;
  while (Unit(text[ascii]) < 0x80) ++ascii;
  out.resize(start + ascii);
  for (wchar_t w : text.substr(ascii)) appendScalarUtf8(out, char32_t(Unit(w)));
}

std::string toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  appendUtf8(out, text);
  return out;
}

namespace {

// Decodes the sequence at bytes[i] into c and moves i past it; false when it
// is malformed.
bool decodeAt(std::string_view bytes, std::size_t& i, char32_t& c) {
  const unsigned char lead = static_cast<unsigned char>(bytes[i]);
  if (lead < 0x80) {
    c = lead;
    ++i;
    return true;
  }
  std::size_t length;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  if (bytes.size() - i < length) return false;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    c = (c << 6) | (next & 0x3F);
  }
  i += length;
  return c >= minimum && isScalarValue(c);
}

}  // namespace

bool decodeUtf8(std::string_view bytes, std::wstring& out) {
  // No text decodes to more characters than it has bytes: the characters
  // are written into room for that many, runs of ASCII one for one.
  out.resize(bytes.size());
  wchar_t* written = out.data();
  char32_t c;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      *written++ = wchar_t(lead);
      ++i;
      continue;
    }
    if (!decodeAt(bytes, i, c)) {
      out.resize(static_cast<std::size_t>(written - out.data()));
      return false;
    }
    *written++ = wchar_t(c);
  }
  out.resize(static_cast<std::size_t>(written - out.data()));
  return true;
}

bool isValidUtf8(std::string_view bytes) {
  char32_t c;
  for (std::size_t i = 0; i < bytes.size();) {
    // Runs of ASCII are passed over eight bytes at a time.
    std::uint64_t word;
    if (bytes.size() - i >= sizeof word) {
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        i += sizeof word;
        continue;
      }
    }
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
    } else if (!decodeAt(bytes, i, c)) {
      return false;
    }
  }
  return true;
}

namespace {

// The lone surrogates that stand for the bytes of a path that are no part
// of well-formed UTF-8: U+DC00 + b for the byte b (0x80 to 0xFF).
constexpr char32_t kEscapedByteBase = 0xDC00;
constexpr char32_t kFirstEscapedByte = kEscapedByteBase + 0x80;
constexpr char32_t kLastEscapedByte = kEscapedByteBase + 0xFF;

}  // namespace

std::wstring pathText(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  char32_t c;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t at = i;
    if (decodeAt(bytes, i, c)) {
      out += wchar_t(c);
    } else {
      out += wchar_t(kEscapedByteBase + static_cast<unsigned char>(bytes[at]));
      i = at + 1;
    }
  }
  return out;
}

std::string pathBytes(std::wstring_view path) {
  using Unit = std::make_unsigned_t<wchar_t>;
  std::string out;
  out.reserve(path.size());
  for (wchar_t w : path) {
    const char32_t c = char32_t(Unit(w));
    if (c >= kFirstEscapedByte && c <= kLastEscapedByte)
      out += static_cast<char>(c - kEscapedByteBase);
    else
      appendScalarUtf8(out, c);
  }
  return out;
}

std::string quoted(std::wstring_view name) {
  std::string text(1, '\'');
  text += toUtf8(name);
  text += '\'';
  return text;
}

}  // namespace Vexaro
