/*
 * Checks one HTTP header before it is sent: checkRequestHeader returns quietly when name and value
 * pass and throws at the first character that does not. The name is checked first, and of a
 * refused value the message gives only the offending character's code.
 */
#include "platform/pellum/odata/RequestHeader.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <cstdio>
#include <string>

namespace Vexaro::OData {
namespace {

bool isTokenCharacter(wchar_t c) {
  // Only ASCII ranges are compared, so a letter such as é fails whatever the locale.
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
         std::wstring_view(L"!#$%&'*+-.^_`|~").find(c) != std::wstring_view::npos;
}

// Carriage return and line feed count, as they would end the header's line.
bool isControlCharacter(wchar_t c) { return (c < 0x20 && c != L'\t') || c == 0x7F; }

// A character as U+XXXX.
std::string codePoint(wchar_t c) {
  // Holds "U+" and up to eight hex digits: a line feed gives U+000A.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
  return text;
}

// The name between quotes, its control characters as \xNN.
std::string shownName(std::wstring_view name) {
  std::string shown = "'";
  for (const wchar_t c : name) {
    // Unlike in isControlCharacter, a tab is escaped too, as \x09.
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
      shown += escaped;
    } else {
      appendUtf8(shown, std::wstring_view(&c, 1));
    }
  }
  return shown + "'";
}

}  // namespace

void checkRequestHeader(std::wstring_view name, std::wstring_view value) {
  for (const wchar_t c : name)
    if (!isTokenCharacter(c)) {
      throw Exception("The header name " + shownName(name) +
                          " is not an HTTP token: it may hold letters, digits and "
                          "!#$%&'*+-.^_`|~ only, not " +
                          codePoint(c) + ".",
                      InvalidData);
    }
  // An empty name passes the loop above and needs its own check; an empty value is accepted.
  if (name.empty())
    throw Exception("A header name is empty: it must be an HTTP token.", InvalidData);
  for (const wchar_t c : value)
    if (isControlCharacter(c))
      throw Exception("The value of header " + shownName(name) + " holds a control character (" +
                          codePoint(c) + "): only a tab may stand in a header's value.",
                      InvalidData);
}

}  // namespace Vexaro::OData
