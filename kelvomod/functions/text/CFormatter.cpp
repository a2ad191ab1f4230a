/*
 * Reads one section of a number format into tokens and writes a value by them. parseSection passes
 * each character to dispatchFormatChar, whose handlers leave the reader on the last character they
 * used, because the loop then advances. A handler that recognises another kind of format sets
 * formatKind_ and returns kFormatSwitch, after which a formatter of that kind can take the state
 * over with copyFrom. Tokens of text hold positions in the format, not characters, so the format
 * text must stay alive until rendering is done. Rendering collects its output in result_ between
 * beginResult and endResult.
 */
#include "kelvomod/functions/text/CFormatter.h"

#include "kelvomod/functions/text/FormatDigits.h"
#include "platform/ole/Locale.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace kelvo {
namespace {

wchar_t foldFormatChar(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c;
}

// Positions up to this length also fit the 16-bit halves into which parseCurrency packs them.
constexpr std::int32_t kLongestFormat = 511;

}  // namespace

bool isDigitPlaceholder(std::uint32_t kind) {
  return kind == DigitZero || kind == DigitHash || kind == DigitQuestion;
}

FormatContext::FormatContext() {
  const platform::ole::Locale locale = platform::ole::userDefaultLocale();
  // A separator the locale reports as 0 leaves the member's initial value in place.
  if (locale.thousandsSeparator != 0) thousandsSeparator = locale.thousandsSeparator;
  if (locale.decimalSeparator != 0) decimalSeparator = locale.decimalSeparator;
}

// Keeps the pointer to the text without copying it. The value is needed before parsing starts,
// because parseCondition compares with it while it reads.
bool CFormatter::init(double value, const wchar_t* text, std::int32_t length,
                      wchar_t decimalSeparator, wchar_t thousandsSeparator) {
  if (length > kLongestFormat || length < 0) return false;
  value_ = value;
  m_pwchFormat = text;
  m_cFormatLen = length;
  m_nFormatPos = 0;
  flags_ = 0;
  negative_ = false;
  conditionOperator_ = 0;
  decimalSeparator_ = decimalSeparator;
  thousandsSeparator_ = thousandsSeparator;
  tokens_.clear();
  tokens_.reserve(static_cast<std::size_t>(length));
  return true;
}

// --- Character reader ------------------------------------------------------

void CFormatter::advance() {
  // m_nFormatPos is one past the character held in ch_. At the end ch_ becomes 0 and the position
  // stays at the length plus 1, however often this is called.
  if (m_nFormatPos < m_cFormatLen) {
    ch_ = m_pwchFormat[m_nFormatPos];
    ++m_nFormatPos;
  } else {
    ch_ = 0;
    m_nFormatPos = m_cFormatLen + 1;
  }
}

// Steps to the character before the current one, so that the next advance reads the current one
// again.
void CFormatter::retreat() { moveTo(m_nFormatPos - 2); }

void CFormatter::moveTo(std::int32_t pos) {
  // The next advance reads pos + 1.
  m_nFormatPos = pos + 1;
  ch_ = charAt(pos);
}

// Compares without regard to ASCII case. On a match the reader stands on the last character of the
// word; on a mismatch it has not moved, so callers can try something else.
bool CFormatter::matchKeyword(const wchar_t* word) {
  const std::int32_t start = currentPos();
  std::int32_t i = 0;
  for (; word[i] != 0; ++i)
    if (foldFormatChar(charAt(start + i)) != foldFormatChar(word[i])) return false;
  moveTo(start + i - 1);
  return true;
}

// Counts equal characters from the current one on and leaves the reader on the last of them: mmm
// starting at position 4 gives 3 and ends at position 6.
std::int32_t CFormatter::countRun(bool ignoreCase) {
  const wchar_t first = ignoreCase ? foldFormatChar(ch_) : ch_;
  std::int32_t pos = currentPos();
  std::int32_t run = 0;
  while (pos + run < m_cFormatLen &&
         (ignoreCase ? foldFormatChar(charAt(pos + run)) : charAt(pos + run)) == first)
    ++run;
  moveTo(pos + run - 1);
  return run;
}

// --- Tokens ----------------------------------------------------------------

void CFormatter::addTokenWithRange(std::uint32_t kind, std::int32_t value, std::int32_t value2) {
  tokens_.push_back(FormatToken{kind, value, value2});
}

