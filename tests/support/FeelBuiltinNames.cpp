/*
 * Derives spaced lower-case names from the camel-case names of the built-in table and looks
 * functions up by them. Both lookups go through standardFeelName, so a listed name also finds its
 * code.
 */
#include "support/FeelBuiltinNames.h"

#include "kelvomod/formula/builtins/BuiltinFunctionTable.h"

#include <algorithm>

namespace kelvo::test {

std::wstring standardFeelName(std::wstring_view tableName) {
  std::wstring name;
  for (wchar_t c : tableName) {
    // Every ASCII capital starts a word, even within a run: "dateAndTime" gives "date and time",
    // "toURL" would give "to u r l".
    if (c >= L'A' && c <= L'Z') {
      if (!name.empty()) name += L' ';
      name += static_cast<wchar_t>(c - L'A' + L'a');
    } else {
      name += c;
    }
  }
  return name;
}

BuiltinCode feelFunctionByName(std::wstring_view standardName) {
  if (standardName.empty()) return 0;
  for (const BuiltinFunctionRow& row : BuiltinFunctionTable::feelRows())
    if (row.names[0] && standardFeelName(row.names[0]) == standardName) return row.code;
  return 0;
}

const std::vector<std::wstring>& multiwordFeelFunctionNames() {
  static const std::vector<std::wstring> names = [] {
    std::vector<std::wstring> found;
    for (const BuiltinFunctionRow& row : BuiltinFunctionTable::feelRows()) {
      if (!row.names[0]) continue;
      std::wstring name = standardFeelName(row.names[0]);
      if (name.find(L' ') != std::wstring::npos) found.push_back(std::move(name));
    }
    // The stable sort leaves names of equal length in table order.
    std::stable_sort(found.begin(), found.end(), [](const std::wstring& a, const std::wstring& b) {
      return a.size() > b.size();
    });
    return found;
  }();
  return names;
}

}  // namespace kelvo::test
