/*
 * Reads model text token by token and writes each token back in its JSON form, so layout
 * disappears because only tokens reach the output. A stack of the open brackets tells objects from
 * arrays, which decides whether a string is a key or a value that may be substituted. The wide
 * overload converts to UTF-8 and uses the same loop.
 */
#include "kelvomod/model/StrictJsonText.h"

#include "kelvomod/formula/CJsonLexer.h"
#include "kelvomod/runtime/ModelTextUtf8.h"

#include <charconv>
#include <cwchar>
#include <vector>

namespace kelvo {
namespace {

using K = JsonTokenKind;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text is a number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view t) {
  std::size_t i = 0;
  // Reads a run of digits and tells whether there was at least one, which each part of a number
  // needs.
  const auto digits = [&] {
    const std::size_t first = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    return i > first;
  };
  if (i < t.size() && t[i] == '-') ++i;
  // A leading 0 stands alone: for "012" i stops at 1, and the comparison with the length at the
  // end refuses the text.
  if (i < t.size() && t[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == t.size();
}

// Without a format, to_chars writes the shortest text that reads back as the same double, whatever
// the locale; the buffer is ample for that.
void appendNumber(std::wstring& out, double x) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
  if (error != std::errc()) return;
  out.append(buffer, end);
}

// The first pair wins when a name occurs twice. The result points into substitutions and is null
// when no name matches.
const std::wstring* substitutionFor(const JsonSubstitutions& substitutions,
                                    const std::wstring& text) {
  for (const auto& [name, json] : substitutions)
    if (name == text) return &json;
  return nullptr;
}

}  // namespace

void appendJsonString(std::wstring& out, std::wstring_view text) {
  out += L'"';
  for (wchar_t c : text) {
    switch (c) {
      case L'"':
        out += L"\\\"";
        break;
      case L'\\':
        out += L"\\\\";
        break;
      case L'\n':
        out += L"\\n";
        break;
      case L'\r':
        out += L"\\r";
        break;
      case L'\t':
        out += L"\\t";
        break;
      default:
        if (c >= 0 && c < 0x20) {
          constexpr const wchar_t* kHexDigits = L"0123456789abcdef";
          out += L"\\u00";
          out += kHexDigits[c >> 4];
          out += kHexDigits[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += L'"';
}

std::wstring strictJsonText(const std::wstring& text, const JsonSubstitutions& substitutions) {
  return strictJsonText(encodeModelText(text), substitutions);
}

std::wstring strictJsonText(const std::string& text, const JsonSubstitutions& substitutions) {
  CJsonLexer lexer(nullptr);
  lexer.setText(text.c_str());
  std::wstring out;
  out.reserve(text.size() + text.size() / 8);
  // Whether each open bracket is an object; a string directly after "{" or
  // "," of an object is a key, which is never replaced.
  std::vector<bool> objects;
  bool keyPosition = false;
  for (;;) {
    const JsonTokenKind kind = lexer.advance(true);
    // The mark holds for one token only: it is cleared here and set again just by "{" and by a
    // comma inside an object.
    const bool atKey = keyPosition;
    keyPosition = false;
    switch (kind) {
      case K::End:
        return out;
      case K::Name:
        appendJsonString(out, lexer.token().text);
        break;
      case K::String: {
        // With the pair (n, 5), {"n": "n"} becomes {"n": 5}: the first string is at a key position
        // and stays, the second is replaced by the JSON text without quotes.
        const std::wstring& raw = lexer.token().raw;
        if (const std::wstring* json = atKey ? nullptr : substitutionFor(substitutions, raw))
          out += *json;
        else
          appendJsonString(out, raw);
        break;
      }
      case K::Number: {
        // A number written as JSON writes it is kept as written (in ASCII).
        const std::string_view written(
            lexer.tokenStart(), static_cast<std::size_t>(lexer.position() - lexer.tokenStart()));
        // 1.50 keeps its last zero this way, while a token such as .5 fails the test and is
        // written from its value as 0.5.
        if (isJsonNumber(written))
          appendWidenedModelText(out, written.data(), written.data() + written.size());
        else
          appendNumber(out, lexer.token().value.number);
        break;
      }
      case K::Constant:
        out += lexer.token().raw;
        break;
      case K::Colon:
        out += L": ";
        break;
      case K::Comma:
        out += L", ";
        // A comma in an array leaves the mark off, so the strings of an array can all be replaced.
        keyPosition = !objects.empty() && objects.back();
        break;
      case K::BeginObject:
      case K::BeginArray:
        out += kind == K::BeginObject ? L'{' : L'[';
        objects.push_back(kind == K::BeginObject);
        keyPosition = kind == K::BeginObject;
        break;
      case K::EndObject:
      case K::EndArray:
        out += kind == K::EndObject ? L'}' : L']';
        // A closing bracket without an open one must not pop, as pop_back on an empty vector is
        // undefined.
        if (!objects.empty()) objects.pop_back();
        break;
      case K::Invalid:
        break;
    }
  }
}

}  // namespace kelvo
