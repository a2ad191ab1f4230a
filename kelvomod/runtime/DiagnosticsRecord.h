#pragma once
// Counters of the model-structure diagnostics of a run, with the first
// occurrence of each. Shared by all threads of a run.

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ErrorCode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

// The first occurrence of one diagnostic type.
struct DiagnosticEntry {
  // Names of this length or longer are not kept.
  static constexpr std::size_t kNameLimit = 32;

  std::int32_t count = 0;  // occurrences of the type
  CellRef cell;            // cell of the first occurrence, when it had no line
  std::int32_t line = 0;   // model-text line of the first occurrence
  std::wstring name;       // name given with the first occurrence
  std::wstring text;       // formula text or name of the first occurrence's symbol
};

struct DiagnosticsRecord {
  // The note holds at most this many characters; longer texts are cut.
  static constexpr std::size_t kNoteLimit = 15;

  // Types counted in typeCounts, in this order.
  static constexpr std::array<DiagnosticType, 12> kCountedTypes = {2, 3, 4,  5,  6,  7,
                                                                   8, 9, 10, 16, 17, 18};
  // Types whose first occurrence is kept in entries, in this order.
  static constexpr std::array<DiagnosticType, 10> kEntryTypes = {11, 12, 13, 14, 15,
                                                                 20, 21, 22, 23, 24};
  // The type whose text goes to the note.
  static constexpr DiagnosticType kNoteType = 25;

  // Zeroes the counters and first occurrences; the note is kept.
  void clear();

  std::int32_t count = 0;        // diagnostics recorded, of every type
  DiagnosticType firstType = 0;  // type of the first diagnostic
  CellRef firstCell;             // its cell, when it had no line
  std::int32_t firstLine = 0;    // its model-text line, when it had one
  std::wstring firstText;        // formula text or name of its symbol
  std::array<std::int32_t, kCountedTypes.size()> typeCounts{};
  std::wstring note;             // text given with type 25
  std::array<DiagnosticEntry, kEntryTypes.size()> entries;
};

}  // namespace kelvo
