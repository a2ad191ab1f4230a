#include "kelvomod/formula/CFormulaLexer.h"

#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/FormulaLiteral.h"
#include "kelvomod/formula/NumberLiteral.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ModelTextEscape.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/TextEdit.h"
#include "kelvomod/runtime/ThreadSpareBlock.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kelvo {
namespace {

// Digits a mantissa (integer and fraction digits together) or an exponent
// may hold.
constexpr std::size_t kMaxDigits = 21;
// Largest magnitude a number keeps the integer kind with.
constexpr double kMaxInteger = 2147483647.0;
// Whole numbers of fewer digits than this are integers, whose canonical
// text is their digits.
constexpr std::size_t kPlainWholeDigits = 10;
// The text of an array token stays under this many characters.
constexpr std::size_t kArrayTextLimit = 256;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool isAsciiLetterOrDigit(wchar_t c) {
  return isDigit(c) || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// The characters after which a name of letters and digits ends as it is:
// the operators of every mode, which neither continue a name nor mark a
// range in it.
bool endsPlainName(wchar_t c) {
  return c > 0 && c < 128 &&
         charclass::kTable[static_cast<std::size_t>(c)] == FormulaCharClass::Operator;
}

// The digits of a number literal's mantissa or exponent as they are read,
// at most kMaxDigits of them.
class LiteralDigits {
 public:
  // Appends the digit c; false, with nothing appended, when the digits are
  // full.
  bool append(wchar_t c) {
    if (size_ == digits_.size()) return false;
    digits_[size_++] = static_cast<char>(c);
    return true;
  }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {digits_.data(), size_}; }

 private:
  std::array<char, kMaxDigits> digits_{};
  std::size_t size_ = 0;
};

void cutTrailingBlanks(std::wstring& text) {
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.pop_back();
}

void lowerInPlace(std::wstring& text) {
  for (wchar_t& c : text) c = foldAtoZ(c);
}

// Whether a "/" continues a name whose latest "#" stands at hashAt: it does
// in the error literals #DIV/0! and #N/A.
bool slashContinuesName(wchar_t c, const std::wstring& text, std::size_t hashAt) {
  return c == L'/' && hashAt != std::wstring::npos &&
         isErrorLiteralPrefix(std::wstring_view(text).substr(hashAt));
}

// The characters that can start an element of an array constant, besides
// quotes.
bool startsArrayWord(wchar_t c) {
  return c == L'#' || c == L'F' || c == L'T' || c == L'f' || c == L't';
}
bool startsArrayNumber(wchar_t c) { return isDigit(c) || c == L'-' || c == L'.'; }

// The text of an array element in the array token's text.
std::wstring elementText(const Value& element) {
  if (element.kind == kind::text) return element.text;
  std::wstring text;
  numberToShortText(element.number, text);
  return text;
}

}  // namespace

CFormulaLexer::CFormulaLexer(Context* context, double version, bool modelMode)
    : context_(context), token_(context) {
  context->languageVersion = version;
  context->modelTextMode = modelMode;
}

void CFormulaLexer::reset(double version, bool modelMode) {
  context_->languageVersion = version;
  context_->modelTextMode = modelMode;
  source_.assign({});
  token_.kind = {};
  token_.text.clear();
  token_.writtenForm.clear();
  token_.start = 0;
  token_.spill = token_.innerBlank = token_.dotColon = token_.colonDot = false;
  token_.functionInfo = {};
  token_.value.release();
  scope_ = nullptr;
  bracketScope_ = false;
  namesAsText_ = false;
  lowered_.clear();
}

void* CFormulaLexer::operator new(std::size_t size) {
  return size == sizeof(CFormulaLexer) ? ThreadSpareBlock<sizeof(CFormulaLexer)>::take()
                                       : ::operator new(size);
}

