#include "dagkelvo/model/WorkflowReaderTables.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <algorithm>
#include <iterator>

namespace {

#include "dagkelvo/model/WorkflowReaderTables.inc"

bool inWordList(const wchar_t* const* words, std::wstring_view key) {
  for (; **words; ++words)
    if (kelvo::equalsIgnoringAsciiCase(*words, key)) return true;
  return false;
}

bool containsCall(const wchar_t* const* calls, std::wstring_view key) {
  const std::wstring lower = kelvo::lowerAscii(key);
  for (; **calls; ++calls)
    if (lower.find(*calls) != std::wstring::npos) return true;
  return false;
}

}  // namespace

WorkflowSection sectionOfKey(std::wstring_view key) {
  for (const SectionWord& word : kSectionWords)
    if (kelvo::equalsIgnoringAsciiCase(word.key, key)) return word.section;
  return WorkflowSection::none;
}

bool isResultProperty(std::wstring_view key) { return inWordList(kResultNameWords, key); }

bool isStatisticCall(std::wstring_view key) { return containsCall(kStatisticCallWords, key); }

bool isCorrelationCall(std::wstring_view key) { return containsCall(kCorrelationCallWords, key); }

std::wstring requestedResultName(std::wstring_view key) {
  for (const ResultAlias& alias : kResultAliases)
    if (kelvo::equalsIgnoringAsciiCase(alias.key, key)) return alias.name;
  return std::wstring(key);
}

const ResultEntryKind* resultEntryKindOf(WorkflowSection section) {
  const auto* found = std::find_if(std::begin(kResultEntryKinds), std::end(kResultEntryKinds),
                                   [&](const ResultEntryKind& k) { return k.section == section; });
  return found == std::end(kResultEntryKinds) ? nullptr : found;
}
