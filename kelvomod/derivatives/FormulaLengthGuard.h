#pragma once
// Keeps the symbolic formula texts of the symbolic derivative mode under the
// text length limit. The owner of those texts says how one text is
// shortened (for example by replacing it with the name of a stored
// intermediate definition); the guard decides when, and which text.

#include <cstdint>
#include <string>

namespace kelvo {

class FormulaLengthGuard {
 public:
  // The combined length that a result text must stay under.
  static constexpr std::uint32_t kLengthLimit = 32756;

  virtual ~FormulaLengthGuard() = default;

  // Shortens one text in place; the text must not get longer.
  virtual void shorten(std::wstring& text) = 0;

  // Before a result text of two operand texts and `extra` characters of
  // syntax is written. Without a second text: shortens the first once when
  // its length + extra reaches the limit. With one: while the sum of both
  // lengths + extra reaches the limit, shortens the longer text (the first
  // only when strictly longer), at most twice.
  void shortenTwo(std::int32_t extra, std::wstring& first, std::wstring* second);

  // Before a derivative text of length base + w1 x |t1| + ... + w4 x |t4|
  // (unsigned 32-bit arithmetic) is written: at most four passes, each of
  // which stops when the length is under the limit and otherwise shortens
  // the shortest of the four texts (the earliest of equal ones).
  void shortenFour(std::uint32_t base, std::uint32_t w1, std::wstring& t1, std::uint32_t w2,
                   std::wstring& t2, std::uint32_t w3, std::wstring& t3, std::uint32_t w4,
                   std::wstring& t4);
};

}  // namespace kelvo
