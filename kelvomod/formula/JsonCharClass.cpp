/*
 * Classes a JSON character through a table built at compile time for 0 to 127; anything outside
 * that range skips the table.
 */
#include "kelvomod/formula/JsonCharClass.h"

#include <array>

namespace kelvo {
namespace {

constexpr std::array<JsonCharClass, 128> makeTable() {
  std::array<JsonCharClass, 128> t{};
  // Every entry starts as Other, so a character not named below, such as "+" or "/", keeps that
  // class.
  for (auto& c : t) c = JsonCharClass::Other;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = JsonCharClass::NameChar;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = JsonCharClass::NameChar;
  for (char c : {'!', '#', '$', '(', ')', '.', '?', '\\', '_'}) t[static_cast<unsigned char>(c)] = JsonCharClass::NameChar;
  for (int c = '0'; c <= '9'; ++c) t[c] = JsonCharClass::Digit;
  t['-'] = JsonCharClass::Minus;
  t['"'] = JsonCharClass::DoubleQuote;
  t['\''] = JsonCharClass::SingleQuote;
  for (char c : {',', ':', '[', ']', '{', '}'}) t[static_cast<unsigned char>(c)] = JsonCharClass::Punct;
  t[' '] = JsonCharClass::Blank;
  t['\t'] = JsonCharClass::Blank;
  t['\n'] = JsonCharClass::LineFeed;
  t['\r'] = JsonCharClass::Return;
  t[127] = JsonCharClass::Stop;
  t[0] = JsonCharClass::EndOfText;
  return t;
}

constexpr std::array<JsonCharClass, 128> kClasses = makeTable();

}  // namespace

JsonCharClass jsonCharClass(wchar_t c) {
  // This check keeps the index within the 128 entries. Character 233 becomes a NameChar here, and
  // so does a negative value, which charClass calls Invalid.
  if (c < 0 || c > 127) return JsonCharClass::NameChar;
  return kClasses[static_cast<std::size_t>(c)];
}

}  // namespace kelvo
