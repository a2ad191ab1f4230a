/*
 * Edits and measures plain wide strings for the character functions, without touching Value or
 * argument handling. Case changes pass each character through ICU's simple mappings behind one
 * range test, and properText adds a flag carried from character to character. No state outlives a
 * call. Refused input is answered with false or NaN, which editedText, measuredText and fnREPT
 * turn into #VALUE!.
 */
#include "kelvomod/functions/text/CharacterWorkers.h"

#include "kelvomod/runtime/TextEdit.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

bool isControlCharacter(wchar_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// A wide character that is a Unicode code point (not beyond U+10FFFF).
bool isCodePoint(wchar_t c) { return static_cast<std::uint32_t>(c) <= 0x10FFFF; }

bool isLetter(wchar_t c) { return isCodePoint(c) && u_isalpha(static_cast<UChar32>(c)); }

}  // namespace

bool charFromCode(std::int32_t code, std::wstring& out) {
  if (code < 1 || code > 0xFF) return false;
  out.assign(1, static_cast<wchar_t>(code));
  return true;
}

void cleanText(std::wstring& text) { std::erase_if(text, isControlCharacter); }

double codeOfFirstChar(const std::wstring& text) {
  if (text.empty() || static_cast<std::uint32_t>(text.front()) > 0xFF) return std::nan("");
  return static_cast<double>(text.front());
}

wchar_t upperCaseOf(wchar_t c) {
  return isCodePoint(c) ? static_cast<wchar_t>(u_toupper(static_cast<UChar32>(c))) : c;
}

wchar_t lowerCaseOf(wchar_t c) {
  return isCodePoint(c) ? static_cast<wchar_t>(u_tolower(static_cast<UChar32>(c))) : c;
}

void properText(std::wstring& text) {
  bool afterLetter = false;
  for (wchar_t& c : text) {
    c = afterLetter ? lowerCaseOf(c) : upperCaseOf(c);
    afterLetter = isLetter(c);
  }
}

bool trimText(std::wstring& text) {
  // The limit applies to the text as given, so 32,768 spaces are refused although nothing would
  // remain of them.
  if (text.size() >= kWorkBufferLength) return false;
  std::wstring trimmed;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == L' ') ++i;
    if (i == text.size()) break;
    // Writing the space ahead of a word means a trailing run adds none.
    if (!trimmed.empty()) trimmed += L' ';
    while (i < text.size() && text[i] != L' ') trimmed += text[i++];
  }
  text = std::move(trimmed);
  return true;
}

bool reptText(const std::wstring& text, std::int32_t count, std::wstring& out) {
  if (count < 0) return false;
  out.clear();
  if (text.empty()) return true;
  // Multiplied in 64 bits and tested before reserve, so a huge count neither overflows nor
  // allocates.
  if (static_cast<std::int64_t>(count) * static_cast<std::int64_t>(text.size()) >=
      static_cast<std::int64_t>(kWorkBufferLength))
    return false;
  out.reserve(text.size() * static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) out += text;
  return true;
}

}  // namespace kelvo