// Moves the tokens out and leaves previous without any. The reading position and the flags come
// along, so parsing resumes where it stopped and marks allowed once stay limited to one.
// formatKind_ is not taken over.
void CFormatter::copyFrom(CFormatter& previous) {
  tokens_ = std::move(previous.tokens_);
  previous.tokens_.clear();
  m_pwchFormat = previous.m_pwchFormat;
  m_nFormatPos = previous.m_nFormatPos;
  ch_ = previous.ch_;
  m_cFormatLen = previous.m_cFormatLen;
  value_ = previous.value_;
  percentCount_ = previous.percentCount_;
  flags_ = previous.flags_;
  conditionOperator_ = previous.conditionOperator_;
  thousandsSeparator_ = previous.thousandsSeparator_;
  decimalSeparator_ = previous.decimalSeparator_;
  twelveHourClock_ = previous.twelveHourClock_;
}

// Steps back so that the formatter taking over, which starts with an advance, reads the deciding
// character again and handles it by its own rules.
int CFormatter::askSwitch(FormatKind kind) {
  formatKind_ = kind;
  retreat();
  return kFormatSwitch;
}

int CFormatter::literal() {
  addTokenWithValue(LiteralChar, currentPos());
  return kFormatHandled;
}

// --- Section reading ------------------------------------------------------

int CFormatter::parseSection() {
  // Reads the first character of the section or, after a takeover, the one following the position
  // that was copied.
  advance();
  int result = kFormatHandled;
  while (result == kFormatHandled && ch_ != 0 && ch_ != L';') {
    result = dispatchFormatChar(ch_);
    // Other results leave the reader where the handler put it, which is the position a formatter
    // taking over starts from.
    if (result == kFormatHandled) advance();
  }
  return result == kFormatHandled ? endSection() : result;
}

int CFormatter::dispatchFormatChar(wchar_t c) {
  // The separators come from the caller and may equal a character of the switch, so they are
  // tested first. With a space as thousands separator, a space in the format goes to that handler
  // and does not become a Spaces token.
  if (c == decimalSeparator_) return onDecimalSeparator();
  if (c == thousandsSeparator_) return onThousandsSeparator();
  switch (c) {
    case L' ': addTokenWithValue(Spaces, countRun(false)); return kFormatHandled;
    // The token holds the first and last position between the quotes: for "ab" at position 0 these
    // are 1 and 2. Empty quotes give a last position one below the first, and a missing closing
    // quote makes the format invalid.
    case L'"': {
      const std::int32_t first = currentPos() + 1;
      std::int32_t end = first;
      while (end < m_cFormatLen && m_pwchFormat[end] != L'"') ++end;
      if (end >= m_cFormatLen) return kFormatInvalid;
      addTokenWithRange(QuotedText, first, end - 1);
      moveTo(end);
      return kFormatHandled;
    }
    case L'#': return onHash();
    case L'%': return onPercent();
    case L'/': return onSlash();
    case L'0': return onZero();
    case L'?': return onQuestion();
    case L'@': return onAt();
    case L'a': case L'A': return onAmPm();
    case L'd': case L'D': return onDay();
    case L'e': case L'E': return onExponent();
    case L'g': case L'G': return onGeneral();
    case L'h': case L'H': return onHour();
    case L'm': case L'M': return onMinute();
    case L's': case L'S': return onSecond();
    case L'y': case L'Y': return onYear();
    case L'[': return parseBracket();
    // These marks apply to the character after them, so one must follow. The token stores that
    // character's position: an escaped one is written as it is, an underscore yields one space and
    // a fill writes nothing.
    case L'*': case L'\\': case L'_': {
      advance();
      if (ch_ == 0) return kFormatInvalid;
      addTokenWithValue(c == L'*'    ? Fill
                        : c == L'\\' ? EscapedChar
                                     : UnderscoreSpace,
                        currentPos());
      return kFormatHandled;
    }
    default: return literal();
  }
}

// --- Handlers of the analyser ----------------------------------------------

int CFormatter::onThousandsSeparator() {
  addTokenWithValue(ThousandsSeparator, countRun(false));
  return kFormatHandled;
}

int CFormatter::onPercent() {
  addToken(Percent);
  // CDateTimeFormatter::initFrom reads this count and refuses a section that has a percent sign.
  ++percentCount_;
  return kFormatHandled;
}

