/*
 * Follows an error through its whole life in a Context: recording, locating, clearing and
 * reporting to a host. The first error fixes the code and whatever text or location comes with it,
 * and later ones only raise the count until clearError lets a new one in. Locations may also be
 * supplied afterwards, but only for a pending error that has none. The report tests then check how
 * reportError turns this state into the message and location strings that the recording host
 * captures.
 */
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorReport.h"
#include "kelvomod/runtime/Symbol.h"
#include "support/CellRange.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kelvo;
using kelvo::test::RecordingHost;
using kelvo::test::setRange;

namespace {

class ErrorStateTest : public ::testing::Test {
 protected:
  // Drops earlier reports, reports the fixture's context and expects exactly one result. If none
  // arrived it returns a default Report, because front() on an empty vector is undefined and the
  // failure is already noted.
  RecordingHost::Report report() {
    host.reports.clear();
    reportError(&ctx, &host);
    EXPECT_EQ(host.reports.size(), 1u);
    return host.reports.empty() ? RecordingHost::Report{} : host.reports.front();
  }

  Context ctx;
  RecordingHost host;
};

}  // namespace

TEST_F(ErrorStateTest, FirstErrorWinsAndLaterOnesOnlyCount) {
  ctx.setError(30);
  ctx.setError(33, L"x");
  EXPECT_EQ(ctx.errorCount, 2);
  EXPECT_EQ(ctx.errorCode, 30);
  // The detail L"x" came with the second error, so it is dropped together with code 33.
  EXPECT_TRUE(ctx.errorDetail->detail.empty());

  ctx.setErrorText(5, L"late", 9, L"late text");
  EXPECT_EQ(ctx.errorCount, 3);
  EXPECT_EQ(ctx.errorLine, 0);
  EXPECT_TRUE(ctx.errorText.empty());
}

TEST_F(ErrorStateTest, DetailBelongsToTheFirstErrorThatSuppliesOne) {
  ctx.setError(30, L"first");
  ctx.clearError(-1);
  // The error code is replaced after the clear but the detail is not, so the new error carries the
  // older text.
  ctx.setError(31, L"second");
  EXPECT_EQ(ctx.errorCode, 31);
  EXPECT_EQ(ctx.errorDetail->detail, L"first");  // the detail survives a clear
}

TEST_F(ErrorStateTest, DetailIsCutToItsLimit) {
  // Fifty characters over the limit, so the stored size shows truncation rather than refusal.
  const std::wstring longDetail(ErrorDetail::kDetailLimit + 50, L'd');
  ctx.setError(30, longDetail.c_str());
  EXPECT_EQ(ctx.errorDetail->detail.size(), ErrorDetail::kDetailLimit);
}

// One valid cell is followed by three that each have a zero sheet, row or column. The error code
// is recorded in all four cases; only the location depends on the cell.
TEST_F(ErrorStateTest, SetErrorLocatesAValidCellOnly) {
  const struct {
    std::uint8_t sheet;
    std::int32_t row;
    std::int16_t column;
    bool located;
  } cases[] = {{2, 5, 3, true}, {0, 5, 3, false}, {2, 0, 3, false}, {2, 5, 0, false}};
  for (const auto& c : cases) {
    Context local;
    // A mask is planted beforehand so that the located case can show that storing a single cell
    // removes it.
    local.errorLocation->mask = std::make_unique<CellMask>(local.errorLocation.get());
    CellRef cell;
    cell.book = 1;
    cell.sheet = c.sheet;
    cell.row = c.row;
    cell.column = c.column;
    cell.flags = 1;
    local.setError(15, nullptr, &cell);
    EXPECT_EQ(local.errorCode, 15);
    const CellLocation& l = *local.errorLocation;
    if (c.located) {
      EXPECT_EQ(l.book, 1);
      EXPECT_EQ(l.sheet, 2);
      EXPECT_EQ(l.row, 5);
      // A single cell is stored as a range whose last row and column equal its first.
      EXPECT_EQ(l.lastRow, 5);
      EXPECT_EQ(l.column, 3);
      EXPECT_EQ(l.lastColumn, 3);
      EXPECT_EQ(l.flags, 1);
      EXPECT_EQ(l.mask, nullptr);
    } else {
      EXPECT_EQ(l.sheet, 0);
      EXPECT_EQ(l.row, 0);
    }
  }
}

