/*
 * Converts wide text to UTF-8 and back, putting U+FFFD in place of malformed input instead of
 * failing. Both directions have a shortcut for ASCII: encoding copies the leading ASCII run and
 * then goes character by character, while decoding tries a whole block at each step before it
 * decodes a single sequence.
 */
#include "kelvomod/runtime/Utf8Text.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kelvo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The lead byte carries the top bits and each following byte six more: U+20AC becomes E2 82 AC.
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
std::size_t asciiPrefixLength(std::wstring_view text) {
  std::size_t n = 0;
  while (n < text.size() && std::make_unsigned_t<wchar_t>(text[n]) < 0x80) ++n;
  return n;
}

// Runs of ASCII bytes are decoded a block at a time: one test for the
// block, then one character per byte.
constexpr std::size_t kAsciiBlock = 32;

bool isAsciiBlock(const char* bytes) {
  // The words are ORed together, so a high bit in any byte survives to the one test. The caller
  // must have a full block of readable bytes.
  std::uint64_t any = 0;
  for (std::size_t k = 0; k < kAsciiBlock; k += sizeof any) {
    std::uint64_t word;
    std::memcpy(&word, bytes + k, sizeof word);
    any |= word;
  }
  return (any & 0x8080808080808080u) == 0;
}

void appendAsciiBlock(const char* bytes, std::wstring& out) {
  wchar_t block[kAsciiBlock];
  for (std::size_t k = 0; k < kAsciiBlock; ++k) block[k] = static_cast<wchar_t>(bytes[k]);
  out.append(block, kAsciiBlock);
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
  std::wstring out;
  // A byte yields at most one character, so this capacity suffices.
  out.reserve(bytes.size());
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    if (n - i >= kAsciiBlock && isAsciiBlock(bytes.data() + i)) {
      appendAsciiBlock(bytes.data() + i, out);
      i += kAsciiBlock;
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    char32_t c = 0;
    // The smallest code point that needs this length; C0 AF decodes to 0x2F, below 0x80, and is
    // rejected as overlong.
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
    // Stops before a byte that is no continuation, leaving it to be decoded next: E2 82 41 gives
    // U+FFFD and then "A".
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
