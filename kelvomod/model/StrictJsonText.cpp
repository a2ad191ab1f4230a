#include "kelvomod/model/StrictJsonText.h"

#include "kelvomod/formula/CJsonLexer.h"

#include <charconv>
#include <cwchar>
#include <vector>

namespace kelvo {
namespace {

using K = JsonTokenKind;

void appendNumber(std::wstring& out, double x) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
  if (error != std::errc()) return;
  out.append(buffer, end);
}

const std::wstring* substitutionFor(const JsonSubstitutions& substitutions, const std::wstring& text) {
  for (const auto& [name, json] : substitutions)
    if (name == text) return &json;
  return nullptr;
}

}  // namespace

void appendJsonString(std::wstring& out, std::wstring_view text) {
  out += L'"';
  for (wchar_t c : text) {
    switch (c) {
      case L'"': out += L"\\\""; break;
      case L'\\': out += L"\\\\"; break;
      case L'\n': out += L"\\n"; break;
      case L'\r': out += L"\\r"; break;
      case L'\t': out += L"\\t"; break;
      default:
        if (c >= 0 && c < 0x20) {
          wchar_t escaped[8];
          std::swprintf(escaped, 8, L"\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += L'"';
}

std::wstring strictJsonText(std::wstring_view captured, const JsonSubstitutions& substitutions) {
  const std::wstring text(captured);
  CJsonLexer lexer(nullptr);
  lexer.setText(text.c_str());
  std::wstring out;
  out.reserve(text.size() + text.size() / 8);
  // Whether each open bracket is an object; a string directly after "{" or
  // "," of an object is a key, which is never replaced.
  std::vector<bool> objects;
  bool keyPosition = false;
  for (;;) {
    const JsonToken& t = lexer.nextToken(true);
    const bool atKey = keyPosition;
    keyPosition = false;
    switch (t.kind) {
      case K::End:
        return out;
      case K::Name:
        appendJsonString(out, t.text);
        break;
      case K::String:
        if (const std::wstring* json = atKey ? nullptr : substitutionFor(substitutions, t.raw))
          out += *json;
        else
          appendJsonString(out, t.raw);
        break;
      case K::Number:
        appendNumber(out, t.value.number);
        break;
      case K::Constant:
        out += t.raw;
        break;
      case K::Colon:
        out += L": ";
        break;
      case K::Comma:
        out += L", ";
        keyPosition = !objects.empty() && objects.back();
        break;
      case K::BeginObject:
      case K::BeginArray:
        out += t.raw;
        objects.push_back(t.kind == K::BeginObject);
        keyPosition = t.kind == K::BeginObject;
        break;
      case K::EndObject:
      case K::EndArray:
        out += t.raw;
        if (!objects.empty()) objects.pop_back();
        break;
      case K::Invalid:
        break;
    }
  }
}

}  // namespace kelvo
