#include "kelvomod/runtime/ModelTextUtf8.h"

#include <bit>
#include <cstring>

namespace kelvo {
namespace {

constexpr wchar_t kReplacementCharacter = 0xFFFD;

// The smallest value written in n bytes, for n from 2 to 7.
constexpr std::uint64_t kSmallestOfLength[8] = {0,       0,        0x80,      0x800,
                                                0x10000, 0x200000, 0x4000000, 0x80000000};

void appendEncoded(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  int n = 2;
  while (n < 7 && c >= kSmallestOfLength[n + 1]) ++n;
  char bytes[7];
  for (int k = n - 1; k > 0; --k) {
    bytes[k] = static_cast<char>(0x80 | (c & 0x3F));
    c >>= 6;
  }
  // The lead byte: n ones, a zero, then the value's highest bits.
  bytes[0] = static_cast<char>(((0xFF00 >> n) & 0xFF) | c);
  out.append(bytes, static_cast<std::size_t>(n));
}

// Eight bytes at p, all ASCII.
bool isAsciiWord(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080u) == 0;
}

}  // namespace

namespace detail {

ModelCharacter decodeLongModelCharacter(const char* p) {
  const auto lead = static_cast<unsigned char>(*p);
  const int n = std::countl_one(lead);  // 1 for a continuation byte, 8 for 0xFF
  if (n < 2 || n > 7) return {kReplacementCharacter, 1};
  std::uint64_t c = lead & (0x7Fu >> n);
  for (int taken = 1; taken < n; ++taken) {
    const auto b = static_cast<unsigned char>(p[taken]);
    if ((b & 0xC0) != 0x80) return {kReplacementCharacter, static_cast<std::uint8_t>(taken)};
    c = (c << 6) | (b & 0x3Fu);
  }
  const auto size = static_cast<std::uint8_t>(n);
  if (c < kSmallestOfLength[n] || c > 0xFFFFFFFFu) return {kReplacementCharacter, size};
  return {static_cast<wchar_t>(static_cast<std::uint32_t>(c)), size};
}

}  // namespace detail

std::string encodeModelText(std::wstring_view text) {
  // The leading ASCII characters, often all, are written one byte each.
  std::string out(text.size(), '\0');
  std::size_t ascii = 0;
  for (; ascii < text.size(); ++ascii) {
    const auto c = static_cast<std::uint32_t>(text[ascii]);
    if (c >= 0x80) break;
    out[ascii] = static_cast<char>(c);
  }
  out.resize(ascii);
  for (const wchar_t w : text.substr(ascii)) appendEncoded(out, static_cast<std::uint32_t>(w));
  return out;
}

void appendWidenedModelText(std::wstring& out, const char* first, const char* last) {
  const std::size_t before = out.size();
  // Never more characters than bytes.
  out.resize(before + static_cast<std::size_t>(last - first));
  wchar_t* w = out.data() + before;
  for (const char* p = first; p < last;) {
    if (last - p >= 8 && isAsciiWord(p)) {
      for (int k = 0; k < 8; ++k) *w++ = static_cast<wchar_t>(p[k]);
      p += 8;
      continue;
    }
    const ModelCharacter c = decodeModelCharacter(p);
    // A sequence that runs past the end of the range is cut short there.
    *w++ = c.size <= last - p ? c.value : kReplacementCharacter;
    p += c.size;
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
}

std::wstring widenModelText(std::string_view text) {
  std::wstring out;
  appendWidenedModelText(out, text.data(), text.data() + text.size());
  return out;
}

}  // namespace kelvo