int CFormatter::onAmPm() {
  const std::int32_t start = currentPos();
  if (matchKeyword(L"AM/PM")) {
    // The keyword is matched just to decide. Going back to its start, and one further in
    // askSwitch, lets the date formatter read it anew and add the token.
    moveTo(start);
    return askSwitch(FormatKind::DateTime);
  }
  return literal();
}

int CFormatter::onGeneral() {
  if (!matchKeyword(L"general")) return literal();
  // The flag survives copyFrom, so a second General is also caught by a formatter that took over.
  if (flags_ & kFlagGeneral) return kFormatInvalid;
  flags_ |= kFlagGeneral;
  addToken(GeneralNumber);
  formatKind_ = FormatKind::General;
  return kFormatSwitch;
}

int CFormatter::onAt() {
  formatKind_ = FormatKind::Text;
  return kFormatSwitch;
}

// The token is added before the switch and the reader stays on the closing bracket, so reading
// goes on behind it. This differs from askSwitch, which has the character read again.
int CFormatter::onElapsedBracket() {
  std::uint32_t tokenKind = 0;
  std::int32_t run = 0;
  const int form = readElapsedForm(currentPos(), tokenKind, run);
  if (form == 0) return kFormatNotThisForm;
  if (form < 0 || (flags_ & kFlagElapsed)) return kFormatInvalid;
  addTokenWithValue(tokenKind, run);
  flags_ |= kFlagElapsed;
  formatKind_ = FormatKind::DateTime;
  return kFormatSwitch;
}

// --- Bracket forms ---------------------------------------------------------

int CFormatter::parseBracket() {
  // The forms are tried in turn, the reader being put back behind the bracket before each.
  // kFormatNotThisForm passes on to the next form, while any other result is final. Currency comes
  // last and therefore answers an unknown bracket with kFormatInvalid.
  const std::int32_t start = currentPos() + 1;
  moveTo(start);
  if (int r = parseColour(start); r != kFormatNotThisForm) return r;
  moveTo(start);
  if (int r = onElapsedBracket(); r != kFormatNotThisForm) return r;
  moveTo(start);
  if (int r = parseCondition(start); r != kFormatNotThisForm) return r;
  moveTo(start);
  return parseCurrency(start);
}

// Leaves the reader on the closing bracket, or returns false without moving when there is none.
bool CFormatter::skipToBracketEnd() {
  std::int32_t pos = currentPos();
  while (pos < m_cFormatLen && m_pwchFormat[pos] != L']') ++pos;
  if (pos >= m_cFormatLen) return false;
  moveTo(pos);
  return true;
}

// A colour sets a flag but adds no token, so it does not show in the text. A second colour in the
// section is invalid.
int CFormatter::parseColour(std::int32_t start) {
  static const wchar_t* const kColours[] = {L"black", L"white", L"red", L"green",
                                            L"blue",  L"yellow", L"cyan"};
  for (const wchar_t* colour : kColours) {
    moveTo(start);
    if (!matchKeyword(colour)) continue;
    if (!skipToBracketEnd() || (flags_ & kFlagColour)) return kFormatInvalid;
    flags_ |= kFlagColour;
    return kFormatHandled;
  }
  return kFormatNotThisForm;
}

// Returns 1 for an elapsed form, with the reader on its closing bracket, 0 when the first letter
// is not h, m or s, and -1 when something other than spaces follows the letter run. Spaces around
// the run are allowed: [ hh ] gives a run of 2.
int CFormatter::readElapsedForm(std::int32_t start, std::uint32_t& tokenKind, std::int32_t& run) {
  std::int32_t pos = start;
  while (charAt(pos) == L' ') ++pos;
  const wchar_t letter = foldFormatChar(charAt(pos));
  if (letter == L'h') tokenKind = ElapsedHours;
  else if (letter == L'm') tokenKind = ElapsedMinutes;
  else if (letter == L's') tokenKind = ElapsedSeconds;
  else return 0;
  run = 0;
  while (foldFormatChar(charAt(pos)) == letter) {
    ++run;
    ++pos;
  }
  while (charAt(pos) == L' ') ++pos;
  if (charAt(pos) != L']') return -1;
  moveTo(pos);
  return 1;
}

