/*
 * Reads a connection text into settings in two steps: parseConnectionString first gathers the
 * pieces of the form key=value in a map, then takeConnectionValue picks the known keys from it.
 * Other keys are accepted without complaint and dropped with the map.
 */
#include "platform/pellum/ConnectionString.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vexaro::Kelvo {
namespace {

const std::wstring kServerKey = L"Server";
const std::wstring kDatabaseKey = L"Database";
const std::wstring kTrustedConnectionKey = L"trusted_connection";
const std::wstring kUserIdKey = L"Uid";
const std::wstring kPasswordKey = L"Pwd";

std::vector<std::wstring> splitConnectionText(const std::wstring& text, const wchar_t* separator) {
  std::vector<std::wstring> parts;
  // With compression off, neighbouring separators give an empty part: "a==b" splits into three
  // parts and fails the caller's two-part test, while "Uid=" gives two and sets an empty value.
  boost::algorithm::split(parts, text, boost::is_any_of(separator), boost::token_compress_off);
  return parts;
}

void takeConnectionValue(const std::unordered_map<std::wstring, std::wstring>& pairs,
                         const std::wstring& key, std::wstring& field) {
  const auto found = pairs.find(key);
  // A missing key leaves field untouched, which is how the defaults in ConnectionSettings survive.
  if (found != pairs.end()) field = found->second;
}

}  // namespace

ConnectionSettings parseConnectionString(const std::wstring& text) {
  std::unordered_set<std::wstring> seen;
  std::unordered_map<std::wstring, std::wstring> pairs;
  for (const std::wstring& piece : splitConnectionText(text, L";")) {
    if (!seen.insert(piece).second) continue;
    std::vector<std::wstring> parts = splitConnectionText(piece, L"=");
    if (parts.size() == 2) pairs[parts[0]] = std::move(parts[1]);
  }
  ConnectionSettings settings;
  takeConnectionValue(pairs, kServerKey, settings.server);
  takeConnectionValue(pairs, kDatabaseKey, settings.database);
  std::wstring trusted;
  takeConnectionValue(pairs, kTrustedConnectionKey, trusted);
  // Without the key, trusted is still empty here and the setting becomes false.
  settings.trustedConnection = trusted == L"Yes";
  takeConnectionValue(pairs, kUserIdKey, settings.userId);
  takeConnectionValue(pairs, kPasswordKey, settings.password);
  return settings;
}

}  // namespace Vexaro::Kelvo
