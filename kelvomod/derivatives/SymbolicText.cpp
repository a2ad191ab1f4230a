/*
 * Builds formulas as text: each operation takes texts or numbers and writes its result as one
 * class character followed by the body. The class tells later operations when the body needs
 * parentheses: 0 for a constant, 1 for a sum, 2 for other terms. The arithmetic functions first
 * simplify zeros and, in products and quotients, ones, then join the bodies around the operator
 * and write through writeText, which applies the length limit. They return false when the text was
 * cut, and the quotients also when a non-zero dividend meets a zero divisor; r is written either
 * way.
 */
#include "kelvomod/derivatives/SymbolicText.h"

#include "kelvomod/runtime/PayloadCopy.h"
#include "kelvomod/runtime/PayloadFactory.h"

#include <cwchar>

namespace kelvo {
namespace {

// The body: everything after the class character.
std::wstring_view bodyOf(const std::wstring& t) {
  // An empty text has no class character, and substr(1) on it would throw. The view points into t,
  // so it must not outlive t or a change to it.
  return t.empty() ? std::wstring_view{} : std::wstring_view(t).substr(1);
}
// Only the exact body "0" counts, whatever the class; a body such as "0-0" is not simplified.
bool isZeroText(const std::wstring& t) { return bodyOf(t) == L"0"; }
bool isOneText(const std::wstring& t) { return bodyOf(t) == L"1"; }

// The body, in parentheses when the text is a top-level sum (P1).
std::wstring inSumParens(const std::wstring& t) {
  const std::wstring body(bodyOf(t));
  // "1a+b" gives "(a+b)", while "2a*b" gives "a*b".
  return SymbolicText::classOf(t) == 1 ? L"(" + body + L")" : body;
}

// The body, in parentheses unless the text is a constant (PN).
std::wstring inTermParens(const std::wstring& t) {
  const std::wstring body(bodyOf(t));
  // A divisor needs this stricter form: without parentheses, x/a*b would read as (x/a)*b.
  return SymbolicText::classOf(t) != 0 ? L"(" + body + L")" : body;
}

// r becomes class followed by body, cut at the text limit; false when cut.
bool writeText(std::wstring& r, std::int32_t textClass, const std::wstring& body) {
  std::wstring out;
  SymbolicText::startText(out, textClass);
  // The limit counts the class character too, so a body may have at most kTextLimit - 1
  // characters. A longer one keeps its beginning, and r is still replaced.
  const bool fits = body.size() + 1 <= SymbolicText::kTextLimit;
  out.append(body, 0, fits ? body.size() : SymbolicText::kTextLimit - 1);
  r = std::move(out);
  return fits;
}

[[maybe_unused]] const bool kSymbolicTextPayloadRegistered =
    registerPayloadMakers({{kind::symbolicText, makePayload<SymbolicText>}});

}  // namespace

std::wstring SymbolicText::numberText(double x) {
  // %g keeps six significant digits, so 1234567 becomes "1.23457e+06"; such forms fit well within
  // the buffer.
  wchar_t buffer[32];
  std::swprintf(buffer, 32, L"%g", x);
  return buffer;
}

void SymbolicText::startText(std::wstring& r, std::int32_t textClass) {
  r.assign(1, textClass == 0 ? L'0' : textClass == 2 ? L'2' : L'1');
}

std::int32_t SymbolicText::classOf(const std::wstring& t) {
  if (t.empty()) return 2;
  return t[0] == L'0' ? 0 : t[0] == L'1' ? 1 : 2;
}

bool SymbolicText::sumNumText(double x, const std::wstring& t, std::wstring& r) {
  const bool zero = isZeroText(t);
  // Two non-zero constants also make a sum: 3 and "02" give "13+2". When x is 0, a class 2 text
  // comes out as class 1, which can only add parentheses later.
  const std::int32_t c = classOf(t) != 0 || (x != 0 && !zero) ? 1 : 0;
  if (x != 0 && !zero) return writeText(r, c, numberText(x) + L"+" + std::wstring(bodyOf(t)));
  if (x != 0) return writeText(r, c, numberText(x));
  return writeText(r, c, zero ? L"0" : std::wstring(bodyOf(t)));
}

bool SymbolicText::sumTextNum(const std::wstring& t, double x, std::wstring& r) {
  const bool zero = isZeroText(t);
  const std::int32_t c = classOf(t) != 0 || (!zero && x != 0) ? 1 : 0;
  if (!zero && x != 0) return writeText(r, c, std::wstring(bodyOf(t)) + L"+" + numberText(x));
  if (!zero) return writeText(r, c, std::wstring(bodyOf(t)));
  return writeText(r, c, x != 0 ? L"+" + numberText(x) : L"0");
}

bool SymbolicText::sumTextText(const std::wstring& t1, const std::wstring& t2, std::wstring& r) {
  const bool zero1 = isZeroText(t1), zero2 = isZeroText(t2);
  const std::int32_t c = classOf(t1) != 0 || classOf(t2) != 0 || (!zero1 && !zero2) ? 1 : 0;
  if (!zero1 && !zero2)
    return writeText(r, c, std::wstring(bodyOf(t1)) + L"+" + std::wstring(bodyOf(t2)));
  if (!zero1) return writeText(r, c, std::wstring(bodyOf(t1)));
  return writeText(r, c, zero2 ? L"0" : std::wstring(bodyOf(t2)));
}

bool SymbolicText::differenceNumText(double x, const std::wstring& t, std::wstring& r) {
  const bool zero = isZeroText(t);
  // The minus must apply to the whole of t: 5 and "1a+b" give "15-(a+b)".
  if (x != 0 && !zero) return writeText(r, 1, numberText(x) + L"-" + inSumParens(t));
  if (x != 0) return writeText(r, 0, numberText(x));
  if (!zero) return writeText(r, 2, L"-" + inSumParens(t));
  return writeText(r, 0, L"0");
}

bool SymbolicText::differenceTextNum(const std::wstring& t, double x, std::wstring& r) {
  const bool zero = isZeroText(t);
  const std::int32_t c = classOf(t) != 0 || x != 0 ? 1 : 0;
  if (!zero && x != 0) return writeText(r, c, std::wstring(bodyOf(t)) + L"-" + numberText(x));
  if (!zero) return writeText(r, c, std::wstring(bodyOf(t)));
  return writeText(r, c, x != 0 ? L"-" + numberText(x) : L"0");
}

bool SymbolicText::differenceTextText(const std::wstring& t1, const std::wstring& t2,
                                      std::wstring& r) {
  const bool zero1 = isZeroText(t1), zero2 = isZeroText(t2);
  const std::int32_t c = classOf(t1) != 0 || !zero2 ? 1 : 0;
  // Only the right operand needs parentheses: "1a+b" and "1c+d" give "1a+b-(c+d)".
  if (!zero1 && !zero2)
    return writeText(r, c, std::wstring(bodyOf(t1)) + L"-" + inSumParens(t2));
  if (zero2) return writeText(r, c, zero1 ? L"0" : std::wstring(bodyOf(t1)));
  return writeText(r, c, L"-" + inSumParens(t2));
}

bool SymbolicText::negate(const std::wstring& t, std::wstring& r) {
  if (isZeroText(t)) return writeText(r, 0, L"0");
  // Class 1 makes a later product enclose the sign: "2a" becomes "1-a", and that times 2 becomes
  // "2(-a)*2".
  return writeText(r, 1, L"-" + inSumParens(t));
}

bool SymbolicText::productNumText(double x, const std::wstring& t, std::wstring& r) {
  if (x == 0 || isZeroText(t)) return writeText(r, 0, L"0");
  const bool one = isOneText(t);
  if (x == 1 && one) return writeText(r, 2, L"1");
  // Class 2 goes into later products without parentheses, so a sum must get them now, even for a
  // factor of 1: "1a+b" becomes "2(a+b)".
  if (x == 1) return writeText(r, 2, inSumParens(t));
  if (one) return writeText(r, 2, numberText(x));
  return writeText(r, 2, numberText(x) + L"*" + inSumParens(t));
}

bool SymbolicText::productTextNum(const std::wstring& t, double x, std::wstring& r) {
  if (x == 0 || isZeroText(t)) return writeText(r, 0, L"0");
  const bool one = isOneText(t);
  if (x == 1 && one) return writeText(r, 2, L"1");
  if (x == 1) return writeText(r, 2, inSumParens(t));
  if (one) return writeText(r, 2, numberText(x));
  return writeText(r, 2, inSumParens(t) + L"*" + numberText(x));
}

bool SymbolicText::productTextText(const std::wstring& t1, const std::wstring& t2,
                                   std::wstring& r) {
  if (isZeroText(t1) || isZeroText(t2)) return writeText(r, 0, L"0");
  const bool one1 = isOneText(t1), one2 = isOneText(t2);
  if (one1 && one2) return writeText(r, 2, L"1");
  if (one1) return writeText(r, 2, inSumParens(t2));
  if (one2) return writeText(r, 2, inSumParens(t1));
  return writeText(r, 2, inSumParens(t1) + L"*" + inSumParens(t2));
}

bool SymbolicText::quotientNumText(double x, const std::wstring& t, std::wstring& r) {
  // A zero dividend is answered before t is looked at, so the divisor test at the end concerns
  // non-zero x only.
  if (x == 0) return writeText(r, 0, L"0");
  if (isOneText(t)) return writeText(r, 0, numberText(x));
  const bool written = writeText(r, 2, numberText(x) + L"/" + inTermParens(t));
  // For 5 and "00" the text "25/0" is still written, and the result is false.
  return written && !isZeroText(t);
}

bool SymbolicText::quotientTextNum(const std::wstring& t, double x, std::wstring& r) {
  if (isZeroText(t)) return writeText(r, 0, L"0");
  // Body and class pass through unchanged, so a sum stays class 1 and needs no parentheses yet,
  // unlike in a product with 1.
  if (x == 1) return writeText(r, classOf(t), std::wstring(bodyOf(t)));
  const bool written = writeText(r, 2, inSumParens(t) + L"/" + numberText(x));
  return written && x != 0;
}

bool SymbolicText::quotientTextText(const std::wstring& t1, const std::wstring& t2,
                                    std::wstring& r) {
  if (isZeroText(t1)) return writeText(r, 0, L"0");
  if (isOneText(t2)) return writeText(r, classOf(t1), std::wstring(bodyOf(t1)));
  // "1a+b" and "2c*d" give "2(a+b)/(c*d)": the dividend is enclosed only as a sum, the divisor
  // whenever it is not a constant.
  const bool written = writeText(r, 2, inSumParens(t1) + L"/" + inTermParens(t2));
  return written && !isZeroText(t2);
}

void SymbolicText::assign(const SymbolicText& source) {
  if (&source == this) return;
  leadFlag = source.leadFlag;
  firstNumber = source.firstNumber;
  secondNumber = source.secondNumber;
  firstShort = source.firstShort;
  secondShort = source.secondShort;
  trailFlag = source.trailFlag;
  text = source.text;
  // The copy carries the source's serial, not one of its own.
  serial = source.serial;
}

void SymbolicText::copyInto(Value& target) const {
  // The kind given here must stay the one under which this class's maker is registered above.
  copyPayloadInto(*this, kind::symbolicText, target);
}

}  // namespace kelvo
