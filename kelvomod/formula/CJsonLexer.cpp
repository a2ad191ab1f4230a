#include "kelvomod/formula/CJsonLexer.h"

#include "kelvomod/formula/JsonCharClass.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/runtime/Context.h"
#include "platform/ole/TextScan.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kelvo {
namespace {

using C = JsonCharClass;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A colon inside a name (a:b, 12:30) is one that no blank or line end follows.
bool colonContinuesName(wchar_t next) {
  const C k = jsonCharClass(next);
  return k != C::Blank && k != C::LineFeed && k != C::Return;
}

// Inside a quoted text, the characters that need a look: both quotes, the
// end of the text and the line feed all come before "(", the backslash
// after it.
bool isPlainQuotedCharacter(wchar_t c) { return c >= L'(' && c != L'\\'; }

// Where the name that begins at p ends: past its last character that a
// name continues with (blanks included); null when the name would grow
// past its longest length, whose first character over it is then at
// p + CJsonLexer::kMaxNameLength.
const wchar_t* nameEnd(const wchar_t* p) {
  for (std::size_t length = 0;;) {
    if (length == CJsonLexer::kMaxNameLength) return nullptr;
    ++length;
    const wchar_t c = *++p;
    const C k = jsonCharClass(c);
    if (k != C::NameChar && k != C::Digit && k != C::Blank &&
        !(c == L':' && colonContinuesName(p[1])))
      return p;
  }
}

// The standard text of a number token: an integral value of magnitude
// below 2147483647 as an integer, anything else as "%g" writes it (the
// number texts of the runtime, written here without a formatted print,
// since every number of a model passes through).
void writeStandardText(double x, std::wstring& out) {
  char buffer[40];
  std::to_chars_result r;
  if (x == std::trunc(x) && std::fabs(x) < 2147483647.0)
    r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(x));
  else
    r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 6);
  out.assign(buffer, r.ptr);
}

}  // namespace

CJsonLexer::CJsonLexer(Context* context) : context_(context) {
  token_.value.setContext(context);
  token_.raw.reserve(kMaxNameLength + 1);
  token_.text.reserve(kMaxNameLength + 1);
}

bool CJsonLexer::setText(const wchar_t* text) {
  source_.reset(text);
  return true;
}

void CJsonLexer::recordError(std::int32_t code, const wchar_t* text) {
  if (context_) context_->setErrorText(code, text, lineNumber, nullptr);
}

void CJsonLexer::skipBlanks() {
  for (;;) {
    const C k = jsonCharClass(source_.current());
    if (k != C::Blank && k != C::LineFeed && k != C::Return) return;
    if (k == C::LineFeed) ++lineNumber;
    source_.advance();
  }
}

void CJsonLexer::reject(std::int32_t code) {
  token_.raw.assign(1, source_.current());
  token_.text.clear();
  token_.kind = JsonTokenKind::Invalid;
  source_.advance();
  recordError(code, token_.raw.c_str());
}

JsonTokenKind CJsonLexer::advance(bool unquote) {
  rawPending_ = false;
  token_.text.clear();
  skipBlanks();
  if (source_.current() == L'#' && source_.peek() == L' ') {
    while (source_.current() != L'\n' && source_.current() != 0) source_.advance();
    if (source_.current() == L'\n') {
      source_.advance();
      ++lineNumber;
    }
    skipBlanks();
  }
  tokenStart_ = source_.position();
  const wchar_t c = source_.current();
  if (c == L'.') {
    readNumber();
    return token_.kind;
  }
  switch (jsonCharClass(c)) {
    case C::NameChar:
      readName();
      break;
    case C::Digit:
    case C::Minus:
      readNumber();
      break;
    case C::DoubleQuote:
      readString(unquote);
      break;
    case C::SingleQuote:
      readSingleQuoted();
      break;
    case C::Punct:
      readPunctuation();
      break;
    case C::EndOfText:
      token_.raw.clear();
      token_.kind = JsonTokenKind::End;
      break;
    default:
      reject(kErrorInvalidToken);
      break;
  }
  return token_.kind;
}

void CJsonLexer::readPunctuation() {
  const wchar_t c = source_.current();
  switch (c) {
    case L',':
      token_.kind = JsonTokenKind::Comma;
      break;
    case L':':
      token_.kind = JsonTokenKind::Colon;
      break;
    case L'[':
      token_.kind = JsonTokenKind::BeginArray;
      break;
    case L']':
      token_.kind = JsonTokenKind::EndArray;
      break;
    case L'{':
      token_.kind = JsonTokenKind::BeginObject;
      break;
    default:
      token_.kind = JsonTokenKind::EndObject;
      break;
  }
  punctuation_ = c;
  rawPending_ = true;
  source_.advance();
}

