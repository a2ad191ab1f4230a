/*
 * Copies a connection text piece by piece and replaces the values of secret keys.
 * maskedConnectionSecrets cuts a piece at its first "=", valueEnd finds where the value stops, and
 * isSecretKey decides whether the value or "***" is written. Other values, the keys and the
 * separators come out as they were.
 */
#include "platform/pellum/ConnectionSecrets.h"

#include <cwctype>

namespace Vexaro {
namespace {

bool isSecretKey(std::wstring_view key) {
  const auto first = key.find_first_not_of(L" \t\r\n");
  // A blank key is no secret; leaving here also keeps npos out of substr, which would throw.
  if (first == std::wstring_view::npos) return false;
  key = key.substr(first, key.find_last_not_of(L" \t\r\n") - first + 1);
  for (std::wstring_view secret : {std::wstring_view(L"password"), std::wstring_view(L"pwd")}) {
    if (key.size() != secret.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < key.size() && same; ++i)
      same = std::towlower(key[i]) == static_cast<wint_t>(secret[i]);
    if (same) return true;
  }
  return false;
}

// The end of the value starting at start: the ";" that ends it, or the
// text's end. A quoted or braced value runs to its closing mark.
std::size_t valueEnd(std::wstring_view text, std::size_t start) {
  std::size_t at = text.find_first_not_of(L" \t", start);
  if (at != std::wstring_view::npos &&
      (text[at] == L'"' || text[at] == L'\'' || text[at] == L'{')) {
    const wchar_t close = text[at] == L'{' ? L'}' : text[at];
    for (++at; at < text.size(); ++at) {
      if (text[at] != close) continue;
      // A doubled mark belongs to the value: in "a"";b" the ";" does not end it.
      if (at + 1 < text.size() && text[at + 1] == close) {
        ++at;
        continue;
      }
      break;
    }
  } else {
    at = start;
  }
  // The search starts at the closing mark, so Pwd="a;b";Uid=x becomes Pwd=***;Uid=x. When the
  // closing mark is missing, at is the text's end and the whole rest counts as the value.
  const std::size_t end = text.find(L';', at);
  return end == std::wstring_view::npos ? text.size() : end;
}

}  // namespace

std::wstring maskedConnectionSecrets(std::wstring_view text) {
  std::wstring masked;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t equals = text.find(L'=', start);
    const std::size_t semicolon = text.find(L';', start);
    // Without the second test "a;Pwd=x" would be read with the key "a;Pwd", which matches no
    // secret.
    if (equals == std::wstring_view::npos ||
        (semicolon != std::wstring_view::npos && semicolon < equals)) {
      // A piece without a value.
      const std::size_t end = semicolon == std::wstring_view::npos ? text.size() : semicolon + 1;
      masked.append(text.substr(start, end - start));
      start = end;
      continue;
    }
    const std::size_t end = valueEnd(text, equals + 1);
    masked.append(text.substr(start, equals + 1 - start));
    if (isSecretKey(text.substr(start, equals - start))) masked += L"***";
    else masked.append(text.substr(equals + 1, end - equals - 1));
    if (end < text.size()) masked += L';';
    // Steps over the ";"; after the last value start becomes size + 1, which ends the loop as
    // well.
    start = end + 1;
  }
  return masked;
}

}  // namespace Vexaro