void CFormulaLexer::operator delete(void* block, std::size_t size) {
  if (size == sizeof(CFormulaLexer))
    ThreadSpareBlock<sizeof(CFormulaLexer)>::give(block);
  else
    ::operator delete(block);
}

bool CFormulaLexer::setText(std::wstring_view text) {
  text = text.substr(0, text.find(L'\0'));
  if (text.size() > FormulaSource::kMaxTextLength) {
    const std::wstring detail =
        L" max " + std::to_wstring(FormulaSource::kMaxTextLength + 1) + L" chars";
    context_->setError(kErrorExpressionTooLong, detail.c_str());
    return false;
  }
  source_.assign(text);
  return true;
}

const FormulaToken& CFormulaLexer::nextToken(FunctionFrame* scope) {
  scope_ = scope;
  bracketScope_ = !modelMode() && scope && scope->kind == kBracketScopeKind;
  token_.text.clear();
  token_.writtenForm.clear();
  token_.spill = token_.innerBlank = token_.dotColon = token_.colonDot = false;
  // Only the lexer writes the token's value, and each of its writes gives
  // the value a kind: an empty one holds nothing to release.
  if (token_.value.kind != kind::empty) token_.value.release();

  skipBlanks();
  token_.start = source_.cursor;
  const wchar_t c = source_.current();
  if (c == L'.') {
    if (isDigit(source_.at(source_.cursor + 1)))
      readNumber(token_.value);
    else
      readOperator();
    return token_;
  }
  switch (classOf(c)) {
    case FormulaCharClass::NameChar:
      if (modelMode() || bracketScope_)
        readModelName();
      else
        readName();
      break;
    case FormulaCharClass::Digit:
      readNumber(token_.value);
      break;
    case FormulaCharClass::Operator:
      readOperator();
      break;
    case FormulaCharClass::Quote:
      readText();
      break;
    case FormulaCharClass::ArrayOpen:
      readArray();
      break;
    case FormulaCharClass::EndOfText:
      token_.kind = FormulaTokenKind::End;
      break;
    default: rejectToken(kErrorInvalidToken); break;
  }
  return token_;
}

wchar_t CFormulaLexer::upcomingChar() const {
  std::size_t at = source_.cursor;
  while (isSpacing(source_.at(at))) ++at;
  return source_.at(at);
}

bool CFormulaLexer::atEnd() {
  skipBlanks();
  return classOf(source_.current()) == FormulaCharClass::EndOfText;
}

bool CFormulaLexer::captureBalanced(std::wstring& out) {
  out.clear();
  std::int32_t depth = 0;
  bool quoted = false;  // inside a double-quoted text (a doubled quote toggles twice)
  bool fits = true;
  for (wchar_t c = source_.current(); c != L'\0'; c = source_.current()) {
    if (c == L'"') {
      quoted = !quoted;
    } else if (!quoted && c == L')') {
      if (depth == 0) break;
      --depth;
    } else if (!quoted && c == L'(') {
      ++depth;
    }
    if (out.size() < kMaxCaptureLength)
      out += c;
    else
      fits = false;
    source_.advance();
  }
  return depth == 0 && fits;
}

wchar_t CFormulaLexer::readBracketed(std::wstring& out, std::size_t& start) {
  start = source_.cursor;
  out.clear();
  for (wchar_t c = source_.current(); c != L']' && c != L'\0'; c = source_.current()) {
    if (out.size() >= FormulaToken::kMaxTextLength) {
      rejectToken(kErrorInvalidToken);
      return source_.current();
    }
    out += c;
    source_.advance();
  }
  cutTrailingBlanks(out);
  return source_.current();
}

void CFormulaLexer::setPosition(std::size_t position) {
  source_.cursor = std::min(position, source_.text.size());
}

FormulaCharClass CFormulaLexer::classOf(wchar_t c, bool bracketScope) const {
  return charClass(c, context_->languageVersion, modelMode(), bracketScope);
}

bool CFormulaLexer::modelMode() const { return context_->modelTextMode; }