void CJsonLexer::readName() {
  const wchar_t* start = source_.position();
  const wchar_t* end = nameEnd(start);
  if (!end) {
    source_.setPosition(start + kMaxNameLength);
    reject(kErrorInvalidToken);
    return;
  }
  source_.setPosition(end);
  token_.raw.assign(start, end);
  while (!token_.raw.empty() && jsonCharClass(token_.raw.back()) == C::Blank) token_.raw.pop_back();
  token_.text = token_.raw;
  for (wchar_t& c : token_.raw) c = platform::ole::foldAscii(c);
  if (!isJsonConstant(token_.raw)) {
    token_.kind = JsonTokenKind::Name;
    return;
  }
  token_.kind = JsonTokenKind::Constant;
  if (token_.raw == L"null")
    token_.value.release();
  else
    token_.value.setBoolean(token_.raw == L"true" ? 1 : 0);
}

bool CJsonLexer::readDigits(NumberDigits& digits, std::int32_t errorCode, std::int32_t& count) {
  if (!isDigit(source_.current())) {
    recordError(errorCode, nullptr);
    return false;
  }
  for (wchar_t c = source_.current(); isDigit(c); c = source_.advance()) {
    if (count++ == kMaxDigits) {
      recordError(kErrorTooManyDigits, nullptr);
      return false;
    }
    digits.push(static_cast<char>(c));
  }
  return true;
}

void CJsonLexer::readNumber() {
  const wchar_t* start = source_.position();
  token_.kind = JsonTokenKind::Invalid;
  // The digits as read, for a correctly rounded conversion.
  NumberDigits digits;
  bool integral = true;
  if (source_.current() == L'-') {
    digits.push('-');
    source_.advance();
    skipBlanks();
  }
  std::int32_t count = 0;
  const std::size_t integerStart = digits.size;
  readDigits(digits, kErrorInvalidNumber, count);
  if (source_.current() == L':') {
    source_.setPosition(start);
    readName();
    return;
  }
  if (digits.size == integerStart) digits.push('0');
  if (source_.current() == L'.') {
    integral = false;
    digits.push('.');
    if (isDigit(source_.advance())) readDigits(digits, kErrorInvalidFraction, count);
  }
  if (source_.current() == L'e' || source_.current() == L'E') {
    integral = false;
    const std::size_t mantissaEnd = digits.size;
    digits.push('e');
    const wchar_t sign = source_.advance();
    if (sign == L'+' || sign == L'-') {
      digits.push(static_cast<char>(sign));
      source_.advance();
    }
    std::int32_t exponentCount = 0;
    if (!readDigits(digits, kErrorInvalidExponent, exponentCount)) digits.size = mantissaEnd;
  }
  double x = 0;
  const char* first = digits.text[0] == '-' ? digits.text + 1 : digits.text;
  if (std::from_chars(first, digits.text + digits.size, x).ec != std::errc()) {
    // Out of range: strtod tells an overflow (infinite) from an underflow.
    digits.push('\0');
    x = std::strtod(first, nullptr);
  }
  if (digits.text[0] == '-') x = -x;
  if (!std::isfinite(x)) {
    recordError(kErrorRealOutOfRange, nullptr);
    x = 0;
  }
  if (integral && std::fabs(x) <= 2147483647.0) {
    token_.value.setKind(kind::integer);
    token_.value.number = x;
  } else {
    token_.value.setNumber(x);
  }
  token_.kind = JsonTokenKind::Number;
  rawPending_ = true;
}

void CJsonLexer::writePendingRaw() const {
  rawPending_ = false;
  if (token_.kind == JsonTokenKind::Number)
    writeStandardText(token_.value.number, token_.raw);
  else
    token_.raw.assign(1, punctuation_);
}

bool CJsonLexer::readQuoted(wchar_t quote, std::size_t limit) {
  token_.raw.clear();
  // The characters are appended a run at a time: a run ends before the
  // backslash of an escaped quote.
  const wchar_t* run = source_.position() + 1;
  const wchar_t* p = run;
  for (std::size_t length = 0;; ++p, ++length) {
    wchar_t c = *p;
    if (!isPlainQuotedCharacter(c)) {
      if (c == quote) break;
      if (c == 0) {
        source_.setPosition(p);
        token_.raw.clear();
        token_.kind = JsonTokenKind::Invalid;
        recordError(kErrorUnexpectedEndOfFormula, nullptr);
        return false;
      }
      if (c == L'\\' && p[1] == quote) {
        token_.raw.append(run, p);
        run = ++p;
        c = quote;
      }
    }
    if (length == limit) {
      source_.setPosition(p);
      reject(kErrorInvalidToken);
      return false;
    }
    if (c == L'\n') ++lineNumber;
  }
  token_.raw.append(run, p);
  source_.setPosition(p + 1);
  token_.kind = JsonTokenKind::String;
  return true;
}

