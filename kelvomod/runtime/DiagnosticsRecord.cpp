/*
 * Adds model-structure diagnostics to the record a context points to, and resets that record. Each
 * diagnostic raises the overall count, the first one leaves its place and text, and the type then
 * selects a counter, an entry or the note. A type in none of these lists raises only the overall
 * count.
 */
#include "kelvomod/runtime/DiagnosticsRecord.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SaturatingCount.h"
#include "kelvomod/runtime/Symbol.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

namespace kelvo {
namespace {

// Position of the type in the list, or -1.
template <std::size_t N>
int indexOf(const std::array<DiagnosticType, N>& types, DiagnosticType type) {
  // The position doubles as the slot index: type 16 is at position 9 of kCountedTypes, so it
  // counts in typeCounts[9].
  auto it = std::find(types.begin(), types.end(), type);
  return it == types.end() ? -1 : static_cast<int>(it - types.begin());
}

}  // namespace

void DiagnosticsRecord::clear() {
  count = 0;
  firstType = 0;
  firstCell = CellRef{};
  firstLine = 0;
  firstText.clear();
  typeCounts.fill(0);
  entries = {};
}

void Context::addDiagnostic(DiagnosticType type, const wchar_t* name, const Symbol* symbol) {
  if (!diagnostics) return;
  DiagnosticsRecord& record = *diagnostics;

  // Where the diagnostic happened: the symbol's model line, else its cell.
  std::int32_t line = 0;
  const CellRef* cell = nullptr;
  std::wstring_view text;
  if (symbol) {
    line = symbol->line;
    cell = symbol->value.location.get();
    text = symbol->sourceText.empty() ? symbol->name.view() : std::wstring_view(symbol->sourceText);
  }

  if (countOne(record.count) == 0) {
    record.firstType = type;
    if (line > 0)
      record.firstLine = line;
    else if (cell)
      record.firstCell = *cell;
    record.firstText = text;
  }

  if (int i = indexOf(DiagnosticsRecord::kCountedTypes, type); i >= 0) {
    countOne(record.typeCounts[static_cast<std::size_t>(i)]);
  } else if (int j = indexOf(DiagnosticsRecord::kEntryTypes, type); j >= 0) {
    DiagnosticEntry& entry = record.entries[static_cast<std::size_t>(j)];
    // Later occurrences are only counted, so the entry keeps the place, name and text of the
    // first.
    if (countOne(entry.count) != 0) return;
    if (line > 0)
      entry.line = line;
    else if (cell)
      entry.cell = *cell;
    entry.text = text;
    if (name && std::wcslen(name) < DiagnosticEntry::kNameLimit) entry.name = name;
  } else if (type == DiagnosticsRecord::kNoteType && name) {
    // Each further type 25 with a name replaces the note.
    record.note.assign(name, std::min(std::wcslen(name), DiagnosticsRecord::kNoteLimit));
  }
}

}  // namespace kelvo