void CFormulaLexer::rejectToken(ErrorCode code, const wchar_t* detail) {
  token_.kind = FormulaTokenKind::Invalid;
  token_.text.clear();
  if (wchar_t c = source_.current(); c != L'\0') token_.text = c;
  source_.advance();
  skipBlanks();
  context_->setErrorForSymbol(code, detail, context_->currentSymbol());
}

void CFormulaLexer::recordError(ErrorCode code) const { context_->setError(code); }

bool CFormulaLexer::takeChar(wchar_t c) {
  if (token_.text.size() >= FormulaToken::kMaxTextLength) {
    const std::wstring detail = L"a name, number or text longer than " +
                                std::to_wstring(FormulaToken::kMaxTextLength) + L" characters";
    rejectToken(kErrorInvalidToken, detail.c_str());
    return false;
  }
  token_.text += c;
  return true;
}

void CFormulaLexer::readName() {
  std::wstring& text = token_.text;
  text.clear();
  if (source_.current() == L':') {
    token_.kind = FormulaTokenKind::Colon;
    text = L":";
    source_.advance();
    skipBlanks();
    return;
  }

  std::size_t blankAt = std::wstring::npos;  // the first blank outside quotes and brackets
  std::size_t colonMark = std::wstring::npos;
  if (!takePlainName() && !readNameCharacters(blankAt, colonMark)) return;

  cutTrailingBlanks(text);
  token_.writtenForm = text;
  lowerInPlace(text);
  token_.innerBlank = blankAt < text.size();

  if (source_.current() == L'(') {
    lookupFunction();
    // A range whose second end is a function call: A1:OFFSET(...) gives the
    // name a1, and the next token starts at the colon.
    if (std::size_t colon = text.find(L':');
        token_.functionInfo.code <= 0 && colon != std::wstring::npos) {
      text.resize(colon);
      token_.kind = FormulaTokenKind::Name;
      if (colonMark != std::wstring::npos) source_.cursor = colonMark;
    }
  } else if (namesAsText_) {
    token_.kind = FormulaTokenKind::Text;
  } else {
    finishName(true);
  }
  skipBlanks();
}

bool CFormulaLexer::takePlainName() {
  const std::wstring& source = source_.text;
  const std::size_t start = source_.cursor;
  std::size_t end = start;
  while (end < source.size() && end - start <= FormulaToken::kMaxTextLength &&
         isAsciiLetterOrDigit(source[end]))
    ++end;
  if (end == start || end - start > FormulaToken::kMaxTextLength) return false;
  const wchar_t after = source_.at(end);
  if (after != L'\0' && !endsPlainName(after)) return false;
  token_.text.assign(source, start, end - start);
  source_.cursor = end;
  return true;
}

bool CFormulaLexer::readNameCharacters(std::size_t& blankAt, std::size_t& colonMark) {
  std::wstring& text = token_.text;
  std::size_t hashAt = std::wstring::npos;  // the latest "#"
  bool inQuote = false;
  bool inBracket = false;
  int opened = 0;
  int closed = 0;
  for (wchar_t c = source_.current();;) {
    if (!takeChar(c)) return false;
    if (c == L'#') {
      hashAt = text.size() - 1;
    } else if (c == L'\'') {
      inQuote = true;
    } else if (c == L'[') {
      inBracket = true;
      ++opened;
    } else if (c == L']') {
      inBracket = false;
      ++closed;
    }
    source_.advance();
    c = source_.current();

    // A comma between the items of a table reference continues the name.
    bool commaContinues = false;
    if (c == L':') {
      colonMark = source_.cursor;
    } else if (c == L',' && closed >= 1 && closed < opened) {
      commaContinues = true;
    } else if (c == L'\'') {
      if (!takeChar(c)) return false;
      source_.advance();
      c = source_.current();
      if (c == L'\'') {
        // A doubled quote stands for one.
        source_.advance();
        c = source_.current();
        if (c == L':') colonMark = source_.cursor;
      } else {
        inQuote = false;
        if (c == L':') colonMark = source_.cursor;
      }
    }

    const FormulaCharClass cls = classOf(c, false);
    if (cls == FormulaCharClass::Stop || cls == FormulaCharClass::EndOfText) break;
    if (commaContinues || cls == FormulaCharClass::NameChar || cls == FormulaCharClass::Digit)
      continue;
    if (cls == FormulaCharClass::Blank) {
      if (!inQuote && !inBracket && blankAt == std::wstring::npos) blankAt = text.size();
      continue;
    }
    if (slashContinuesName(c, text, hashAt) || inQuote || inBracket) continue;
    break;
  }
  return true;
}

