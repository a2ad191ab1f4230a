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

// The class of the character whose first byte is b: every byte of a
// character above 127 is above 127 too, and every ASCII byte is a character
// of its own, so scanning for ASCII characters can go byte by byte.
C byteClass(char b) { return jsonCharClass(static_cast<unsigned char>(b)); }

// A colon inside a name (a:b, 12:30) is one that no blank or line end follows.
bool colonContinuesName(char next) {
  const C k = byteClass(next);
  return k != C::Blank && k != C::LineFeed && k != C::Return;
}

// Inside a quoted text, the bytes that need a look: both quotes, the end of
// the text and the line feed all come before "(", the backslash after it.
bool isPlainQuotedByte(char b) {
  const auto c = static_cast<unsigned char>(b);
  return c >= '(' && c != '\\';
}

// A name that begins at some position: where it ends, past its last
// character that a name continues with (blanks included), or, when it would
// grow past its longest length, its first character over it.
struct NameScan {
  const char* end;
  bool tooLong;
};

NameScan scanName(const char* p) {
  for (std::size_t length = 0;;) {
    if (length == CJsonLexer::kMaxNameLength) return {p, true};
    ++length;
    p = nextModelCharacter(p);
    const C k = byteClass(*p);
    if (k != C::NameChar && k != C::Digit && k != C::Blank &&
        !(*p == ':' && colonContinuesName(p[1])))
      return {p, false};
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

bool CJsonLexer::setText(const char* text) {
  source_.reset(text);
  return true;
}

void CJsonLexer::recordError(std::int32_t code, const wchar_t* text) {
  if (context_) context_->setErrorText(code, text, lineNumber, nullptr);
}

void CJsonLexer::skipBlanks() {
  const char* p = source_.position();
  for (;; ++p) {
    const C k = byteClass(*p);
    if (k == C::LineFeed)
      ++lineNumber;
    else if (k != C::Blank && k != C::Return)
      break;
  }
  source_.setPosition(p);
}

void CJsonLexer::reject(std::int32_t code, EscapedCharacter escaped) {
  token_.raw.assign(1, escaped.size > 0 ? escaped.value : source_.current());
  token_.text.clear();
  token_.kind = JsonTokenKind::Invalid;
  if (escaped.size > 0)
    source_.setPosition(source_.position() + escaped.size);
  else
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
  const char* start = source_.position();
  const NameScan name = scanName(start);
  source_.setPosition(name.end);
  if (name.tooLong) {
    reject(kErrorInvalidToken);
    return;
  }
  token_.raw.clear();
  appendWidenedModelText(token_.raw, start, name.end);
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
  const char* p = source_.position();
  if (!isDigit(*p)) {
    recordError(errorCode, nullptr);
    return false;
  }
  for (; isDigit(*p); ++p) {
    if (count++ == kMaxDigits) {
      source_.setPosition(p);
      recordError(kErrorTooManyDigits, nullptr);
      return false;
    }
    digits.push(*p);
  }
  source_.setPosition(p);
  return true;
}

void CJsonLexer::readNumber() {
  const char* start = source_.position();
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

bool CJsonLexer::readQuoted(char quote, std::size_t limit) {
  token_.raw.clear();
  token_.decodedBreaks.clear();
  // The characters are appended a run at a time: a run ends before the
  // backslash of an escaped quote or character. A backslash that follows
  // an unescaped backslash escapes no character.
  const char* run = source_.position() + 1;
  const char* p = run;
  bool afterBackslash = false;
  for (std::size_t length = 0;; p = nextModelCharacter(p), ++length) {
    char c = *p;
    EscapedCharacter escaped{0, 0};
    if (!isPlainQuotedByte(c)) {
      if (c == quote) break;
      if (c == 0) {
        source_.setPosition(p);
        token_.raw.clear();
        token_.kind = JsonTokenKind::Invalid;
        recordError(kErrorUnexpectedEndOfFormula, nullptr);
        return false;
      }
      if (c == '\\' && p[1] == quote) {
        appendWidenedModelText(token_.raw, run, p);
        run = ++p;
        c = quote;
      } else if (c == '\\' && !afterBackslash) {
        escaped = decodeUnicodeEscape(p);
      }
    }
    if (length == limit) {
      source_.setPosition(p);
      reject(kErrorInvalidToken, escaped);
      return false;
    }
    if (escaped.size > 0) {
      appendWidenedModelText(token_.raw, run, p);
      if (escaped.value == L'\n' || escaped.value == L'\r')
        token_.decodedBreaks.push_back(token_.raw.size());
      token_.raw.push_back(escaped.value);
      // The loop steps past the escape's last digit.
      p += escaped.size - 1;
      run = p + 1;
      c = *p;
    }
    afterBackslash = c == '\\' && !afterBackslash;
    if (c == '\n') ++lineNumber;
  }
  appendWidenedModelText(token_.raw, run, p);
  source_.setPosition(p + 1);
  token_.kind = JsonTokenKind::String;
  return true;
}

void CJsonLexer::readString(bool unquote) {
  if (!readQuoted('"', kMaxStringLength)) return;
  std::wstring& s = token_.raw;
  if (unquote && s.size() >= 2 && s.front() == L'\'' && s.back() == L'\'' &&
      s.find(L'\'', 1) == s.size() - 1) {
    s = s.substr(1, s.size() - 2);
    for (std::size_t& at : token_.decodedBreaks) --at;
  }
  token_.text = s;
}

void CJsonLexer::readSingleQuoted() {
  if (readQuoted('\'', kMaxNameLength)) token_.text = token_.raw;
}

namespace {

// Where the quick scan of a value stands: the read position and the line
// feeds passed. Each step returns false where the token-by-token reading
// would record an error or the scan does not follow it.
struct QuickScan {
  const char* p;
  std::int32_t lines = 0;

  void skipBlanks() {
    for (;; ++p) {
      const C k = byteClass(*p);
      if (k == C::LineFeed)
        ++lines;
      else if (k != C::Blank && k != C::Return)
        return;
    }
  }

  // As CJsonLexer::readName, which refuses a name that grows past its
  // longest length.
  bool name() {
    const NameScan scanned = scanName(p);
    p = scanned.end;
    return !scanned.tooLong;
  }

  // Plain decimal numbers only: digits, a fraction, no sign or exponent.
  bool number() {
    std::int32_t count = 0;
    const auto digits = [&] {
      for (; isDigit(*p); ++p)
        if (count++ == CJsonLexer::kMaxDigits) return false;
      return true;
    };
    if (!digits() || *p == ':') return false;
    if (*p == '.' && isDigit(*++p) && !digits()) return false;
    return *p != 'e' && *p != 'E';
  }

  // As CJsonLexer::readQuoted, which refuses a text without its closing
  // quote or longer than limit characters (an escaped quote counting once;
  // an escaped character counts as written here, so that the scan gives up
  // on some texts that the reading takes).
  bool quoted(char quote, std::size_t limit) {
    std::size_t length = 0;
    for (++p; *p != quote; p = nextModelCharacter(p), ++length) {
      const char c = *p;
      if (isPlainQuotedByte(c)) continue;
      if (c == 0) return false;
      if (c == '\\' && p[1] == quote)
        ++p;
      else if (c == '\n')
        ++lines;
    }
    ++p;
    return length <= limit;
  }
};

}  // namespace

bool CJsonLexer::passOverValue(char open, char close) {
  QuickScan scan{source_.position()};
  for (std::int32_t depth = 1; depth > 0;) {
    scan.skipBlanks();
    const char c = *scan.p;
    if (c == '#' && scan.p[1] == ' ') return false;
    if (c == '.') return false;
    bool read = false;
    switch (byteClass(c)) {
      case C::NameChar:
        read = scan.name();
        break;
      case C::Digit:
        read = scan.number();
        break;
      case C::DoubleQuote:
        read = scan.quoted('"', kMaxStringLength);
        break;
      case C::SingleQuote:
        read = scan.quoted('\'', kMaxNameLength);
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

bool CJsonLexer::capture(char open, char close, const char* prefix, std::string& out, bool move) {
  out.clear();
  const char* saved = source_.position();
  if (saved == source_.start() || saved[-1] != open) return false;
  const char* first = saved - 1;
  std::int32_t lines = 0;
  std::int32_t depth = 1;
  // Brackets, quotes and line feeds are ASCII: the scan goes byte by byte.
  const char* p = saved;
  for (; depth > 0 && *p != 0 && *p != 127; ++p) {
    const char c = *p;
    if (c == '"' || c == '\'') {
      // A quoted string, with \" (or \') inside it, is passed over whole.
      for (++p; *p != 0 && *p != c; ++p) {
        if (*p == '\\' && p[1] == c)
          ++p;
        else if (*p == '\n')
          ++lines;
      }
      if (*p == 0) break;
    } else if (c == open) {
      ++depth;
    } else if (c == close) {
      --depth;
    } else if (c == '\n') {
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