void CJsonLexer::readString(bool unquote) {
  if (!readQuoted(L'"', kMaxStringLength)) return;
  std::wstring& s = token_.raw;
  if (unquote && s.size() >= 2 && s.front() == L'\'' && s.back() == L'\'' &&
      s.find(L'\'', 1) == s.size() - 1)
    s = s.substr(1, s.size() - 2);
  token_.text = s;
}

void CJsonLexer::readSingleQuoted() {
  if (readQuoted(L'\'', kMaxNameLength)) token_.text = token_.raw;
}

namespace {

// Where the quick scan of a value stands: the read position and the line
// feeds passed. Each step returns false where the token-by-token reading
// would record an error or the scan does not follow it.
struct QuickScan {
  const wchar_t* p;
  std::int32_t lines = 0;

  void skipBlanks() {
    for (;; ++p) {
      const C k = jsonCharClass(*p);
      if (k == C::LineFeed)
        ++lines;
      else if (k != C::Blank && k != C::Return)
        return;
    }
  }

  // As CJsonLexer::readName, which refuses a name that grows past its
  // longest length.
  bool name() {
    p = nameEnd(p);
    return p != nullptr;
  }

  // Plain decimal numbers only: digits, a fraction, no sign or exponent.
  bool number() {
    std::int32_t count = 0;
    const auto digits = [&] {
      for (; isDigit(*p); ++p)
        if (count++ == CJsonLexer::kMaxDigits) return false;
      return true;
    };
    if (!digits() || *p == L':') return false;
    if (*p == L'.' && isDigit(*++p) && !digits()) return false;
    return *p != L'e' && *p != L'E';
  }

  // As CJsonLexer::readQuoted, which refuses a text without its closing
  // quote or longer than limit (an escaped quote counting once).
  bool quoted(wchar_t quote, std::size_t limit) {
    const wchar_t* first = ++p;
    std::size_t escapes = 0;
    for (wchar_t c = *p; c != quote; c = *++p) {
      if (isPlainQuotedCharacter(c)) continue;
      if (c == 0) return false;
      if (c == L'\\' && p[1] == quote) {
        ++p;
        ++escapes;
      } else if (c == L'\n') {
        ++lines;
      }
    }
    const std::size_t length = static_cast<std::size_t>(p - first) - escapes;
    ++p;
    return length <= limit;
  }
};

}  // namespace

bool CJsonLexer::passOverValue(wchar_t open, wchar_t close) {
  QuickScan scan{source_.position()};
  if (!scan.p) return false;
  for (std::int32_t depth = 1; depth > 0;) {
    scan.skipBlanks();
    const wchar_t c = *scan.p;
    if (c == L'#' && scan.p[1] == L' ') return false;
    if (c == L'.') return false;
    bool read = false;
    switch (jsonCharClass(c)) {
      case C::NameChar:
        read = scan.name();
        break;
      case C::Digit:
        read = scan.number();
        break;
      case C::DoubleQuote:
        read = scan.quoted(L'"', kMaxStringLength);
        break;
      case C::SingleQuote:
        read = scan.quoted(L'\'', kMaxNameLength);
        break;
      case C::Punct:
        if (c == open)
          ++depth;
        else if (c == close)
          --depth;
        ++scan.p;
        read = true;
        break;
      default:
        break;
    }
    if (!read) return false;
  }
  source_.setPosition(scan.p);
  lineNumber += scan.lines;
  return true;
}

bool CJsonLexer::capture(wchar_t open, wchar_t close, const wchar_t* prefix, std::wstring& out,
                         bool move) {
  out.clear();
  const wchar_t* saved = source_.position();
  const wchar_t* first = saved ? saved - 1 : nullptr;
  if (!first || first < source_.start() || *first != open) return false;
  std::int32_t lines = 0;
  std::int32_t depth = 1;
  const wchar_t* p = saved;
  for (; depth > 0 && *p != 0 && *p != 127; ++p) {
    const wchar_t c = *p;
    if (c == L'"' || c == L'\'') {
      // A quoted string, with \" (or \') inside it, is passed over whole.
      for (++p; *p != 0 && *p != c; ++p) {
        if (*p == L'\\' && p[1] == c)
          ++p;
        else if (*p == L'\n')
          ++lines;
      }
      if (*p == 0) break;
    } else if (c == open) {
      ++depth;
    } else if (c == close) {
      --depth;
    } else if (c == L'\n') {
      ++lines;
    }
    if (depth == 0) break;
  }
  if (depth != 0) {
    if (move) {
      source_.setPosition(p);
      lineNumber += lines;
    }
    return false;
  }
  if (prefix) out = prefix;
  out.append(first, p + 1);
  if (move) {
    source_.setPosition(p + 1);
    lineNumber += lines;
  }
  return true;
}

}  // namespace kelvo
