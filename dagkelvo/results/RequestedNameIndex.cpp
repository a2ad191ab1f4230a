/*
 * Finds requested entries by hash instead of scanning the list for each name. The constructor
 * files every entry under four forms as pairs of hash and entry number and sorts them once; a
 * lookup takes the pairs with its hash from candidates and then compares the real text, since
 * different texts can share a hash. Pairs with equal hashes are ordered by entry number, so the
 * first confirmed one is the earliest in the list. The index keeps only a pointer to the list,
 * which must outlive it and stay unchanged.
 */
#include "dagkelvo/results/RequestedNameIndex.h"

#include "dagkelvo/results/LocaleCase.h"

#include <algorithm>
#include <functional>

namespace DAG::Kelvo {

namespace {

std::wstring_view textBefore(std::wstring_view text, wchar_t separator) {
  // Without the separator, find gives npos and substr returns the whole text.
  return text.substr(0, text.find(separator));
}

// The form of a cell address that is compared: without "$", and after the
// first "!" when there is one. Only a text with a "$" is copied, into room.
std::wstring_view plainAddress(std::wstring_view text, std::wstring& room) {
  // "Sheet1!$B$2" first loses "Sheet1!" and then each "$", which leaves "B2". The result may be a
  // view into room, so room must stay untouched while the view is in use.
  const std::size_t bang = text.find(L'!');
  if (bang != std::wstring_view::npos) text.remove_prefix(bang + 1);
  if (text.find(L'$') == std::wstring_view::npos) return text;
  room.clear();
  for (const wchar_t c : text)
    if (c != L'$') room.push_back(c);
  return room;
}

std::uint32_t exactHash(std::wstring_view text) {
  return static_cast<std::uint32_t>(std::hash<std::wstring_view>()(text));
}

// The place of the entry's only "." outside parentheses, npos for an entry
// that does not cut at every such "." into exactly two pieces. The numbers
// of a statistic call ("x.percentile(0.9)") do not cut it.
std::size_t onlyDot(std::wstring_view entry) {
  std::size_t dot = std::wstring_view::npos;
  int depth = 0;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == L'(') ++depth;
    // An unmatched ")" does not take the depth below zero, so a later "(" still hides the dots
    // inside it.
    if (entry[i] == L')' && depth > 0) --depth;
    if (entry[i] != L'.' || depth > 0) continue;
    if (dot != std::wstring_view::npos) return std::wstring_view::npos;
    dot = i;
  }
  return dot;
}

}  // namespace

RequestedNameIndex::RequestedNameIndex(const Vexaro::StringVector* list) : list_(list) {
  if (!list) return;
  for (auto& keys : keys_) keys.reserve(list->size());
  // One buffer serves all entries, because each address form is hashed before the next one
  // overwrites it.
  std::wstring room;
  for (std::uint32_t i = 0; i < list->size(); ++i) {
    const std::wstring_view entry = (*list)[i];
    const std::wstring_view entryHead = textBefore(entry, L'.');
    keys_[head].push_back({hashIgnoringCase(entryHead), i});
    keys_[base].push_back({hashIgnoringCase(textBefore(entry, L'[')), i});
    keys_[address].push_back({hashIgnoringCase(plainAddress(entryHead, room)), i});
    keys_[equal].push_back({exactHash(entry), i});
  }
  for (auto& keys : keys_) std::sort(keys.begin(), keys.end());
}

std::span<const RequestedNameIndex::Key> RequestedNameIndex::candidates(
    Form form, std::wstring_view key) const {
  const std::uint32_t hash = form == equal ? exactHash(key) : hashIgnoringCase(key);
  const std::vector<Key>& keys = keys_[form];
  // Entry number 0 makes this the smallest possible key for the hash, so the search lands on its
  // first entry. The key must already be in the given form; it is not cut here.
  const auto first = std::lower_bound(keys.begin(), keys.end(), Key{hash, 0});
  auto last = first;
  while (last != keys.end() && last->hash == hash) ++last;
  return {first, last};
}

// The three forms are tried in turn over the whole list, so a head match late in the list beats a
// base match early in it. For the entries "A[1]" and "a.finalValue", the name "A" gives "a", not
// "A".
std::wstring_view RequestedNameIndex::resolvedName(const std::wstring& name) const {
  if (!list_) return name;
  for (const Key& key : candidates(head, name)) {
    const std::wstring_view entryHead = textBefore((*list_)[key.entry], L'.');
    if (sameIgnoringCase(entryHead, name)) return entryHead;
  }
  for (const Key& key : candidates(base, name)) {
    const std::wstring_view entryBase = textBefore((*list_)[key.entry], L'[');
    if (sameIgnoringCase(entryBase, name)) return entryBase;
  }
  // Two buffers are needed because the name's form stays in use while each entry's form is built.
  std::wstring nameRoom;
  std::wstring entryRoom;
  const std::wstring_view nameForm = plainAddress(name, nameRoom);
  for (const Key& key : candidates(address, nameForm)) {
    const std::wstring_view entryHead = textBefore((*list_)[key.entry], L'.');
    if (sameIgnoringCase(plainAddress(entryHead, entryRoom), nameForm)) return entryHead;
  }
  return {};
}

std::wstring RequestedNameIndex::findFirstMapped(const NameSet& names) const {
  for (const auto& name : names) {
    const std::wstring_view mapped = resolvedName(name);
    if (!mapped.empty()) return std::wstring(mapped);
  }
  return L"";
}

// An absent list yields no results here, whereas resolvedName answers it with the name itself.
// Repeated entries give repeated results.
std::vector<std::wstring> RequestedNameIndex::resultsOf(const std::wstring& name) const {
  std::vector<std::wstring> results;
  if (!list_) return results;
  for (const Key& key : candidates(head, name)) {
    const std::wstring_view entry = (*list_)[key.entry];
    const std::size_t dot = onlyDot(entry);
    if (dot == std::wstring_view::npos) continue;
    if (sameIgnoringCase(entry.substr(0, dot), name)) results.emplace_back(entry.substr(dot + 1));
  }
  return results;
}

std::size_t RequestedNameIndex::countEqual(const std::wstring& name) const {
  if (!list_) return 0;
  const std::span<const Key> entries = candidates(equal, name);
  return static_cast<std::size_t>(std::count_if(
      entries.begin(), entries.end(), [&](const Key& key) { return (*list_)[key.entry] == name; }));
}

}  // namespace DAG::Kelvo