void CFormulaLexer::readModelName() {
  std::wstring& text = token_.text;
  text.clear();
  if (source_.current() == L':') {
    rejectToken(kErrorRangeOperatorUnsupported);
    return;
  }

  std::size_t hashAt = std::wstring::npos;  // the latest "#"
  for (wchar_t c = source_.current();;) {
    if (!takeChar(c)) return;
    if (c == L'#') hashAt = text.size() - 1;
    source_.advance();
    c = source_.current();

    if (c == L'.') {
      // A dot continues the name unless the name so far is a known name
      // whose member the dot selects; ".:" and ":." are range dots.
      const bool colonFollows = source_.at(source_.cursor + 1) == L':';
      if (colonFollows) token_.dotColon = true;
      if (text.back() == L':') {
        token_.colonDot = true;
        continue;
      }
      if (colonFollows || !isKnownName(text)) continue;
      break;
    }
    const FormulaCharClass cls = classOf(c);
    if (cls == FormulaCharClass::NameChar || cls == FormulaCharClass::Digit ||
        cls == FormulaCharClass::Blank)
      continue;
    if (slashContinuesName(c, text, hashAt)) continue;
    break;
  }

  // "x in list": the part before " in " is the name when it is a known
  // symbol.
  const std::size_t taken = text.size();
  const std::size_t inAt = text.find(L" in ");
  std::wstring beforeIn;
  if (inAt != std::wstring::npos) {
    beforeIn = text.substr(0, inAt);
    trimWhitespace(beforeIn);
  }
  cutTrailingBlanks(text);
  if (token_.dotColon) {
    if (!(token_.colonDot && replaceInText(text, L".:.", L":"))) replaceInText(text, L".:", L":");
  } else if (token_.colonDot) {
    replaceInText(text, L":.", L":");
  }
  token_.writtenForm = text;
  lowerInPlace(text);

  if (inAt != std::wstring::npos) {
    // The next token then starts at the blank before in.
    std::wstring part = foldAtoZ(beforeIn);
    if (context_->symbolTable && context_->symbolTable->find(part)) {
      source_.back(taken - inAt);
      text = std::move(part);
      token_.writtenForm = std::move(beforeIn);
    }
  } else if (text == L"in" || text.starts_with(L"in ")) {
    source_.back(taken - 2);
    text = token_.writtenForm = L"in";
    token_.kind = FormulaTokenKind::In;
    skipBlanks();
    return;
  }

  if (source_.current() == L'(')
    lookupFunction();
  else if (source_.current() == L'[')
    token_.kind = FormulaTokenKind::IndexedName;
  else if (namesAsText_)
    token_.kind = FormulaTokenKind::Text;
  else
    finishName(false);
  skipBlanks();
}

