#pragma once
// Symbolic formula text: the text that says how a derivative-text value is
// obtained. A text's first character is its class ('0' a constant, '1' a
// sum or difference at the top level, '2' any other term) and the rest is
// its body. The algebra below combines texts with each other and with
// numbers, folding additions of zero, multiplications by one and zero and
// divisions by one, and adding parentheses only where precedence needs
// them. The payload of kind 22 carries one such text with its numbers.

#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <string>

namespace kelvo {

class SymbolicText : public ValuePayload {
 public:
  // Texts never grow beyond this many characters; a longer result is cut
  // there and the operation answers false.
  static constexpr std::size_t kTextLimit = 32770;

  // A number as "%g" writes it: the form numbers take in texts.
  static std::wstring numberText(double x);
  // r becomes the empty body of the class: '0' for 0, '2' for 2, '1' for
  // anything else.
  static void startText(std::wstring& r, std::int32_t textClass);
  // 0, 1 or 2 from the first character (any other character counts as 2).
  static std::int32_t classOf(const std::wstring& t);

  // The algebra: each writes the result text into r. All answer true except
  // a quotient with a non-zero dividend and a zero divisor (the number 0 or
  // a zero text), whose text is written all the same, and a result cut at
  // the text limit.
  static bool sumNumText(double x, const std::wstring& t, std::wstring& r);
  static bool sumTextNum(const std::wstring& t, double x, std::wstring& r);
  static bool sumTextText(const std::wstring& t1, const std::wstring& t2, std::wstring& r);
  static bool differenceNumText(double x, const std::wstring& t, std::wstring& r);
  static bool differenceTextNum(const std::wstring& t, double x, std::wstring& r);
  static bool differenceTextText(const std::wstring& t1, const std::wstring& t2, std::wstring& r);
  static bool negate(const std::wstring& t, std::wstring& r);
  static bool productNumText(double x, const std::wstring& t, std::wstring& r);
  static bool productTextNum(const std::wstring& t, double x, std::wstring& r);
  static bool productTextText(const std::wstring& t1, const std::wstring& t2, std::wstring& r);
  static bool quotientNumText(double x, const std::wstring& t, std::wstring& r);
  static bool quotientTextNum(const std::wstring& t, double x, std::wstring& r);
  static bool quotientTextText(const std::wstring& t1, const std::wstring& t2, std::wstring& r);

  // Copies every numeric field and the text.
  void assign(const SymbolicText& source);
  void copyInto(Value& target) const override;

  std::uint8_t leadFlag = 0;
  std::uint32_t firstNumber = 0;
  std::uint32_t secondNumber = 0;
  std::int16_t firstShort = 0;
  std::int16_t secondShort = 0;
  std::uint8_t trailFlag = 0;
  std::wstring text;
  std::uint64_t serial = 0;
};

}  // namespace kelvo
