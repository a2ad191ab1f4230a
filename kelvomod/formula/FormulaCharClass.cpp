/*
 * Classes one formula character: the tests that depend on mode and version come first, then the
 * range checks, and what is left indexes a table for 0 to 127 built at compile time.
 */
#include "kelvomod/formula/FormulaCharClass.h"

#include <array>
#include <string_view>

namespace kelvo {
namespace {

using enum FormulaCharClass;

constexpr std::array<FormulaCharClass, 128> makeClassTable() {
  std::array<FormulaCharClass, 128> table{};
  // The fill comes first because the assignments below overwrite single entries; a character they
  // leave out stays Invalid.
  table.fill(Invalid);  // control characters, ";" "@" "`" "|" "}" "~"
  table[0] = EndOfText;
  table[L'\t'] = Blank;
  table[L' '] = Blank;
  table[10] = LineFeed;
  table[13] = Return;
  table[127] = Stop;
  for (wchar_t c = L'A'; c <= L'Z'; ++c) table[static_cast<std::size_t>(c)] = NameChar;
  for (wchar_t c = L'a'; c <= L'z'; ++c) table[static_cast<std::size_t>(c)] = NameChar;
  for (wchar_t c : std::wstring_view(L"!#$'.:?[\\]_")) table[static_cast<std::size_t>(c)] = NameChar;
  for (wchar_t c = L'0'; c <= L'9'; ++c) table[static_cast<std::size_t>(c)] = Digit;
  for (wchar_t c : std::wstring_view(L"%&()*+,-/<=>^")) table[static_cast<std::size_t>(c)] = Operator;
  table[L'"'] = Quote;
  table[L'{'] = ArrayOpen;
  return table;
}

constexpr std::array<FormulaCharClass, 128> kClassTable = makeClassTable();

}  // namespace

FormulaCharClass charClass(wchar_t c, double version, bool modelMode, bool bracketScope) {
  // Must precede the lookup, since the table classes both brackets as NameChar, their class when
  // neither flag is set.
  if ((modelMode || bracketScope) && (c == L'[' || c == L']')) return Operator;
  if (modelMode && c == L'\'') return Quote;
  if (version >= 16 && c == L'@') return Operator;
  if (c > 127) return NameChar;
  // Where wchar_t is signed, a negative value cast to size_t would index far past the table.
  if (c < 0) return Invalid;  // no character at all
  return kClassTable[static_cast<std::size_t>(c)];
}

}  // namespace kelvo