void CFormulaLexer::readNumber(Value& target) {
  token_.kind = FormulaTokenKind::Invalid;
  token_.text.clear();
  target.setInteger(0);

  bool negative = false;
  if (source_.current() == L'-') {
    negative = true;
    source_.advance();
    skipBlanks();
  }
  LiteralDigits mantissa;  // integer and fraction digits
  auto readDigits = [&](LiteralDigits& digits) {
    for (wchar_t c = source_.current(); isDigit(c); c = source_.current()) {
      if (!digits.append(c)) {
        recordError(kErrorTooManyDigits);
        return false;
      }
      token_.text += c;
      source_.advance();
    }
    return true;
  };
  if (source_.current() != L'.') {
    if (!readDigits(mantissa)) return;
    if (mantissa.empty()) {
      recordError(kErrorInvalidNumber);
      return;
    }
  }
  const std::size_t integerDigits = mantissa.size();

  bool real = false;
  if (source_.current() == L'.') {
    real = true;
    token_.text += L'.';
    source_.advance();
    if (!readDigits(mantissa)) return;
  }
  const std::size_t fractionDigits = mantissa.size() - integerDigits;

  double exponent = 0;
  if (wchar_t e = source_.current(); e == L'E' || e == L'e') {
    real = true;
    token_.text += e;
    source_.advance();
    bool negativeExponent = false;
    if (wchar_t sign = source_.current(); sign == L'+' || sign == L'-') {
      negativeExponent = sign == L'-';
      token_.text += sign;
      source_.advance();
    }
    LiteralDigits digits;
    if (!readDigits(digits)) return;
    if (digits.empty()) {
      recordError(kErrorInvalidExponent);
      return;
    }
    for (char d : digits.view()) exponent = exponent * 10 + (d - '0');
    if (negativeExponent) exponent = -exponent;
  }

  const double power = exponent - static_cast<double>(fractionDigits);
  const NumberLiteral literal = numberLiteralValue(mantissa.view(), power);
  if (!literal.inRange) recordError(kErrorRealOutOfRange);
  double x = literal.value;
  if (negative) x = -x;
  if (!real && std::abs(x) <= kMaxInteger)
    target.setInteger(static_cast<std::int32_t>(x));
  else
    target.setNumber(x);

  token_.kind = FormulaTokenKind::Number;
  // Digits alone, without a leading zero, spell a whole number of fewer
  // than ten digits as its canonical text does: the text read is that text.
  const std::string_view digits = mantissa.view();
  const bool plainWhole = !real && !negative && digits.size() < kPlainWholeDigits &&
                          (digits.size() == 1 || digits.front() != '0');
  if (!plainWhole && !shortLiteralText(digits, power, negative, token_.text)) {
    numberToText(x, token_.text, false, -1);
    lowerInPlace(token_.text);
  }
  skipBlanks();
}

void CFormulaLexer::readText() {
  token_.kind = FormulaTokenKind::Invalid;
  token_.text.clear();
  source_.advance();
  if (modelMode() && source_.current() == L'\'' && source_.at(source_.cursor + 1) == L'\'') {
    // A leading quote pair stands for one quote.
    if (!takeChar(L'\'')) return;
    source_.advance();
    source_.advance();
  }
  // In model text, "\u000a" and "\u000d" stand for the line breaks they
  // name (model text keeps those escapes in its formulas' texts); a
  // backslash after an unescaped backslash escapes nothing, as there.
  bool afterBackslash = false;
  for (wchar_t c = source_.current();; c = source_.current()) {
    const FormulaCharClass cls = classOf(c);
    if (cls == FormulaCharClass::EndOfText) {
      recordError(kErrorUnexpectedEndOfFormula);
      return;
    }
    if (cls == FormulaCharClass::Quote) {
      source_.advance();
      if (classOf(source_.current()) != FormulaCharClass::Quote) break;
      // A doubled quote stands for one.
    }
    if (c == L'\\' && !afterBackslash && modelMode()) {
      const EscapedCharacter lineBreak =
          escapedLineBreak(std::wstring_view(source_.text).substr(source_.cursor));
      if (lineBreak.size > 0) {
        if (!takeChar(lineBreak.value)) return;
        source_.cursor += lineBreak.size - 1;
        source_.advance();
        continue;
      }
    }
    afterBackslash = c == L'\\' && !afterBackslash;
    if (!takeChar(c)) return;
    source_.advance();
  }
  skipBlanks();

  if (modelMode() && source_.current() == L'!') {
    // A quoted sheet name: the rest is the name on that sheet.
    const std::wstring sheet = L"'" + token_.text + L"'";
    readModelName();
    if (token_.kind == FormulaTokenKind::Invalid) return;
    if (sheet.size() + token_.text.size() > FormulaToken::kMaxTextLength) {
      rejectToken(kErrorInvalidToken);
      return;
    }
    token_.text.insert(0, sheet);
    token_.writtenForm.insert(0, sheet);
    return;
  }
  token_.kind = FormulaTokenKind::Text;
}