int CFormatter::parseCondition(std::int32_t start) {
  std::int32_t pos = start;
  while (charAt(pos) == L' ') ++pos;
  std::uint32_t op = 0;
  if (charAt(pos) == L'<') op = kConditionLess;
  else if (charAt(pos) == L'>') op = kConditionGreater;
  else if (charAt(pos) == L'=') op = kConditionEqual;
  else return kFormatNotThisForm;
  ++pos;
  // The operator is a set of bits, so >= holds both the greater and the equal bit, and either
  // comparison can satisfy it.
  if (op != kConditionEqual && charAt(pos) == L'=') {
    op |= kConditionEqual;
    ++pos;
  }
  while (charAt(pos) == L' ') ++pos;
  double sign = 1;
  // Each minus flips the sign, so two of them cancel out.
  while (charAt(pos) == L'-') {
    sign = -sign;
    ++pos;
  }
  // The number is read from a copy bounded by the format's end.
  std::int32_t end = pos;
  while (end < m_cFormatLen && m_pwchFormat[end] != L']') ++end;
  if (end >= m_cFormatLen) return kFormatInvalid;
  const std::wstring numberText(m_pwchFormat + pos, m_pwchFormat + end);
  wchar_t* stop = nullptr;
  const double bound = sign * std::wcstod(numberText.c_str(), &stop);
  const bool read = stop != numberText.c_str();
  if (flags_ & kFlagCondition) return kFormatInvalid;
  flags_ |= kFlagCondition;
  conditionOperator_ = op;
  // Decided at once against value_: for [>=100] and the value 150 the equal test fails, the
  // greater test holds and kFlagSelected is set. A bound that could not be read never holds.
  const bool holds = read && (((op & kConditionEqual) && value_ == bound) ||
                              ((op & kConditionLess) && value_ < bound) ||
                              ((op & kConditionGreater) && value_ > bound));
  if (holds) flags_ |= kFlagSelected;
  moveTo(end);
  return kFormatHandled;
}

