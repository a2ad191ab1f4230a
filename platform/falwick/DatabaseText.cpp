/*
 * Turns the text a caller gives for a database into the path of a regular file directly under the
 * data root, or into nothing. The name is first taken out of the text, then checked as a bare file
 * name, and only then joined to the root and looked up on disk. A failure at any of these stages
 * gives nothing rather than an exception.
 */
#include "platform/falwick/DatabaseText.h"

#include "platform/pellum/Utf8.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cwctype>
#include <string_view>

namespace Falwick {
namespace {

std::wstring_view trimmedKeyText(std::wstring_view text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring_view::npos) return {};
  const auto last = text.find_last_not_of(L" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool keyIs(std::wstring_view key, std::wstring_view wanted) {
  key = trimmedKeyText(key);
  if (key.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (std::towlower(key[i]) != std::towlower(wanted[i])) return false;
  return true;
}

// Calls visit(key, value) for every "key=value" pair of the text.
template <typename Visit>
void forEachPair(std::wstring_view text, Visit visit) {
  std::size_t start = 0;
  // For "a=1;b=2" the pieces end at 3 and 7, and start = 8 ends the loop. An empty last piece is
  // still visited, but has no "=" and is skipped.
  while (start <= text.size()) {
    std::size_t end = text.find(L';', start);
    if (end == std::wstring_view::npos) end = text.size();
    const std::wstring_view pair = text.substr(start, end - start);
    // Split at the first "=", so a value may hold further ones.
    const auto equals = pair.find(L'=');
    if (equals != std::wstring_view::npos)
      visit(pair.substr(0, equals), pair.substr(equals + 1));
    start = end + 1;
  }
}

std::wstring dataSourceName(const std::wstring& text) {
  if (text.find(L'=') == std::wstring::npos) return std::wstring(trimmedKeyText(text));
  std::wstring name;
  forEachPair(text, [&](std::wstring_view key, std::wstring_view value) {
    // When the key occurs twice the last one wins; when it is absent the name stays empty, which
    // isConfinedName refuses.
    if (keyIs(key, L"Data Source")) name = trimmedKeyText(value);
  });
  return name;
}

bool isConfinedName(const std::wstring& name) {
  // A null character would cut the path short at c_str(), so that another file than the checked
  // name would be looked up.
  return !name.empty() && name.front() != L'.' && name.find(L'/') == std::wstring::npos &&
         name.find(L"..") == std::wstring::npos && name.find(L'\0') == std::wstring::npos;
}

}  // namespace

std::optional<std::string> databaseFile(const std::wstring& text) {
  const char* root = std::getenv("FALWICK_DATA_ROOT");
  if (!root || !*root) return std::nullopt;
  const std::wstring name = dataSourceName(text);
  if (!isConfinedName(name)) return std::nullopt;
  std::string path = std::string(root) + "/" + Vexaro::toUtf8(name);
  struct stat status;
  // lstat does not follow a symbolic link, so a link counts as no database, just like a directory.
  if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return path;
}

}  // namespace Falwick