// The figures are sheet, row, column, last row and last column. Sheet 0 is accepted here, unlike
// in setError. A range is refused when its first row or column is 0 or lies beyond its last, as
// with row 3 to 2 or column 3 to 2.
TEST_F(ErrorStateTest, SetErrorAtTakesOrderedRangesWhateverTheSheet) {
  const struct {
    kelvo::test::RangeSpec range;
    bool stored;
  } cases[] = {{{1, 1, 1, 4, 2}, true},  {{0, 2, 2, 2, 2}, true},   {{1, 3, 1, 2, 1}, false},
               {{1, 1, 3, 1, 2}, false}, {{1, 0, 1, 1, 1}, false}, {{1, 1, 0, 1, 1}, false}};
  for (const auto& c : cases) {
    Context local;
    CellLocation range;
    setRange(range, c.range);
    local.setErrorAt(15, nullptr, &range);
    EXPECT_EQ(local.errorLocation->equals(range), c.stored) << c.range.row << " " << c.range.column;
  }
  // A null range leaves nothing to locate, yet the error still counts.
  ctx.setErrorAt(15, nullptr, nullptr);
  EXPECT_EQ(ctx.errorCount, 1);
}

// Negative lines are stored without clamping; it is the report that leaves them out. The clears
// between the steps are needed, since a second error would otherwise only raise the count and keep
// the old line.
TEST_F(ErrorStateTest, SetErrorTextStoresTheLineAsGiven) {
  ctx.setErrorText(187, nullptr, -4, L"If(...)");
  EXPECT_EQ(ctx.errorLine, -4);
  EXPECT_EQ(ctx.errorText, L"If(...)");
  ctx.clearError(-1);
  ctx.setErrorString(187, nullptr, 12, std::wstring(L"x = 1"));
  EXPECT_EQ(ctx.errorLine, 12);
  EXPECT_EQ(ctx.errorText, L"x = 1");
  ctx.clearError(-1);
  ctx.setErrorText(187, nullptr, 3, nullptr);
  EXPECT_EQ(ctx.errorLine, 3);
  EXPECT_TRUE(ctx.errorText.empty());
}

TEST_F(ErrorStateTest, SymbolErrorsInModelTextModeAreReportedByLineAndText) {
  // The mode has to be set before the error is recorded, because setErrorForSymbol chooses between
  // line and cell location at that moment.
  ctx.modelTextMode = true;
  Symbol symbol(L"A");
  symbol.line = 7;
  symbol.sourceText = L"A+1";
  ctx.setErrorForSymbol(14, nullptr, &symbol);
  const RecordingHost::Report r = report();
  EXPECT_EQ(r.errorCount, 1);
  EXPECT_EQ(r.errorCode, 14);
  EXPECT_EQ(r.location, L"Line7[A+1]");
  EXPECT_EQ(r.message, L"/*Unrecognized or uninitialized name:SR12*/");
}

// Line and text are used only when the context is in model-text mode and the symbol has a line. If
// either is missing, the location held by the symbol's value is taken instead.
TEST_F(ErrorStateTest, SymbolErrorsFallBackToTheSymbolsLocation) {
  Symbol symbol(L"B");
  symbol.line = 7;
  symbol.value.location = std::make_unique<CellLocation>();
  setRange(*symbol.value.location, {1, 2, 3, 4, 5});
  ctx.setErrorForSymbol(14, nullptr, &symbol);  // not in model-text mode
  EXPECT_TRUE(ctx.errorLocation->equals(*symbol.value.location));
  EXPECT_EQ(ctx.errorLine, 0);

  // A fresh context is needed because ctx already holds an error and would ignore a second one.
  Context lineless;
  lineless.modelTextMode = true;
  symbol.line = 0;  // model-text mode, but no line: the location again
  lineless.setErrorForSymbol(14, nullptr, &symbol);
  EXPECT_TRUE(lineless.errorLocation->equals(*symbol.value.location));

  // With no symbol there is no position to take, but the count and the detail are still recorded.
  Context none;
  none.setErrorForSymbol(14, L"d", nullptr);
  EXPECT_EQ(none.errorCount, 1);
  EXPECT_EQ(none.errorDetail->detail, L"d");
}

