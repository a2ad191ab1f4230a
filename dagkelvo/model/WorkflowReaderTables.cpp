/*
 * Looks up body keys and result entry kinds by scanning fixed tables, where the first matching row
 * wins.
 */
#include "dagkelvo/model/WorkflowReaderTables.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <algorithm>
#include <iterator>

namespace {

#include "dagkelvo/model/WorkflowReaderTables.inc"

}  // namespace

WorkflowSection sectionOfKey(std::wstring_view key) {
  for (const SectionWord& word : kSectionWords)
    if (kelvo::equalsIgnoringAsciiCase(word.key, key)) return word.section;
  return WorkflowSection::none;
}

const ResultEntryKind* resultEntryKindOf(WorkflowSection section) {
  const auto* found = std::find_if(std::begin(kResultEntryKinds), std::end(kResultEntryKinds),
                                   [&](const ResultEntryKind& k) { return k.section == section; });
  // The pointer leads into the table itself, so callers neither free it nor find it expiring.
  return found == std::end(kResultEntryKinds) ? nullptr : found;
}
