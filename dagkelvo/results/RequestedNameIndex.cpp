#include "dagkelvo/results/RequestedNameIndex.h"

#include "dagkelvo/results/LocaleCase.h"
#include "kelvomod/runtime/TextPieces.h"

#include <algorithm>
#include <functional>

namespace DAG::Kelvo {

namespace {

std::wstring textBefore(const std::wstring& text, wchar_t separator) {
  return text.substr(0, text.find(separator));
}

// The form of a cell address that is compared: without "$", and after the
// first "!" when there is one.
std::wstring plainAddress(const std::wstring& text) {
  std::wstring plain;
  for (const wchar_t c : text)
    if (c != L'$') plain.push_back(c);
  const std::size_t bang = plain.find(L'!');
  return bang == std::wstring::npos ? plain : plain.substr(bang + 1);
}

std::size_t hashNoCase(const std::wstring& text) {
  return std::hash<std::wstring>()(upperThroughLocale(text));
}

}  // namespace

RequestedNameIndex::RequestedNameIndex(const Vexaro::StringVector* list) : list_(list) {
  if (!list) return;
  for (std::uint32_t i = 0; i < list->size(); ++i) {
    const std::wstring& entry = (*list)[i];
    const std::wstring entryHead = textBefore(entry, L'.');
    keys_[head].push_back({hashNoCase(entryHead), i});
    keys_[base].push_back({hashNoCase(textBefore(entry, L'[')), i});
    keys_[address].push_back({hashNoCase(plainAddress(entryHead)), i});
    const std::vector<std::wstring> pieces = kelvo::cutAtEvery(entry, L'.');
    if (pieces.size() == 2) keys_[pairHead].push_back({hashNoCase(pieces[0]), i});
    keys_[equal].push_back({std::hash<std::wstring>()(entry), i});
  }
  for (auto& keys : keys_) std::sort(keys.begin(), keys.end());
}

std::vector<std::uint32_t> RequestedNameIndex::candidates(Form form,
                                                          const std::wstring& key) const {
  const std::size_t hash = form == equal ? std::hash<std::wstring>()(key) : hashNoCase(key);
  const std::vector<Key>& keys = keys_[form];
  auto at = std::lower_bound(keys.begin(), keys.end(), Key{hash, 0});
  std::vector<std::uint32_t> entries;
  for (; at != keys.end() && at->hash == hash; ++at) entries.push_back(at->entry);
  return entries;
}

std::wstring RequestedNameIndex::resolve(const std::wstring& name) const {
  if (!list_) return name;
  for (const std::uint32_t i : candidates(head, name)) {
    const std::wstring entryHead = textBefore((*list_)[i], L'.');
    if (sameIgnoringCase(entryHead, name)) return entryHead;
  }
  for (const std::uint32_t i : candidates(base, name)) {
    const std::wstring entryBase = textBefore((*list_)[i], L'[');
    if (sameIgnoringCase(entryBase, name)) return entryBase;
  }
  const std::wstring nameForm = plainAddress(name);
  for (const std::uint32_t i : candidates(address, nameForm)) {
    const std::wstring entryHead = textBefore((*list_)[i], L'.');
    if (sameIgnoringCase(plainAddress(entryHead), nameForm)) return entryHead;
  }
  return L"";
}

std::wstring RequestedNameIndex::findFirstMapped(const NameSet& names) const {
  for (const auto& name : names) {
    std::wstring mapped = resolve(name);
    if (!mapped.empty()) return mapped;
  }
  return L"";
}

std::vector<std::wstring> RequestedNameIndex::resultsOf(const std::wstring& name) const {
  std::vector<std::wstring> results;
  if (!list_) return results;
  for (const std::uint32_t i : candidates(pairHead, name)) {
    const std::vector<std::wstring> pieces = kelvo::cutAtEvery((*list_)[i], L'.');
    if (sameIgnoringCase(pieces[0], name)) results.push_back(pieces[1]);
  }
  return results;
}

std::size_t RequestedNameIndex::countEqual(const std::wstring& name) const {
  if (!list_) return 0;
  const std::vector<std::uint32_t> entries = candidates(equal, name);
  return static_cast<std::size_t>(std::count_if(
      entries.begin(), entries.end(), [&](std::uint32_t i) { return (*list_)[i] == name; }));
}

}  // namespace DAG::Kelvo
