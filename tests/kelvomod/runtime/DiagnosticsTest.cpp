/*
 * Checks how addDiagnostic files a diagnostic under its type number in the context's record. Every
 * call raises the total; depending on the type it also raises a counter, or an entry that
 * remembers name and place, while type 25 stores a short note. The place, text and type of the
 * first diagnostic are kept while the counts go on. Clear resets the counts and entries but leaves
 * the note.
 */
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"

#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kelvo;

namespace {

// The symbol gets no cell location, so a diagnostic can place it only by its line and source text.
std::unique_ptr<Symbol> symbolAt(const wchar_t* name, std::int32_t line, const wchar_t* text) {
  auto s = std::make_unique<Symbol>(name);
  s->line = line;
  s->sourceText = text;
  return s;
}

// Position of a type among the first-occurrence entries.
std::size_t entryOf(DiagnosticType type) {
  for (std::size_t i = 0; i < DiagnosticsRecord::kEntryTypes.size(); ++i)
    if (DiagnosticsRecord::kEntryTypes[i] == type) return i;
  // The failure is nonfatal, so the function still returns 0, a valid index, and the caller can go
  // on.
  ADD_FAILURE() << "type " << type << " has no entry";
  return 0;
}

}  // namespace

TEST(Diagnostics, FirstOccurrenceOfATypeIsKept) {
  Context ctx;
  auto a = symbolAt(L"a", 4, L"ABS(x)");
  auto b = symbolAt(L"b", 9, L"ABS(y)");
  ctx.addDiagnostic(12, L"ABS", a.get());
  // Name, line and text all differ from the first call, so an overwritten field would show below;
  // only the counts may move.
  ctx.addDiagnostic(12, L"MAX", b.get());
  const DiagnosticsRecord& d = *ctx.diagnostics;
  EXPECT_EQ(d.count, 2);
  EXPECT_EQ(d.firstType, 12);
  EXPECT_EQ(d.firstLine, 4);
  EXPECT_EQ(d.firstText, L"ABS(x)");
  const DiagnosticEntry& e = d.entries[entryOf(12)];
  EXPECT_EQ(e.count, 2);
  EXPECT_EQ(e.line, 4);
  EXPECT_EQ(e.text, L"ABS(x)");
  EXPECT_EQ(e.name, L"ABS");
  EXPECT_EQ(ctx.errorCount, 0);  // diagnostics are not errors
}

TEST(Diagnostics, TypesWithoutACounterOnlyRaiseTheTotal) {
  for (DiagnosticType type : {1, 19, 26, 0, -5}) {
    // Each type gets a fresh context, because firstType is set by the first diagnostic only.
    Context ctx;
    ctx.addDiagnostic(type, L"name", nullptr);
    const DiagnosticsRecord& d = *ctx.diagnostics;
    EXPECT_EQ(d.count, 1) << type;
    EXPECT_EQ(d.firstType, type);
    for (std::int32_t n : d.typeCounts) EXPECT_EQ(n, 0) << type;
    for (const DiagnosticEntry& e : d.entries) EXPECT_EQ(e.count, 0) << type;
    EXPECT_TRUE(d.note.empty());
  }
}

TEST(Diagnostics, CountedTypesGoToTheirCounter) {
  Context ctx;
  // Type 18 comes twice and 5 comes last, to show that the counters add up and do not depend on
  // the order of the calls.
  for (DiagnosticType type : {2, 10, 16, 18, 18, 5})
    ctx.addDiagnostic(type, nullptr, nullptr);
  const DiagnosticsRecord& d = *ctx.diagnostics;
  EXPECT_EQ(d.count, 6);
  EXPECT_EQ(d.firstType, 2);
  // Counters of 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, in this order.
  const std::array<std::int32_t, 12> expected = {1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 2};
  EXPECT_EQ(d.typeCounts, expected);
}

TEST(Diagnostics, WhereAndWhatOfTheFirstOccurrence) {
  Context ctx;
  auto cellSymbol = symbolAt(L"rate", 0, L"");  // no line, no formula text
  cellSymbol->value.location = std::make_unique<CellLocation>();
  kelvo::test::setRange(*cellSymbol->value.location, {2, 3, 4, 5, 6});
  cellSymbol->value.location->book = 1;
  ctx.addDiagnostic(14, L"0*", cellSymbol.get());
  const DiagnosticsRecord& d = *ctx.diagnostics;
  EXPECT_EQ(d.firstLine, 0);
  // The cell reported is the first of the range, sheet 2, row 3, column 4; the end at row 5,
  // column 6 is not used.
  EXPECT_EQ(d.firstCell.sheet, 2);
  EXPECT_EQ(d.firstCell.row, 3);
  EXPECT_EQ(d.firstCell.column, 4);
  EXPECT_EQ(d.firstText, L"rate");  // the name stands in for the formula text
  const DiagnosticEntry& e = d.entries[entryOf(14)];
  EXPECT_EQ(e.cell.book, 1);
  EXPECT_EQ(e.cell.row, 3);
  EXPECT_EQ(e.line, 0);
  EXPECT_EQ(e.name, L"0*");
}

TEST(Diagnostics, NamesAndNotesKeepTheirLimits) {
  Context ctx;
  // 31 characters are the longest name that is kept. One of 32 is dropped as a whole and not cut,
  // while the diagnostic itself is still recorded.
  const std::wstring name31(31, L'n'), name32(32, L'n');
  ctx.addDiagnostic(13, name32.c_str(), nullptr);
  EXPECT_TRUE(ctx.diagnostics->entries[entryOf(13)].name.empty());
  ctx.addDiagnostic(11, name31.c_str(), nullptr);
  EXPECT_EQ(ctx.diagnostics->entries[entryOf(11)].name, name31);
  ctx.addDiagnostic(24, nullptr, nullptr);
  EXPECT_TRUE(ctx.diagnostics->entries[entryOf(24)].name.empty());

  ctx.addDiagnostic(25, L"a note longer than fifteen", nullptr);
  // Unlike a name, a note that is too long is cut, here after its first 15 characters.
  EXPECT_EQ(ctx.diagnostics->note, L"a note longer t");
}

TEST(Diagnostics, ClearKeepsTheNote) {
  Context ctx;
  ctx.addDiagnostic(25, L"note", nullptr);
  ctx.addDiagnostic(21, L"table", nullptr);
  ctx.addDiagnostic(3, nullptr, nullptr);
  ctx.diagnostics->clear();
  const DiagnosticsRecord& d = *ctx.diagnostics;
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.firstType, 0);
  // Index 1 is the counter of type 3, which the call above had raised to 1.
  EXPECT_EQ(d.typeCounts[1], 0);
  EXPECT_EQ(d.entries[entryOf(21)].count, 0);
  EXPECT_TRUE(d.entries[entryOf(21)].name.empty());
  EXPECT_EQ(d.note, L"note");
}