TEST_F(ErrorStateTest, ReportAppendsTheDetailToTheMessage) {
  ctx.setError(30, L"x");
  const RecordingHost::Report r = report();
  EXPECT_EQ(r.message, L"/*Division by zero:SR9*/ [x]");
  EXPECT_EQ(r.location, L"");
}

TEST_F(ErrorStateTest, ReportLocationForms) {
  // A positive line gives "Line" and the number, with the text in brackets only when there is any.
  // A line of 0 or below gives an empty location, even if text was stored.
  const struct {
    std::int32_t line;
    const wchar_t* text;
    const wchar_t* location;
  } cases[] = {{7, L"A+1", L"Line7[A+1]"}, {12, L"", L"Line12"}, {0, L"ignored", L""},
               {-3, L"ignored", L""}};
  for (const auto& c : cases) {
    // Each case records into its own context so that its error is the first there; the host is
    // shared and so must be emptied each time.
    Context local;
    local.setErrorText(13, nullptr, c.line, c.text);
    host.reports.clear();
    reportError(&local, &host);
    // ASSERT stops the test here, since the next line reads the first report.
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].location, c.location) << c.line;
  }
}

TEST_F(ErrorStateTest, ReportOfACellErrorWithoutAWorkbookStillReportsTheMessage) {
  CellRef cell;
  cell.sheet = 1;
  cell.row = 4;
  cell.column = 2;
  ctx.setError(31, nullptr, &cell);
  // This rules out the simpler cause of an empty location: the cell is valid, and only the
  // workbook needed to name it is absent.
  ASSERT_TRUE(ctx.errorLocation->isValid());
  const RecordingHost::Report r = report();
  EXPECT_EQ(r.errorCode, 31);
  EXPECT_EQ(r.location, L"");
  EXPECT_EQ(r.message, L"/*Infeasible argument:SR9*/");
}

TEST_F(ErrorStateTest, ReportOfACellErrorNamesTheCellThroughTheWorkbookModel) {
  ctx.workbook = std::make_unique<CWorkbookLink>();
  ctx.workbook->linkedModel = std::make_unique<CWorkbookModel>(&ctx, nullptr);
  WorkbookRecord& book = ctx.workbook->linkedModel->addBook(0, L"Book1.xlsx");
  // Sheet number 1 is looked up in slot 1, so two slots are needed; slot 0 stays null.
  book.sheets.resize(2);
  book.sheets[1] = std::make_unique<SheetRecord>();
  book.sheets[1]->name = L"Sales";
  CellRef cell;
  cell.sheet = 1;
  cell.row = 4;
  cell.column = 2;
  ctx.setError(31, nullptr, &cell);
  // Row 4 and column 2 appear in R1C1 form after the quoted sheet name.
  EXPECT_EQ(report().location, L"'Sales'!R4C2");
}

// "Line5[" takes 6 characters, so 249 of the 400 statement characters fit and the closing bracket
// is lost.
TEST_F(ErrorStateTest, ReportLocationTextIsCutAt255Characters) {
  const std::wstring statement(400, L's');
  ctx.setErrorString(13, nullptr, 5, statement);
  const RecordingHost::Report r = report();
  EXPECT_EQ(r.location.size(), 255u);
  EXPECT_EQ(r.location.substr(0, 7), L"Line5[s");
}

