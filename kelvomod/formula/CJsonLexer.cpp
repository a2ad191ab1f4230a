#include "kelvomod/formula/CJsonLexer.h"

#include "kelvomod/formula/JsonCharClass.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/NumberText.h"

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

const JsonToken& CJsonLexer::nextToken(bool unquote) {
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
  const wchar_t c = source_.current();
  if (c == L'.') {
    readNumber();
    return token_;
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
  return token_;
}

void CJsonLexer::readPunctuation() {
  const wchar_t c = source_.current();
  switch (c) {
    case L',': token_.kind = JsonTokenKind::Comma; break;
    case L':': token_.kind = JsonTokenKind::Colon; break;
    case L'[': token_.kind = JsonTokenKind::BeginArray; break;
    case L']': token_.kind = JsonTokenKind::EndArray; break;
    case L'{': token_.kind = JsonTokenKind::BeginObject; break;
    default: token_.kind = JsonTokenKind::EndObject; break;
  }
  token_.raw.assign(1, c);
  source_.advance();
}

void CJsonLexer::readName() {
  token_.raw.clear();
  for (;;) {
    if (token_.raw.size() == kMaxNameLength) {
      reject(kErrorInvalidToken);
      return;
    }
    token_.raw.push_back(source_.current());
    const wchar_t c = source_.advance();
    const C k = jsonCharClass(c);
    const bool continues = k == C::NameChar || k == C::Digit || k == C::Blank ||
                           (c == L':' && colonContinuesName(source_.peek()));
    if (!continues) break;
  }
  while (!token_.raw.empty() && jsonCharClass(token_.raw.back()) == C::Blank) token_.raw.pop_back();
  token_.text = token_.raw;
  token_.raw = lowerAscii(token_.raw);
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

bool CJsonLexer::readDigits(std::string& digits, std::int32_t errorCode, std::int32_t& count) {
  if (!isDigit(source_.current())) {
    recordError(errorCode, nullptr);
    return false;
  }
  for (wchar_t c = source_.current(); isDigit(c); c = source_.advance()) {
    token_.raw.push_back(c);
    if (count++ == kMaxDigits) {
      recordError(kErrorTooManyDigits, nullptr);
      return false;
    }
    digits.push_back(static_cast<char>(c));
  }
  return true;
}

void CJsonLexer::readNumber() {
  const wchar_t* start = source_.position();
  token_.kind = JsonTokenKind::Invalid;
  token_.raw.clear();
  // The digits as read, for a correctly rounded conversion.
  std::string digits;
  bool integral = true;
  if (source_.current() == L'-') {
    digits.push_back('-');
    source_.advance();
    skipBlanks();
  }
  std::int32_t count = 0;
  readDigits(digits, kErrorInvalidNumber, count);
  if (source_.current() == L':') {
    source_.setPosition(start);
    readName();
    return;
  }
  if (source_.current() == L'.') {
    integral = false;
    token_.raw.push_back(L'.');
    digits.push_back('.');
    if (isDigit(source_.advance())) readDigits(digits, kErrorInvalidFraction, count);
  }
  if (source_.current() == L'e' || source_.current() == L'E') {
    integral = false;
    token_.raw.push_back(source_.current());
    digits.push_back('e');
    const wchar_t sign = source_.advance();
    if (sign == L'+' || sign == L'-') {
      token_.raw.push_back(sign);
      digits.push_back(static_cast<char>(sign));
      source_.advance();
    }
    std::int32_t exponentCount = 0;
    std::string exponent;
    if (readDigits(exponent, kErrorInvalidExponent, exponentCount)) digits += exponent;
    else digits.push_back('0');
  }
  double x = std::strtod(digits.c_str(), nullptr);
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
  numberToText(x, token_.raw, false, -1);
  token_.raw = lowerAscii(token_.raw);
}

bool CJsonLexer::readQuoted(wchar_t quote, std::size_t limit) {
  token_.raw.clear();
  wchar_t c = source_.advance();
  while (c != quote) {
    if (c == 0) {
      token_.raw.clear();
      token_.kind = JsonTokenKind::Invalid;
      recordError(kErrorUnexpectedEndOfFormula, nullptr);
      return false;
    }
    if (c == L'\\' && source_.peek() == quote) c = source_.advance();
    if (token_.raw.size() == limit) {
      reject(kErrorInvalidToken);
      return false;
    }
    if (c == L'\n') ++lineNumber;
    token_.raw.push_back(c);
    c = source_.advance();
  }
  source_.advance();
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
        if (*p == L'\\' && p[1] == c) ++p;
        else if (*p == L'\n') ++lines;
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