// Reads [$text-id], where the id is optional and in upper-case hexadecimal. For [$kr-1F] at
// position 0, first is 2, textEnd is 4 and the id is 1 * 16 + 15 = 31.
int CFormatter::parseCurrency(std::int32_t start) {
  if (charAt(start) != L'$') return kFormatInvalid;
  const std::int32_t first = start + 1;
  std::int32_t pos = first;
  while (pos < m_cFormatLen && m_pwchFormat[pos] != L'-' && m_pwchFormat[pos] != L']') ++pos;
  const std::int32_t textEnd = pos;
  std::uint32_t localeId = 0;
  if (charAt(pos) == L'-') {
    ++pos;
    for (wchar_t c = charAt(pos); (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F');
         c = charAt(++pos))
      localeId = localeId * 16 + static_cast<std::uint32_t>(c <= L'9' ? c - L'0' : c - L'A' + 10);
  }
  while (pos < m_cFormatLen && m_pwchFormat[pos] != L']') ++pos;
  if (pos >= m_cFormatLen || (flags_ & kFlagCurrency)) return kFormatInvalid;
  flags_ |= kFlagCurrency;
  // Packs two positions into one value: the start of the text in the low 16 bits and the position
  // after its end in the high ones. emitToken unpacks them in the same way.
  addTokenWithRange(Currency, first | (textEnd << 16), static_cast<std::int32_t>(localeId));
  moveTo(pos);
  return kFormatHandled;
}

// --- Rendering -------------------------------------------------------------

void CFormatter::beginResult() {
  result_.clear();
  // A minus sign is put in front at once, and endResult drops it unless negative_ is set. The sign
  // can thus be settled after the digits are known.
  result_.push_back(L'-');
  negative_ = false;
}

void CFormatter::endResult(std::wstring& out) {
  out.assign(result_, negative_ ? 0 : 1, std::wstring::npos);
  result_.clear();
}

// With forward false the text is written back to front, for placeDigits, which reverses its output
// afterwards. This matters for quoted and currency text, as the other tokens handled here are
// mostly single characters or plain spaces.
void CFormatter::emitToken(bool forward, std::int32_t index) {
  const FormatToken& token = tokens_[static_cast<std::size_t>(index)];
  switch (token.kind) {
    case DecimalSeparator: appendChar(decimalSeparator_); break;
    case ThousandsSeparator:
      // Directly after a digit placeholder or the decimal separator, a thousands separator is a
      // mark and writes nothing; elsewhere it is ordinary text.
      if (index == 0 || !(isDigitPlaceholder(tokens_[index - 1].kind) ||
                          tokens_[index - 1].kind == DecimalSeparator))
        appendChar(thousandsSeparator_);
      break;
    case Percent: appendChar(L'%'); break;
    case QuotedText: case Currency: {
      const std::int32_t first = token.kind == Currency ? (token.value & 0xFFFF) : token.value;
      // The currency end is already one past the text, while value2 of a quoted text is its last
      // position, hence the + 1.
      const std::int32_t end = token.kind == Currency ? (token.value >> 16) : token.value2 + 1;
      std::wstring text(m_pwchFormat + first, m_pwchFormat + std::max(first, end));
      if (token.kind == Currency) text = platform::ole::mapToHalfWidth(text);
      if (!forward) std::reverse(text.begin(), text.end());
      appendText(text);
      break;
    }
    case UnderscoreSpace: appendChar(L' '); break;
    case Spaces: result_.append(static_cast<std::size_t>(token.value), L' '); break;
    case EscapedChar: case LiteralChar: appendChar(m_pwchFormat[token.value]); break;
    case FractionSlash: appendChar(L'/'); break;
    case GeneralNumber: emitGeneralNumber(); break;
    default: break;  // digit placeholders, marks, fills and neutral tokens write nothing
  }
}

bool CFormatter::format(std::wstring& out) {
  beginResult();
  // Set even when no token writes the value, so a section of plain text gets a minus sign for a
  // negative value.
  if (value_ < 0) negative_ = true;
  for (std::int32_t i = 0; i < tokenCount(); ++i) emitToken(true, i);
  endResult(out);
  return true;
}

// Ignores the tokens and writes the value in the general form.
bool CFormatter::formatAsGeneral(std::wstring& out) {
  beginResult();
  emitGeneralNumber();
  endResult(out);
  return true;
}

// Chooses between fixed and exponent form by p, the place of the decimal point in the digits. From
// -3 to 11 the form is fixed. From -8 to -4 it is fixed only if no digit other than 0 lies beyond
// the ninth decimal: 0.00002 stays fixed, while 0.0000212345 reaches the tenth and takes an
// exponent.
void CFormatter::emitGeneralNumber() {
  const DigitText probe = fixedPointDigits(value_, 14);
  const std::int32_t p = probe.point;
  bool fixedForm = p >= -3 && p <= 11;
  if (!fixedForm && p >= -8 && p <= -4) {
    // Decimal place of digit i is i - p + 1.
    fixedForm = true;
    for (std::size_t i = 0; i < probe.digits.size(); ++i)
      if (static_cast<std::int32_t>(i) - p + 1 > 9 && probe.digits[i] != '0') fixedForm = false;
  }
  if (value_ < 0) negative_ = true;
  if (fixedForm) {
    // Integer digits and decimals together come to ten: with three integer digits there are seven
    // decimals, with eleven there are none. Values below 1 get nine decimals.
    DigitText t = fixedPointDigits(value_, p > 0 ? std::max(10 - p, 0) : 9);
    const std::size_t integerCount = t.point > 0 ? static_cast<std::size_t>(t.point) : 0;
    if (t.digits.size() < integerCount) t.digits.resize(integerCount, '0');
    while (t.digits.size() > integerCount && t.digits.back() == '0') t.digits.pop_back();
    // No digits are left when the value was rounded to zero, which is then written without a minus
    // sign.
    if (t.digits.empty()) negative_ = false;
    if (integerCount == 0) appendChar(L'0');
    for (std::size_t i = 0; i < integerCount; ++i) appendChar(static_cast<wchar_t>(t.digits[i]));
    if (t.digits.size() > integerCount) {
      appendChar(decimalSeparator_);
      // A negative point stands for zeros between the separator and the first digit: the digits 12
      // with point -2 are written as 0.0012.
      if (t.point < 0) result_.append(static_cast<std::size_t>(-t.point), L'0');
      for (std::size_t i = integerCount; i < t.digits.size(); ++i)
        appendChar(static_cast<wchar_t>(t.digits[i]));
    }
    return;
  }
  std::int32_t exponent = 0;
  const DigitText m = mantissaDigits(value_, 1, 5, exponent);
  appendChar(static_cast<wchar_t>(m.digits.empty() ? '0' : m.digits[0]));
  if (m.digits.size() > 1) {
    appendChar(decimalSeparator_);
    for (std::size_t i = 1; i < m.digits.size(); ++i) appendChar(static_cast<wchar_t>(m.digits[i]));
  }
  appendChar(L'E');
  appendChar(exponent < 0 ? L'-' : L'+');
  const std::wstring digits = std::to_wstring(exponent < 0 ? -exponent : exponent);
  // The exponent has at least two digits, as in E+05.
  if (digits.size() < 2) appendChar(L'0');
  appendText(digits);
}

// Called before a digit is written, with the number of digits already to its right. In 1234 the
// separator comes after 4, 3 and 2 and before the 1, so none can end up in front of the number.
void CFormatter::emitGroupSeparator(std::int32_t written) {
  if (grouping_ && written > 0 && written % 3 == 0) appendChar(thousandsSeparator_);
}

// Writes the tokens from firstToken to lastToken with the digits of number filled in. The integer
// part is built from right to left and then reversed, so that digits line up with the placeholders
// from the units on; the fraction follows from left to right. A negative decimalPos or
// firstDigitPos means there is none. firstDigitPos must otherwise point to a digit placeholder, or
// the loop would not use up the digits.
void CFormatter::placeDigits(const CDecNumber& number, std::int32_t decimalPos,
                             std::int32_t firstDigitPos, std::int32_t firstToken,
                             std::int32_t lastToken, bool mantissa) {
  // Marks where this part begins, so that the reversal spares text written earlier.
  const std::size_t start = result_.size();
  std::int32_t e = lastToken;
  if (decimalPos >= 0) {
    // Written first because the reversal moves it behind the integer digits.
    appendChar(decimalSeparator_);
    e = decimalPos - 1;
  }
  std::int32_t f = firstDigitPos;
  const std::int32_t integerCount = number.integerDigitCount();
  std::int32_t n = integerCount - 1;
  if (f < 0) {
    if (decimalPos < 0) {
      for (std::int32_t i = firstToken; i <= lastToken; ++i) emitToken(true, i);
      return;
    }
    // Without an integer placeholder the digits are placed at the separator itself: 12.5 in .00
    // gives 12.50.
    e = decimalPos;
    f = decimalPos;
  }
  std::int32_t written = 0;
  // Runs until both placeholders and digits are used up. Once e has passed f, the first
  // placeholder takes the remaining digits, so 1234 in a format with a single 0 is written whole.
  for (; e >= f || n >= 0; --e) {
    const std::uint32_t kind = tokens_[static_cast<std::size_t>(e > f ? e : f)].kind;
    if (isDigitPlaceholder(kind) || kind == DecimalSeparator) {
      if (n >= 0) {
        emitGroupSeparator(written);
        appendChar(static_cast<wchar_t>(number.integerDigit(n)));
        --n;
        ++written;
      } else if (mantissa) {
        // A mantissa without integer digits shows 0 at any placeholder, and its padding gets no
        // group separators.
        if (kind == DigitZero || (integerCount == 0 && kind != DecimalSeparator)) appendChar(L'0');
        else if (kind == DigitQuestion) appendChar(L' ');
      } else if (kind == DigitZero) {
        // Padding zeros count for grouping like digits, so 5 in 0,000 becomes 0,005.
        emitGroupSeparator(written);
        appendChar(L'0');
        ++written;
      } else if (kind == DigitQuestion) {
        appendChar(L' ');
      }
    } else if (e > f) {
      // Text between placeholders keeps its place among the digits: 5551234 in 000-0000 gives
      // 555-1234.
      emitToken(false, e);
    }
  }
  // The tokens in front of the first placeholder are also added backwards, before the whole part
  // is turned round.
  for (std::int32_t i = std::min(f, lastToken + 1) - 1; i >= firstToken; --i) emitToken(false, i);
  std::reverse(result_.begin() + static_cast<std::ptrdiff_t>(start), result_.end());

  if (decimalPos < 0) return;
  std::int32_t j = 0;
  const std::int32_t fractionCount = number.fractionDigitCount();
  for (std::int32_t i = decimalPos + 1; i <= lastToken; ++i) {
    const std::uint32_t kind = tokens_[static_cast<std::size_t>(i)].kind;
    if (isDigitPlaceholder(kind)) {
      // Each placeholder takes one fraction digit. When they run out, 0 writes a zero, ? a space
      // and # nothing, so 1.5 in 0.00 gives 1.50. Digits beyond the last placeholder are left out
      // without rounding.
      if (j < fractionCount) appendChar(static_cast<wchar_t>(number.fractionDigit(j++)));
      else if (kind == DigitZero) appendChar(L'0');
      else if (kind == DigitQuestion) appendChar(L' ');
    } else {
      emitToken(true, i);
    }
  }
}

}  // namespace kelvo