void CFormulaLexer::readOperator() {
  using enum FormulaTokenKind;
  const wchar_t c = source_.current();
  FormulaTokenKind kind{};
  switch (c) {
    case L'%': kind = Percent; break;
    case L'&': kind = Concat; break;
    case L'(': kind = LeftParen; break;
    case L')': kind = RightParen; break;
    case L'*': kind = Multiply; break;
    case L'+': kind = Plus; break;
    case L',': kind = Comma; break;
    case L'-': kind = Minus; break;
    case L'.': kind = Dot; break;
    case L'/': kind = Divide; break;
    case L'<': kind = Less; break;
    case L'=': kind = Equal; break;
    case L'>': kind = Greater; break;
    case L'@': kind = At; break;
    case L'[': kind = LeftBracket; break;
    case L']': kind = RightBracket; break;
    case L'^': kind = Power; break;
    default: rejectToken(kErrorInvalidToken); return;
  }
  token_.text = c;
  source_.advance();
  const wchar_t next = source_.current();
  if ((c == L'<' && (next == L'=' || next == L'>')) || (c == L'>' && next == L'=')) {
    token_.text += next;
    kind = next == L'>' ? NotEqual : (c == L'<' ? LessEqual : GreaterEqual);
    source_.advance();
  }
  token_.kind = kind;
  skipBlanks();
}

void CFormulaLexer::readArray() {
  const std::size_t open = source_.cursor;
  source_.advance();
  skipBlanks();

  // Shape: count the elements of each row up to the closing brace; quoted
  // texts are passed over whole, so separators inside them do not count.
  const wchar_t first = source_.current();
  std::int32_t columns = startsArrayNumber(first) || startsArrayWord(first) ||
                                 classOf(first) == FormulaCharClass::Quote
                             ? 1
                             : 0;
  std::int32_t rows = columns;
  std::int32_t previous = -1;  // element count of the row before, -1 for none
  for (std::size_t i = source_.cursor;; ++i) {
    const wchar_t c = source_.at(i);
    if (c == L'\0') {
      recordError(kErrorUnexpectedEndOfFormula);
      token_.kind = FormulaTokenKind::Invalid;
      return;
    }
    if (classOf(c) == FormulaCharClass::Quote) {
      do ++i;
      while (source_.at(i) != L'\0' && classOf(source_.at(i)) != FormulaCharClass::Quote);
      if (source_.at(i) == L'\0') --i;  // the end of the text is met next
    } else if (c == L',') {
      ++columns;
    } else if (c == L';' || c == L'}') {
      if (previous >= 0 && columns != previous) {
        rejectToken(kErrorInvalidArray);
        return;
      }
      if (c == L'}') break;
      previous = columns;
      ++rows;
      columns = 1;
    }
  }
  if (rows == 0) {
    rejectToken(kErrorInvalidArray);
    return;
  }
  if (!token_.value.makeArray(rows, columns)) {
    token_.kind = FormulaTokenKind::Invalid;
    return;
  }

  // Fill, element by element, from the opening brace on.
  source_.cursor = open;
  std::wstring text = L"ar_";
  std::int32_t row = 0;
  std::int32_t column = 0;
  for (;;) {
    source_.advance();
    skipBlanks();
    if (row >= rows || column >= columns) {
      rejectToken(kErrorInvalidArray);
      return;
    }
    Value& element = token_.value.array->at(row, column);
    const wchar_t c = source_.current();
    if (startsArrayNumber(c)) {
      readNumber(element);
      if (token_.kind != FormulaTokenKind::Number) return;
    } else if (classOf(c) == FormulaCharClass::Quote) {
      // A quoted element stays a text, digits or not ({"5"} holds "5").
      readText();
      if (token_.kind != FormulaTokenKind::Text) return;
      element.setString(token_.text);
    } else if (startsArrayWord(c)) {
      if (!readArrayWord(element)) {
        if (token_.kind != FormulaTokenKind::Invalid) rejectToken(kErrorInvalidArray);
        return;
      }
    } else {
      rejectToken(kErrorInvalidArray);
      return;
    }
    if (std::wstring piece = elementText(element); text.size() + piece.size() < kArrayTextLimit)
      text += piece;

    const wchar_t separator = source_.current();
    if (separator == L',') {
      ++column;
    } else if (separator == L';') {
      ++row;
      column = 0;
    } else {
      break;
    }
  }

  token_.text = text;
  if (source_.current() == L'}') {
    source_.advance();
    token_.kind = FormulaTokenKind::Array;
  } else {
    recordError(kErrorInvalidArray);
    token_.kind = FormulaTokenKind::Invalid;
  }
}

