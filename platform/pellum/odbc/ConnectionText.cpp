#include "platform/pellum/odbc/ConnectionText.h"

namespace Vexaro::Odbc {
namespace {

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

std::wstring trimmed(const std::wstring& text) {
  const std::size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}  // namespace

std::vector<std::wstring> attributeValues(const std::wstring& connection, const std::wstring& key) {
  std::vector<std::wstring> values;
  std::size_t at = 0;
  while (at < connection.size()) {
    const std::size_t equals = connection.find(L'=', at);
    const std::size_t semicolon = connection.find(L';', at);
    if (equals == std::wstring::npos || (semicolon != std::wstring::npos && semicolon < equals)) {
      if (semicolon == std::wstring::npos) break;
      at = semicolon + 1;
      continue;
    }
    const std::wstring name = trimmed(connection.substr(at, equals - at));
    std::size_t valueStart = connection.find_first_not_of(L" \t", equals + 1);
    std::wstring value;
    if (valueStart != std::wstring::npos && connection[valueStart] == L'{') {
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
      at = connection.find(L';', i);
    } else {
      const std::size_t end = connection.find(L';', equals + 1);
      value = trimmed(connection.substr(
          equals + 1, end == std::wstring::npos ? std::wstring::npos : end - equals - 1));
      at = end;
    }
    if (sameKey(name, key)) values.push_back(value);
    if (at == std::wstring::npos) break;
    ++at;
  }
  return values;
}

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
  std::wstring text = key + L"={";
  for (wchar_t c : value) {
    text += c;
    if (c == L'}') text += L'}';
  }
  return text + L"};";
}

}  // namespace Vexaro::Odbc
