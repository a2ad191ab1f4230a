/*
 * Finds the display text of an error code in a table of offsets from errorvalue::null and can wrap
 * it in double quotes.
 */
#include "kelvomod/runtime/ErrorValueText.h"

#include <array>
#include <string_view>

namespace kelvo {
namespace {

struct ErrorText {
  ErrorValueCode offset;  // from errorvalue::null
  std::wstring_view text;
};

constexpr std::array<ErrorText, 12> kErrorTexts{{
    {0, L"#NULL!"},
    {7, L"#DIV/0!"},
    {15, L"#VALUE!"},
    {23, L"#REF!"},
    {29, L"#NAME?"},
    {36, L"#NUM!"},
    {42, L"#N/A"},
    {43, L"#CIRC!"},
    {44, L"#DYN!"},
    {50, L"#SPILL!"},
    {51, L"#FIELD!"},
    {52, L"#CALC!"},
}};

}  // namespace

std::wstring errorValueText(ErrorValueCode code, bool quoted) {
  std::wstring_view text;
  // The offsets are distinct, so at most one entry matches: 0xE0040007 is offset 7, #DIV/0!.
  for (const ErrorText& e : kErrorTexts)
    if (code == errorvalue::null + e.offset) text = e.text;
  if (!quoted) return std::wstring(text);
  return L"\"" + std::wstring(text) + L"\"";
}

}  // namespace kelvo
