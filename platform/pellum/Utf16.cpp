/*
 * Converts between wide text and UTF-16 in one pass each way, without failing on lone surrogates.
 */
#include "platform/pellum/Utf16.h"

namespace Vexaro {

namespace {

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string toUtf16(std::wstring_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (wchar_t c : text) {
    const auto point = static_cast<char32_t>(c);
    if (point > 0xFFFF && point <= 0x10FFFF) {
      // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D and its low ten bits 0x200
      // give 0xDE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(point & 0xFFFF));
    }
  }
  return units;
}

std::wstring fromUtf16(const char16_t* text) {
  std::wstring points;
  if (text == nullptr) return points;
  for (const char16_t* p = text; *p != 0; ++p) {
    const char32_t unit = *p;
    // Reading p[1] stays within the text: *p is not the NUL, so p[1] is at most the NUL, which is
    // no low surrogate.
    if (isHighSurrogate(unit) && isLowSurrogate(p[1])) {
      const char32_t low = *++p;
      points.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
    } else {
      points.push_back(static_cast<wchar_t>(unit));
    }
  }
  return points;
}

}  // namespace Vexaro