bool CFormulaLexer::readArrayWord(Value& target) {
  token_.kind = FormulaTokenKind::Constant;
  token_.text.clear();
  // Digits belong to the word too, as in #DIV/0!.
  for (wchar_t c = source_.current();
       classOf(c) == FormulaCharClass::NameChar || c == L'/' || isDigit(c); c = source_.current()) {
    if (!takeChar(c)) return false;
    source_.advance();
  }
  if (classOf(source_.current()) == FormulaCharClass::EndOfText) {
    recordError(kErrorUnexpectedEndOfFormula);
    token_.kind = FormulaTokenKind::Invalid;
    return false;
  }
  skipBlanks();
  return literalValue(token_.text, target, true);
}

bool CFormulaLexer::isKnownName(const std::wstring& name) {
  lowered_.assign(name);
  lowerInPlace(lowered_);
  if (scope_ && scope_->findMember(lowered_)) return true;
  return context_->symbolTable && context_->symbolTable->find(lowered_);
}

void CFormulaLexer::lookupFunction() {
  token_.kind = FormulaTokenKind::FunctionName;
  // Made anew in its place: the record holds a type for each possible
  // argument, a kilobyte that an assignment of a new record copies twice.
  std::destroy_at(&token_.functionInfo);
  std::construct_at(&token_.functionInfo);
  for (const FunctionFrame* frame = scope_; frame && frame->kind != framekind::global;
       frame = frame->enclosing)
    if (frame->findMember(token_.text)) return;
  if (context_->functionTable)
    context_->functionTable->lookup(token_.text, token_.writtenForm, token_.functionInfo);
  else
    context_->setErrorForSymbol(kErrorInternal, nullptr, context_->currentSymbol());
}

void CFormulaLexer::finishName(bool refAfterSheet) {
  std::wstring& text = token_.text;
  if (literalValue(text, token_.value)) {
    token_.kind = FormulaTokenKind::Constant;
    return;
  }
  // Sheet1!#REF!: a reference to a deleted range.
  if (std::size_t bang = text.find(L'!'); refAfterSheet && bang != std::wstring::npos &&
                                          std::wstring_view(text).substr(bang + 1) == L"#ref!") {
    token_.kind = FormulaTokenKind::Constant;
    token_.value.setError(errorvalue::ref);
    return;
  }
  token_.kind = FormulaTokenKind::Name;
  if (!text.empty() && text.back() == L'#') {
    text.pop_back();
    token_.spill = true;
  }
}

}  // namespace kelvo
