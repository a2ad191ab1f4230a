/*
 * Builds a 128-entry class table at compile time and looks characters up in it. jsonCharClass
 * answers for codes outside the table before it touches the array, so the index stays within 0 to
 * 127.
 */
#pragma once
// Character classes of the model-text lexer: what a character can begin or
// continue. Every character above 127 is a name character.

#include <array>
#include <cstdint>

namespace kelvo {

enum class JsonCharClass : std::uint8_t {
  Other = 0,
  NameChar = 1,
  Digit = 2,
  Minus = 3,
  DoubleQuote = 4,
  SingleQuote = 5,
  Punct = 6,
  Blank = 7,
  LineFeed = 8,
  Return = 9,
  Stop = 10,
  EndOfText = 11,
};

namespace detail {

constexpr std::array<JsonCharClass, 128> makeJsonCharClasses() {
  std::array<JsonCharClass, 128> t{};
  // Characters that no later line assigns, such as '+', '*' or '/', keep this class.
  for (auto& c : t) c = JsonCharClass::Other;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = JsonCharClass::NameChar;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = JsonCharClass::NameChar;
  for (char c : {'!', '#', '$', '(', ')', '.', '?', '\\', '_'})
    t[static_cast<unsigned char>(c)] = JsonCharClass::NameChar;
  for (int c = '0'; c <= '9'; ++c) t[c] = JsonCharClass::Digit;
  t['-'] = JsonCharClass::Minus;
  t['"'] = JsonCharClass::DoubleQuote;
  t['\''] = JsonCharClass::SingleQuote;
  for (char c : {',', ':', '[', ']', '{', '}'})
    t[static_cast<unsigned char>(c)] = JsonCharClass::Punct;
  t[' '] = JsonCharClass::Blank;
  t['\t'] = JsonCharClass::Blank;
  t['\n'] = JsonCharClass::LineFeed;
  t['\r'] = JsonCharClass::Return;
  t[127] = JsonCharClass::Stop;
  // JsonSource yields 0 at the end of its text, so the end gets its class from the same lookup as
  // a character.
  t[0] = JsonCharClass::EndOfText;
  return t;
}

inline constexpr std::array<JsonCharClass, 128> kJsonCharClasses = makeJsonCharClasses();

}  // namespace detail

inline JsonCharClass jsonCharClass(wchar_t c) {
  // wchar_t is signed on some platforms, so a negative code must be caught before the cast to an
  // index.
  if (c < 0 || c > 127) return JsonCharClass::NameChar;
  return detail::kJsonCharClasses[static_cast<std::size_t>(c)];
}

}  // namespace kelvo
