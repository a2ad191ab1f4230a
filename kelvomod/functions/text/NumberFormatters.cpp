// The fixed, scientific, fraction, General and text formatters.
#include "kelvomod/functions/text/FormatDigits.h"
#include "kelvomod/functions/text/SectionFormatters.h"

#include <cmath>

namespace kelvo {
namespace {

// Turns number sections into text in two phases. While parsing, the handlers append tokens and
// note the token indexes of the first digit, the decimal separator, the exponent mark or the
// slash; format() then rounds the value to digits and has them placed over ranges of those tokens.
// A fixed section can change into a scientific or fraction one, which inherits its tokens'
// indexes, and digits read from then on belong to the exponent or denominator. The sign travels
// separately in negative_, which has to be set before endResult.
bool isDigitChar(wchar_t c) { return c == L'0' || c == L'#' || c == L'?'; }

}  // namespace

// --- Fixed numbers -------------------------------------------------------

bool CFixedNumberFormatter::initFrom(CFormatter& previous) {
  if (previous.kind() != FormatKind::Undetermined) return false;
  copyFrom(previous);
  return true;
}

// These are indexes into the token list, so they hold only while the tokens taken over by copyFrom
// keep their order.
void CFixedNumberFormatter::takeFixedFields(const CFixedNumberFormatter& fixed) {
  firstDigitPos_ = fixed.firstDigitPos_;
  decimalPos_ = fixed.decimalPos_;
  grouping_ = fixed.grouping_;
  integerCount_ = fixed.integerCount_;
  fractionCount_ = fixed.fractionCount_;
}

int CFixedNumberFormatter::addDigit(std::uint32_t kind) {
  addToken(kind);
  // For "#,##0.00" the first digit is token 0, the decimal separator token 4, and the counts are 4
  // and 2; the comma adds no token. In ".00" the first digit position stays unset.
  if (firstDigitPos_ < 0 && decimalPos_ < 0) firstDigitPos_ = tokenCount() - 1;
  if (decimalPos_ < 0) ++integerCount_;
  else ++fractionCount_;
  return kFormatHandled;
}

int CFixedNumberFormatter::onDecimalSeparator() {
  addToken(DecimalSeparator);
  if (decimalPos_ < 0) decimalPos_ = tokenCount() - 1;
  return kFormatHandled;
}

int CFixedNumberFormatter::onThousandsSeparator() {
  const std::int32_t run = countRun(false);
  const std::uint32_t before = tokens_.empty() ? Neutral : tokens_.back().kind;
  const wchar_t next = charAt(currentPos() + 1);
  // A separator between two digit placeholders only switches grouping on, and only in the integer
  // part.
  if (isDigitPlaceholder(before) && isDigitChar(next)) {
    if (decimalPos_ < 0) grouping_ = true;
    return kFormatHandled;
  }
  // A run just before the decimal separator scales the value: "0,,.0" adds 2 to scalingCount_. If
  // something other than a digit, a separator or the end follows, the run is dropped without
  // effect.
  if ((isDigitPlaceholder(before) || before == DecimalSeparator) && next != 0 &&
      next == decimalSeparator_) {
    const wchar_t after = charAt(currentPos() + 2);
    if (isDigitChar(after) || after == 0 || after == decimalSeparator_ ||
        after == thousandsSeparator_)
      scalingCount_ += run;
    return kFormatHandled;
  }
  // The run length is stored in the token because format() may still turn a trailing run into
  // scaling.
  addTokenWithValue(ThousandsSeparator, run);
  return kFormatHandled;
}

int CFixedNumberFormatter::onGeneral() {
  if (matchKeyword(L"general")) return kFormatInvalid;
  return literal();
}

int CFixedNumberFormatter::onElapsedBracket() {
  std::uint32_t tokenKind = 0;
  std::int32_t run = 0;
  // An elapsed-time bracket is an error in a number section; other brackets are left for the
  // caller to try as another form.
  return readElapsedForm(currentPos(), tokenKind, run) == 0 ? kFormatNotThisForm : kFormatInvalid;
}

bool CFixedNumberFormatter::format(std::wstring& out) {
  beginResult();
  const std::int32_t last = tokenCount() - 1;
  // Separators after the last placeholder divide by 1000 each.
  std::int32_t i = last;
  // Literals and other tokens behind the last placeholder are skipped, so a trailing run counts
  // even when text follows it.
  while (i > 0 && !isDigitPlaceholder(tokens_[i].kind) && tokens_[i].kind != DecimalSeparator &&
         tokens_[i].kind != ThousandsSeparator)
    --i;
  if (i > 0 && tokens_[i].kind == ThousandsSeparator &&
      (isDigitPlaceholder(tokens_[i - 1].kind) || tokens_[i - 1].kind == DecimalSeparator)) {
    // For "0,," the token's value 2 moves into scalingCount_, and 12345678 is shown as 12. Making
    // the token Neutral keeps a second call from counting it again.
    tokens_[i].kind = Neutral;
    scalingCount_ += tokens_[i].value;
  }
  CDecNumber number(value_);
  // Each percent sign shifts the point two places right and each scaling separator three places
  // left: 0.256 under "0.0%" becomes 25.6.
  number.generate(2 * percentCount_ - 3 * scalingCount_, fractionCount_, -1);
  if (last >= 0) placeDigits(number, decimalPos_, firstDigitPos_, 0, last);
  // The sign comes from the rounded number, so a negative value left without digits gets no minus.
  negative_ = number.isNegative();
  endResult(out);
  return true;
}

// --- Scientific numbers --------------------------------------------------

bool CScientificNumberFormatter::initFrom(CFormatter& previous) {
  // This test must come before the cast below, which relies on the previous formatter being a
  // fixed one.
  if (previous.kind() != FormatKind::FixedNumber) return false;
  copyFrom(previous);
  takeFixedFields(static_cast<CFixedNumberFormatter&>(previous));
  return true;
}

int CScientificNumberFormatter::onExponent() {
  // Index 0 stands for no exponent yet; a second exponent is refused.
  if (exponentToken_ != 0) return kFormatInvalid;
  const std::int32_t letter = currentPos();
  advance();
  if (currentChar() != L'+' && currentChar() != L'-') return kFormatInvalid;
  // The token keeps the position of the letter, so its case survives, and 1 for a minus or 0 for a
  // plus.
  addTokenWithRange(ExponentMark, letter, currentChar() == L'-' ? 1 : 0);
  exponentToken_ = tokenCount() - 1;
  return kFormatHandled;
}

int CScientificNumberFormatter::onDecimalSeparator() {
  addTokenWithValue(DecimalSeparator, countRun(false));
  if (exponentDecimalPos_ < 0) exponentDecimalPos_ = tokenCount() - 1;
  return kFormatHandled;
}

int CScientificNumberFormatter::onThousandsSeparator() {
  addToken(DecimalSeparator);
  return kFormatHandled;
}

int CScientificNumberFormatter::addDigit(std::uint32_t kind) {
  addToken(kind);
  // The mantissa's counts and positions stay untouched here; the exponent has its own.
  if (exponentFirstDigitPos_ < 0 && exponentDecimalPos_ < 0)
    exponentFirstDigitPos_ = tokenCount() - 1;
  return kFormatHandled;
}

bool CScientificNumberFormatter::format(std::wstring& out) {
  beginResult();
  CDecNumber number(value_);
  // The number of integer placeholders is the step of the exponent: "##0.0E+0" passes 3, so 12345
  // is shown as 12.3E+3.
  number.generate(0, fractionCount_, integerCount_);
  if (exponentToken_ > 0)
    placeDigits(number, decimalPos_, firstDigitPos_, 0, exponentToken_ - 1, true);
  negative_ = number.isNegative();
  const FormatToken& mark = tokens_[static_cast<std::size_t>(exponentToken_)];
  appendChar(m_pwchFormat[mark.value]);
  const std::int32_t exponent = number.exponent();
  if (exponent < 0) appendChar(L'-');
  else if (mark.value2 == 0) appendChar(L'+');
  DigitText digits = integerDigits(std::fabs(static_cast<double>(exponent)));
  // An exponent of 0 has no digits, so one "0" is supplied to give E+0 something to show.
  if (digits.digits.empty()) {
    digits.digits.assign(1, '0');
    digits.point = 1;
  }
  const std::int32_t last = tokenCount() - 1;
  if (exponentToken_ + 1 <= last)
    placeDigits(CDecNumber::fromDigitText(digits.digits, digits.point), exponentDecimalPos_,
                exponentFirstDigitPos_, exponentToken_ + 1, last);
  endResult(out);
  return true;
}

// --- Fractions -----------------------------------------------------------

bool CFractionFormatter::initFrom(CFormatter& previous) {
  if (previous.kind() != FormatKind::FixedNumber) return false;
  auto& fixed = static_cast<CFixedNumberFormatter&>(previous);
  // A fraction has no decimal places, so "0.0/0" is rejected.
  if (fixed.hasDecimalSeparator()) return false;
  copyFrom(previous);
  takeFixedFields(fixed);
  decimalPos_ = -1;
  return true;
}

int CFractionFormatter::onSlash() {
  if (slashPos_ >= 0) return kFormatInvalid;
  // Walks back over the digit run before the slash to find the numerator, then to the digit before
  // that, which ends the whole part. For the tokens #, space, ?, ? the numerator starts at 2 and
  // the whole part ends at 0; for a lone ? the whole part is -1, meaning none.
  std::int32_t i = tokenCount() - 1;
  while (i >= 0 && !isDigitPlaceholder(tokens_[i].kind)) --i;
  if (i < 0) return kFormatInvalid;
  while (i > 0 && isDigitPlaceholder(tokens_[i - 1].kind)) --i;
  numeratorFirstDigitPos_ = i;
  --i;
  while (i >= 0 && !isDigitPlaceholder(tokens_[i].kind)) --i;
  wholeLastDigitPos_ = i;
  addToken(FractionSlash);
  slashPos_ = tokenCount() - 1;
  return kFormatHandled;
}

int CFractionFormatter::onThousandsSeparator() {
  addToken(DecimalSeparator);
  return kFormatHandled;
}

int CFractionFormatter::addDigit(std::uint32_t kind) {
  addToken(kind);
  if (m_nDenomFirstDigitPos < 0) m_nDenomFirstDigitPos = tokenCount() - 1;
  return kFormatHandled;
}

bool CFractionFormatter::format(std::wstring& out) {
  beginResult();
  if (m_nDenomFirstDigitPos < 0 || slashPos_ < 0) return false;
  const std::int32_t last = tokenCount() - 1;
  std::int32_t denominatorLast = m_nDenomFirstDigitPos;
  while (denominatorLast < last && isDigitPlaceholder(tokens_[denominatorLast + 1].kind))
    ++denominatorLast;
  const std::int32_t placeholders = denominatorLast - m_nDenomFirstDigitPos + 1;
  const double v = std::fabs(value_) * std::pow(100.0, percentCount_);
  // Written as a negated comparison so that NaN is refused too.
  if (!(v <= 1e15)) return false;
  FractionParts parts = approximateFraction(v, placeholders);
  const bool hasWhole = wholeLastDigitPos_ >= 0;
  const bool negativeValue = value_ < 0;
  // Without a whole part everything goes into the numerator: 2.5 is 2 and 1/2, so 2 * 2 + 1 gives
  // 5/2.
  if (!hasWhole) parts.numerator += parts.whole * parts.denominator;
  // When the whole part already says everything, as with 3 under "# ?/?", the numerator stays
  // empty and a space replaces the slash.
  const bool shown = !hasWhole || parts.numerator != 0;
  if (hasWhole) {
    std::string wholeText;
    // A zero whole part is left out beside a fraction, so 0.5 gives just 1/2, but 0 itself still
    // shows "0".
    if (parts.whole != 0) wholeText = integerDigits(parts.whole).digits;
    else if (parts.numerator == 0) wholeText.assign(1, '0');
    if (!wholeText.empty() && negativeValue) negative_ = true;
    if (numeratorFirstDigitPos_ > 0)
      placeDigits(CDecNumber::fromDigitText(wholeText, static_cast<std::int32_t>(wholeText.size())),
                  -1, firstDigitPos_, 0, numeratorFirstDigitPos_ - 1);
  }
  std::string numeratorText;
  if (shown) {
    numeratorText =
        parts.numerator == 0 ? std::string(1, '0') : integerDigits(parts.numerator).digits;
    if (parts.numerator != 0 && negativeValue) negative_ = true;
  }
  // With a whole part the tokens before the numerator are already drawn; without one, the leading
  // literals must be drawn here.
  const std::int32_t numeratorFrom = hasWhole ? numeratorFirstDigitPos_ : 0;
  if (numeratorFrom <= slashPos_ - 1)
    placeDigits(
        CDecNumber::fromDigitText(numeratorText, static_cast<std::int32_t>(numeratorText.size())),
        -1, numeratorFirstDigitPos_, numeratorFrom, slashPos_ - 1);
  appendChar(shown ? L'/' : L' ');
  for (std::int32_t i = slashPos_ + 1; i < m_nDenomFirstDigitPos; ++i) emitToken(true, i);
  const std::string denominator = integerDigits(parts.denominator).digits;
  std::int32_t next = 0;
  const std::int32_t digitCount = static_cast<std::int32_t>(denominator.size());
  for (std::int32_t i = m_nDenomFirstDigitPos; i <= denominatorLast; ++i) {
    const std::int32_t placeholdersLeft = denominatorLast - i + 1;
    const std::int32_t digitsLeft = digitCount - next;
    if (tokens_[i].kind == DigitQuestion) {
      appendChar(shown && digitsLeft > 0 ? static_cast<wchar_t>(denominator[next++]) : L' ');
    } else if (digitsLeft > 0 && digitsLeft >= placeholdersLeft) {
      appendChar(static_cast<wchar_t>(denominator[next++]));
    } else if (tokens_[i].kind == DigitZero) {
      appendChar(L'0');
    }
  }
  for (std::int32_t i = denominatorLast + 1; i <= last; ++i) {
    if (tokens_[i].kind == DigitZero) appendChar(L'0');
    else if (tokens_[i].kind == DigitQuestion) appendChar(L' ');
    else emitToken(true, i);
  }
  endResult(out);
  return true;
}

// --- General and text sections ------------------------------------------

bool CGeneralFormatter::initFrom(CFormatter& previous) {
  if (previous.kind() != FormatKind::Undetermined) return false;
  copyFrom(previous);
  return true;
}

int CGeneralFormatter::onThousandsSeparator() {
  const std::int32_t first = currentPos();
  countRun(false);
  // The whole run becomes one literal, its first character.
  addTokenWithValue(LiteralChar, first);
  return kFormatHandled;
}

int CGeneralFormatter::onAmPm() {
  const std::int32_t start = currentPos();
  if (matchKeyword(L"AM/PM")) return kFormatInvalid;
  // Going back to the start lets literal() read the same character, wherever the failed match
  // stopped.
  moveTo(start);
  return literal();
}

int CGeneralFormatter::onElapsedBracket() {
  std::uint32_t tokenKind = 0;
  std::int32_t run = 0;
  return readElapsedForm(currentPos(), tokenKind, run) == 0 ? kFormatNotThisForm : kFormatInvalid;
}

bool CTextFormatter::initFrom(CFormatter& previous) {
  // A text section cannot carry a condition.
  if (previous.kind() != FormatKind::Undetermined || previous.hasCondition()) return false;
  copyFrom(previous);
  return true;
}

int CTextFormatter::onGeneral() {
  if (matchKeyword(L"general")) return kFormatInvalid;
  return literal();
}

}  // namespace kelvo
