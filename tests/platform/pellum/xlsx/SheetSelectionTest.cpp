/*
 * Checks how parseSheetSelection splits a written selection into a sheet name and the rest, and
 * the message with which it refuses a badly quoted name. Both tests walk a table of cases and
 * print the selection on a mismatch, so one wrong case does not hide the others.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/xlsx/SheetSelection.h"
#include "support/SourceResults.h"

#include <gtest/gtest.h>

namespace {

using namespace Vexaro;

// A plain name ends at the first "!"; a quoted one at its closing quote, a
// doubled quote standing for one, so it may hold "!".
TEST(SheetSelection, SplitsTheSheetNameFromWhatFollows) {
  const struct {
    const wchar_t* selection;
    const wchar_t* sheet;
    const wchar_t* rest;
  } cases[] = {
      {L"", L"", L""},
      {L"Data", L"Data", L""},
      {L"Data!", L"Data", L""},
      {L"Data!A1:B3", L"Data", L"A1:B3"},
      {L"Data!A1:B3!x", L"Data", L"A1:B3!x"},
      {L"O'Br", L"O'Br", L""},
      {L"'O''Br!en'!A1:B3", L"O'Br!en", L"A1:B3"},
      {L"'O''Br!en'!", L"O'Br!en", L""},
      {L"'O''Br!en'", L"O'Br!en", L""},
      {L"'Sales 2024'!A:A", L"Sales 2024", L"A:A"},
      {L"''''!B2", L"'", L"B2"},
      {L"''", L"", L""},
  };
  for (const auto& c : cases) {
    const Xlsx::SheetSelection parsed = Xlsx::parseSheetSelection(c.selection);
    EXPECT_EQ(parsed.sheet, c.sheet) << c.selection;
    EXPECT_EQ(parsed.rest, c.rest) << c.selection;
  }
}

TEST(SheetSelection, RefusesAQuotedNameThatIsNotClosedOrNotFollowedByTheMark) {
  // The message repeats the selection as written, doubled quotes kept, inside quotes of its own;
  // the selection of one lone quote therefore shows as three in a row. A blank after the closing
  // quote is refused like a letter there.
  const std::pair<const wchar_t*, std::string> cases[] = {
      {L"'O''Br!en!A1", "The selection ''O''Br!en!A1' does not close its quoted sheet name."},
      {L"'", "The selection ''' does not close its quoted sheet name."},
      {L"'Data'A1", "The selection ''Data'A1' does not follow its quoted sheet name with '!'."},
      {L"'Data' !A1", "The selection ''Data' !A1' does not follow its quoted sheet name with '!'."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kelvo::test::failureOf([&] { Xlsx::parseSheetSelection(c.first); }), c.second)
        << c.first;
}

}  // namespace