TEST_F(ErrorStateTest, ReportCarriesTheDiagnosticsAndNeedsAContextAndAHost) {
  ctx.addDiagnostic(5, nullptr, nullptr);
  ctx.addDiagnostic(9, nullptr, nullptr);
  ctx.setError(2);
  const RecordingHost::Report r = report();
  // The report gives the number of diagnostics but the type of the first one added, 5 and not 9.
  EXPECT_EQ(r.diagnosticCount, 2);
  EXPECT_EQ(r.diagnosticType, 5);

  // A null context or a null host makes the call return without reporting.
  host.reports.clear();
  reportError(nullptr, &host);
  reportError(&ctx, nullptr);
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(ErrorStateTest, ClearErrorLetsTheNextRecorderWin) {
  ctx.addDiagnostic(12, L"ABS", nullptr);
  ctx.setErrorText(30, nullptr, 4, L"a/b");
  // The mask is added after the error is recorded, so its absence below is the work of clearError.
  ctx.errorLocation->mask = std::make_unique<CellMask>(ctx.errorLocation.get());
  ctx.clearError(-1);
  EXPECT_EQ(ctx.errorCount, 0);
  EXPECT_EQ(ctx.errorCode, 0);
  EXPECT_EQ(ctx.errorLine, 0);
  EXPECT_TRUE(ctx.errorText.empty());
  EXPECT_EQ(ctx.errorLocation->mask, nullptr);
  // Diagnostics are kept apart from the error state, and clearing an error leaves them in place.
  EXPECT_EQ(ctx.diagnostics->count, 1);
  ctx.setError(31);
  EXPECT_EQ(ctx.errorCount, 1);
  EXPECT_EQ(ctx.errorCode, 31);
}

// A location can be supplied after the error, for instance by a caller that knows the range. It is
// taken only while an error is pending and no valid location is stored.
TEST_F(ErrorStateTest, LatePendingErrorLocating) {
  CellLocation range;
  setRange(range, {1, 2, 2, 3, 3});
  ctx.locatePendingError(&range);  // nothing pending
  EXPECT_FALSE(ctx.errorLocation->isValid());

  ctx.setError(30);
  ctx.locatePendingError(&range);
  EXPECT_TRUE(ctx.errorLocation->equals(range));

  CellLocation other;
  setRange(other, {1, 9, 9, 9, 9});
  ctx.locatePendingError(&other);  // already valid: kept
  EXPECT_TRUE(ctx.errorLocation->equals(range));
  // A null range is ignored, even with an error pending.
  ctx.locatePendingError(nullptr);
  EXPECT_EQ(ctx.errorCount, 1);  // late locating never counts
}

// The note is taken once, and only for a pending error: the first symbol with a line fills line
// and text, and the second cannot overwrite them. In model-text mode a symbol without a line adds
// nothing, which differs from setErrorForSymbol.
TEST_F(ErrorStateTest, NoteErrorSymbolFillsOnlyWhatIsMissing) {
  Symbol first(L"a"), second(L"b"), lineless(L"c");
  first.line = 3;
  first.sourceText = L"a*2";
  second.line = 8;
  second.sourceText = L"b-1";
  lineless.value.location = std::make_unique<CellLocation>();
  setRange(*lineless.value.location, {1, 1, 1, 1, 1});

  ctx.modelTextMode = true;
  ctx.noteErrorSymbol(&first);  // nothing pending
  EXPECT_EQ(ctx.errorLine, 0);
  ctx.setError(30);
  ctx.noteErrorSymbol(&lineless);  // no line, and no fall back to the location
  EXPECT_FALSE(ctx.errorLocation->isValid());
  ctx.noteErrorSymbol(&first);
  ctx.noteErrorSymbol(&second);
  EXPECT_EQ(ctx.errorLine, 3);
  EXPECT_EQ(ctx.errorText, L"a*2");

  // Outside model-text mode the same symbol does supply its location, and the count stays at 1.
  Context cells;
  cells.setError(30);
  cells.noteErrorSymbol(&lineless);
  EXPECT_TRUE(cells.errorLocation->equals(*lineless.value.location));
  EXPECT_EQ(cells.errorCount, 1);
}
