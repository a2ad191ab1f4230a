/*
 * Copies wide texts into arrays made with new[] and frees them with delete[], so freeWideString
 * must only get arrays allocated that way.
 */
#include "kelvomod/runtime/WideString.h"

#include <cwchar>
#include <algorithm>

namespace kelvo {

wchar_t* duplicateWideString(const wchar_t* text) {
  if (!text) return nullptr;
  const std::size_t length = std::wcslen(text);
  auto* copy = new wchar_t[length + 1];
  std::copy(text, text + length + 1, copy);
  return copy;
}

void freeWideString(wchar_t** text) {
  if (!text || !*text) return;
  delete[] *text;
  *text = nullptr;
}

}  // namespace kelvo
