#pragma once
// The keys that an entry of a data-science section holds besides its
// parameters, as one table: the reader picks the key it reads by it, and a
// refusal of an unknown key lists the table's keys for the entry's section.

#include "kelvomod/model/SectionState.h"

#include <string_view>
#include <vector>

namespace kelvo {

enum class EntryKey {
  formula, comment, name, connection, selection, content, direction, colIndex, rowIndex,
  binding, modelName, dimensions, value, parameters, learners, simulation, type, algorithm,
  evaluations, levels, synonyms, ifText, thenText, elseText,
  parameter  // none of these: a parameter name, or an unknown key
};

// The key as the entry of a section of that state reads it (A to Z folded).
EntryKey entryKeyOf(std::wstring_view key, SectionState state);

// Appends the keys an entry of the section takes, as they are written.
void appendEntryKeys(std::vector<std::wstring_view>& words, SectionState state);

}  // namespace kelvo
