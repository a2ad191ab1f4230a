/*
 * Splits ODBC connection texts into key and value pairs and writes single pairs back. One reader
 * serves both ways of reading: odbcAttributes throws on a text with a doubtful reading, while
 * attributeValues, and secretsOf through it, takes what it can from the same text. In the other
 * direction, attribute doubles each "}" of a braced value, which the reader undoes.
 */
#include "platform/pellum/odbc/ConnectionText.h"

#include "platform/pellum/Exception.h"

#include <algorithm>

namespace Vexaro::Odbc {
namespace {

std::wstring trimmed(const std::wstring& text) {
  const std::size_t first = text.find_first_not_of(L" \t");
  // Without this return, substr would throw for a text that is empty or all blanks.
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// The attributes in order. Strictly read, a text that ODBC's rules do not
// read one way is refused; else a brace that is not closed runs to the end,
// what follows a closing brace up to the ";" is passed over and a brace
// after blanks opens a braced value.
std::vector<Attribute> readAttributes(const std::wstring& connection, bool strictly) {
  // Returns when reading leniently, so the code after each call must cope with the fault.
  const auto refuse = [strictly](const char* fault) {
    if (strictly) throw Exception(std::string("The connection text ") + fault + ".", InvalidData);
  };
  std::vector<Attribute> attributes;
  std::size_t at = 0;
  while (at < connection.size()) {
    const std::size_t equals = connection.find(L'=', at);
    const std::size_t semicolon = connection.find(L';', at);
    // A stretch without "=" before its ";" is skipped, even strictly: "A=1;;B=2" gives two
    // attributes.
    if (equals == std::wstring::npos || (semicolon != std::wstring::npos && semicolon < equals)) {
      if (semicolon == std::wstring::npos) break;
      at = semicolon + 1;
      continue;
    }
    const std::wstring name = trimmed(connection.substr(at, equals - at));
    const std::size_t valueStart = connection.find_first_not_of(L" \t", equals + 1);
    std::wstring value;
    if (valueStart != std::wstring::npos && connection[valueStart] == L'{') {
      // The driver manager reads a brace after blanks as part of a plain value.
      if (valueStart != equals + 1) refuse("has blanks before a braced value");
      // Inside braces ";" and "=" are plain characters, and "{a}}b;c}" gives "a}b;c".
      std::size_t i = valueStart + 1;
      for (; i < connection.size(); ++i) {
        if (connection[i] != L'}') {
          value += connection[i];
        } else if (i + 1 < connection.size() && connection[i + 1] == L'}') {
          value += L'}';
          ++i;
        } else {
          break;
        }
      }
      if (i == connection.size()) refuse("has a brace that is not closed");
      at = connection.find(L';', i);
      // With an unclosed brace i is already the size, and substr would throw for a start beyond
      // it.
      const std::size_t after = std::min(i + 1, connection.size());
      if (trimmed(connection.substr(
              after, at == std::wstring::npos ? std::wstring::npos : at - after)) != L"")
        refuse("has more than a braced value between \"=\" and \";\"");
    } else {
      // Only ";" ends a plain value, so "A=b=c" gives "b=c".
      const std::size_t end = connection.find(L';', equals + 1);
      value = trimmed(connection.substr(
          equals + 1, end == std::wstring::npos ? std::wstring::npos : end - equals - 1));
      at = end;
    }
    attributes.push_back({name, value});
    // Adding one to npos would wrap to 0 and read the text again without end.
    if (at == std::wstring::npos) break;
    ++at;
  }
  return attributes;
}

}  // namespace

bool sameKey(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](wchar_t c) {
      return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::vector<Attribute> odbcAttributes(const std::wstring& connection) {
  return readAttributes(connection, true);
}

std::vector<std::wstring> attributeValues(const std::wstring& connection, const std::wstring& key) {
  std::vector<std::wstring> values;
  for (Attribute& attribute : readAttributes(connection, false))
    if (sameKey(attribute.key, key)) values.push_back(std::move(attribute.value));
  return values;
}

// The lenient reading finds secrets even in a text that odbcAttributes refuses. PWD values come
// before PASSWORD values, whatever their order in the text.
std::vector<std::wstring> secretsOf(const std::wstring& connection) {
  std::vector<std::wstring> secrets = attributeValues(connection, L"PWD");
  for (std::wstring& value : attributeValues(connection, L"PASSWORD"))
    secrets.push_back(std::move(value));
  return secrets;
}

std::wstring attribute(const std::wstring& key, const std::wstring& value) {
  const bool plain = value.find_first_of(L";{}") == std::wstring::npos &&
                     (value.empty() || (value.front() != L' ' && value.back() != L' '));
  if (plain) return key + L"=" + value + L";";
  // The value "a}b" under key K becomes "K={a}}b};".
  std::wstring text = key + L"={";
  for (wchar_t c : value) {
    text += c;
    if (c == L'}') text += L'}';
  }
  return text + L"};";
}

}  // namespace Vexaro::Odbc
