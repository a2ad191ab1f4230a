/*
 * Splits a text by repeated searches in one left-to-right pass, which yields one piece more than
 * there are separators.
 */
#include "kelvomod/runtime/TextPieces.h"

namespace kelvo {

std::vector<std::wstring> cutAtEvery(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::wstring::npos; start = at + 1)
    pieces.push_back(text.substr(start, at - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace kelvo
