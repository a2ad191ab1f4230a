/*
 * Makes workbooks in a temporary directory with the Writer, with a peer script or from raw package
 * parts, and reads them back through Reader as frames and through Xlsx::Workbook as cells, names
 * and tables. What is checked runs from values, formulas and used areas to error messages and what
 * a rewrite of an existing workbook keeps. Where a peer program can tell, its listing of the same
 * file is compared too. Files are made before they are read within each test, and later writes to
 * a path build on the earlier ones.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Writer.h"
#include "platform/pellum/xlsx/Workbook.h"
#include "support/PeerWorkbookScript.h"
#include "support/RawWorkbook.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>

using namespace Vexaro;

namespace {

// GoogleTest constructs a new fixture object for each test, so each has a TempDirectory of its own
// and the tests do not depend on the order they run in.
class WorkbookFiles : public ::testing::Test {
 protected:
  // The wide form of a path, as Reader, Writer and Xlsx::Workbook take it; utf8PathOf gives the
  // narrow form of the same file for streams, script commands and expected messages.
  WString pathOf(const std::string& name) const {
    return WString((directory_.path() / name).wstring());
  }
  std::string utf8PathOf(const std::string& name) const {
    return (directory_.path() / name).string();
  }
  // A workbook made by the peer script; empty, the test failed, when the
  // script cannot make it.
  WString peerWorkbook(const std::string& kind) {
    // An empty path means failure here and is passed on as an empty string, so a test must assert
    // that the result is not empty before it opens the workbook.
    const std::filesystem::path book = kelvo::test::peerWorkbook(directory_.path(), kind);
    return book.empty() ? WString() : WString(book.wstring());
  }

 private:
  kelvo::test::TempDirectory directory_;
};

// One column as texts. Emptiness is asked of the column first and gets a mark of its own, so an
// empty element cannot pass for a text of no characters.
std::vector<WString> texts(const DataFrame& frame, std::size_t col) {
  std::vector<WString> out;
  for (std::size_t row = 0; row < frame.getNumRows(); ++row)
    out.push_back(frame(Util::all, col).isEmptyAt(row) ? WString(L"<empty>")
                                                       : frame(row, col).toString());
  return out;
}

DataFrame sampleFrame() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"id", IntVector{1, 2, 3}));
  // The flags mark row 1 as empty, so the NaN below it is only a filler and is expected back as an
  // empty element. The same holds for the empty text in the next column, whose last text has a
  // non-ASCII letter, a comma and quotes to carry through the file.
  frame.append(DataFrameColumn(L"value", Vector{0.1, std::nan(""), -2.5}, {false, true, false}));
  frame.append(
      DataFrameColumn(L"name", StringVector{L"a", L"", L"ü, \"q\""}, {false, true, false}));
  return frame;
}

}  // namespace

TEST_F(WorkbookFiles, OwnWriterRoundTripsTypesEmptiesAndRanges) {
  const WString path = pathOf("own.xlsx");
  // No sheet name is given here; the ranges further down find the sheet as Sheet1, and as SHEET1
  // too, since case does not count.
  Writer::excelFile(sampleFrame(), path);
  const DataFrame whole = Reader::excelTable(path, L"", L"", true);
  EXPECT_EQ(whole.getColNames(), (StringVector{L"id", L"value", L"name"}));
  EXPECT_EQ(whole(Util::all, 0).getTypeCode(), IntegerType);
  EXPECT_EQ(whole(Util::all, 1).getTypeCode(), NumberType);
  EXPECT_EQ(whole(Util::all, 2).getTypeCode(), TextType);
  EXPECT_EQ(texts(whole, 1), (std::vector<WString>{L"0.1", L"<empty>", L"-2.5"}));
  EXPECT_EQ(texts(whole, 2), (std::vector<WString>{L"a", L"<empty>", L"ü, \"q\""}));
  // The check by text goes through number formatting; this one compares the stored number itself.
  EXPECT_DOUBLE_EQ(whole(0, 1).toDouble(), 0.1);

  // A range, the sheet named in another case, no header: names are made.
  const DataFrame part =
      Reader::excelTableQuery(path, L"SHEET1", L"$B$2:C3", false, L"SHEET1!$B$2:C3", L"");
  // B2:C3 starts below the header in row 1, so its two rows are the first two data rows of value
  // and name: 0.1 and the empty element, with -2.5 in row 4 left out.
  EXPECT_EQ(part.getColNames(), (StringVector{L"Col1", L"Col2"}));
  EXPECT_EQ(texts(part, 0), (std::vector<WString>{L"0.1", L"<empty>"}));
  // A range past the used cells is cut to them.
  EXPECT_EQ(Reader::excelTable(path, L"Sheet1", L"A1:Z100", true).getNumRows(), 3u);
}

TEST_F(WorkbookFiles, OpenpyxlWorkbookGivesValuesFormulasNamesTablesAndSettings) {
  const WString path = peerWorkbook("openpyxl");
  ASSERT_FALSE(path.empty());
  const DataFrame data = Reader::excelTable(path, L"Data", L"A1:E5", true);
  EXPECT_EQ(data.getColNames(), (StringVector{L"x", L"y", L"label", L"flag", L"when"}));
  EXPECT_EQ(texts(data, 0), (std::vector<WString>{L"1", L"2", L"3", L"4"}));
  EXPECT_EQ(texts(data, 1), (std::vector<WString>{L"2.5", L"<empty>", L"4.25", L"8"}));
  EXPECT_EQ(texts(data, 2), (std::vector<WString>{L"a", L"b", L"<empty>", L"a"}));
  // Boolean cells come into a frame as the numbers 1 and 0.
  EXPECT_EQ(texts(data, 3), (std::vector<WString>{L"1", L"0", L"1", L"0"}));
  // Dates are their serials: 2024-02-29 is 45351, 1900-03-01 is 61.
  EXPECT_EQ(texts(data, 4), (std::vector<WString>{L"45351", L"61", L"36526.5", L"<empty>"}));

  const Xlsx::Workbook workbook(path);
  // An assertion rather than an expectation, because the next line indexes the second sheet.
  ASSERT_EQ(workbook.sheets().size(), 2u);
  EXPECT_EQ(workbook.sheets()[1].name, L"Model sheet");
  EXPECT_TRUE(workbook.calculation().iterate);
  EXPECT_EQ(workbook.calculation().maxIterations, 50);
  EXPECT_DOUBLE_EQ(workbook.calculation().maxChange, 0.0001);
  ASSERT_EQ(workbook.names().size(), 2u);
  EXPECT_EQ(workbook.names()[0].name, L"Rate");
  EXPECT_EQ(workbook.names()[0].formula, L"Data!$B$2");
  // Rate carries -1 in place of a sheet index, while the next name carries 1, the zero-based index
  // of Model sheet.
  EXPECT_EQ(workbook.names()[0].sheet, -1);
  EXPECT_EQ(workbook.names()[1].sheet, 1);
  const Xlsx::SheetCells model = workbook.readCells(1);
  // Positions are zero-based and give the row first, so {0, 1} is cell B1.
  const Xlsx::Cell* sum = model.find({0, 1});
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->formula, L"SUM(Data!A2:A5)");
  EXPECT_EQ(sum->kind, Xlsx::CellKind::Empty);  // openpyxl stores no computed value
  const std::vector<Xlsx::Table> tables = workbook.readTables();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].name, L"Items");
  EXPECT_EQ(tables[0].sheet, 1);
  // In zero-based corners this is D1:D3: the header cell, which gives the column name item, and
  // two rows below it. Reading D1:D3 with a header at the end of the test gives those same two
  // rows.
  EXPECT_EQ(tables[0].range, (Xlsx::CellRange{{0, 3}, {2, 3}}));
  EXPECT_EQ(tables[0].columns, std::vector<WString>{L"item"});
  // A quoted sheet name as a reference writes it.
  EXPECT_EQ(Reader::excelTable(path, L"'Model sheet'", L"D1:D3", true).getNumRows(), 2u);
}

TEST_F(WorkbookFiles, RawPackageGivesSharedInlineRichEscapedDateErrorAndSharedFormulaCells) {
  const WString path = peerWorkbook("raw");
  ASSERT_FALSE(path.empty());
  const Xlsx::Workbook workbook(path);
  const Xlsx::SheetCells cells = workbook.readCells(0);
  struct Expected {
    Xlsx::CellPosition at;
    Xlsx::CellKind kind;
    double number;
    const wchar_t* text;
    const wchar_t* formula;
  };
  // Positions are zero-based, so {2, 3} is D3 and {3, 3} is D4. The two show a shared formula
  // moved down one row: C3 becomes C4 and $A1 becomes $A2, while B$2 stays because its row is
  // fixed. An error keeps its code as text, and a boolean keeps its value as a number.
  const Expected expected[] = {
      {{1, 1}, Xlsx::CellKind::Text, 0, L"name", L""},
      {{1, 2}, Xlsx::CellKind::Text, 0, L"line\rbreak", L""},
      {{2, 1}, Xlsx::CellKind::Text, 0, L"rich", L""},
      {{2, 2}, Xlsx::CellKind::Number, 45351.5, L"", L""},
      {{2, 3}, Xlsx::CellKind::Number, 7, L"", L"B$2&C3&$A1"},
      {{3, 0}, Xlsx::CellKind::Error, 0, L"#N/A", L""},
      {{3, 1}, Xlsx::CellKind::Boolean, 1, L"", L""},
      {{3, 2}, Xlsx::CellKind::Number, 1500, L"", L""},
      {{3, 3}, Xlsx::CellKind::Number, 8, L"", L"B$2&C4&$A2"},
  };
  // The count shows that no cell is read beyond those in the table; the loop then finds each by
  // position.
  ASSERT_EQ(cells.cells.size(), std::size(expected));
  for (const Expected& cell : expected) {
    const Xlsx::Cell* found = cells.find(cell.at);
    ASSERT_NE(found, nullptr) << cell.at.row << "," << cell.at.column;
    EXPECT_EQ(found->kind, cell.kind) << cell.at.row << "," << cell.at.column;
    EXPECT_DOUBLE_EQ(found->number, cell.number) << cell.at.row << "," << cell.at.column;
    EXPECT_EQ(found->text, cell.text);
    EXPECT_EQ(found->formula, cell.formula);
  }
  // Iteration turned on by "true", with the usual count and change.
  EXPECT_TRUE(workbook.calculation().iterate);
  EXPECT_EQ(workbook.calculation().maxIterations, 100);
  EXPECT_DOUBLE_EQ(workbook.calculation().maxChange, 0.001);
  // The used area starts at A2; an error cell is an empty element.
  const DataFrame frame = Reader::excelTable(path, L"Raw", L"", true);
  // The header is row 2, the first row of the used area. A2 and D2 hold no cell, so their columns
  // get made names from their place, Col1 and Col4, while the other two take the texts of B2 and
  // C2.
  EXPECT_EQ(frame.getColNames(), (StringVector{L"Col1", L"name", L"line\rbreak", L"Col4"}));
  // A3 has no cell and A4 holds #N/A; both come out as empty elements, though the cell itself
  // keeps the error.
  EXPECT_EQ(texts(frame, 0), (std::vector<WString>{L"<empty>", L"<empty>"}));
}

TEST_F(WorkbookFiles, ARowsCellsAreItsOwnCellElementsAsOpenpyxlReadsThem) {
  // Blanks and a comment between cells, an empty row, cells without an
  // address after one with it, entities in texts and formulas, and a cell
  // element inside a row's extension list, which is no cell of the row.
  kelvo::test::writePackage(
      utf8PathOf("rows.xlsx"),
      kelvo::test::rawWorkbookParts(
          {{"Rows", "<row r=\"1\">\n  <c r=\"A1\"><v>1</v></c>\n  <!-- between -->\n"
                    "  <c r=\"B1\" t=\"inlineStr\"><is><t>a &amp; b</t></is></c>\n</row>\n"
                    "<row r=\"3\"/>\n"
                    "<row r=\"4\"><c r=\"B4\"><v>2</v></c>\n  <c><f>A1&amp;\"&lt;\"</f></c>"
                    "<extLst><ext uri=\"{0}\"><c r=\"F4\"><v>9</v></c></ext></extLst></row>"}}));
  std::string listing;
  EXPECT_EQ(kelvo::test::runPeerWorkbookScript("sheets '" + utf8PathOf("rows.xlsx") + "'", &listing),
            0)
      << listing;
  // After openpyxl's warning that it drops the extension: no column F.
  const std::size_t sheet = listing.find("sheet Rows\n");
  // Without this stop, substr would throw std::out_of_range when the sheet line is not found.
  ASSERT_NE(sheet, std::string::npos) << listing;
  // Each row is a line of four fields parted by bars, and rows 2 and 3 show as empty. Row 4 reads
  // as an empty A4, 2 in B4, the formula in C4 and an empty D4; a cell in column F would have made
  // the lines longer.
  EXPECT_EQ(listing.substr(sheet), "sheet Rows\n  1|a & b||\n  |||\n  |||\n  |2|=A1&\"<\"|\n");
  const Xlsx::SheetCells cells = Xlsx::Workbook(pathOf("rows.xlsx")).readCells(0);
  // Two cells from row 1 and two from row 4: the row without children adds none, and neither does
  // the one in the extension list.
  ASSERT_EQ(cells.cells.size(), 4u);
  EXPECT_EQ(cells.cells[0].position, (Xlsx::CellPosition{0, 0}));
  EXPECT_DOUBLE_EQ(cells.cells[0].number, 1);
  EXPECT_EQ(cells.cells[1].position, (Xlsx::CellPosition{0, 1}));
  EXPECT_EQ(cells.cells[1].text, L"a & b");
  EXPECT_EQ(cells.cells[2].position, (Xlsx::CellPosition{3, 1}));
  EXPECT_DOUBLE_EQ(cells.cells[2].number, 2);
  // The cell without an address follows B4, so it takes the next column and becomes C4.
  EXPECT_EQ(cells.cells[3].position, (Xlsx::CellPosition{3, 2}));
  EXPECT_EQ(cells.cells[3].formula, L"A1&\"<\"");
}

TEST_F(WorkbookFiles, CellTextsComeWholeWhateverPiecesTheXmlGivesThemIn) {
  // Runs beside a phonetic run, CDATA sections, elements of a prefixed
  // namespace, and a text longer than the pieces the part is read in.
  const std::string longText(100000, 'x');
  std::map<std::string, std::string> parts = kelvo::test::rawWorkbookParts({{"Texts", ""}});
  // This takes the place of the empty sheet that rawWorkbookParts made; the other parts of the
  // package stay as they were.
  parts["xl/worksheets/sheet1.xml"] =
      "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<x:sheetData><x:row r=\"1\">"
      "<x:c r=\"A1\" t=\"inlineStr\"><x:is><x:r><x:rPr/><x:t>ri</x:t><x:t>no</x:t></x:r>"
      "<x:r><x:t>ch</x:t></x:r><x:rPh><x:t>phonetic</x:t></x:rPh></x:is></x:c>"
      "<x:c r=\"B1\"><x:v><![CDATA[2.5]]></x:v></x:c>"
      "<x:c r=\"C1\"><x:f><![CDATA[A1&\"<\"]]>&amp;B1</x:f></x:c>"
      "<x:c r=\"D1\" t=\"inlineStr\"><x:is><x:t>" + longText + "&amp;</x:t></x:is></x:c>"
      "</x:row></x:sheetData></x:worksheet>";
  kelvo::test::writePackage(utf8PathOf("texts.xlsx"), parts);
  const Xlsx::SheetCells cells = Xlsx::Workbook(pathOf("texts.xlsx")).readCells(0);
  ASSERT_EQ(cells.cells.size(), 4u);
  // Only the first text element of a run counts: "ri" from the first run and "ch" from the second
  // make "rich". The second text "no" in the first run and the phonetic run are left out.
  EXPECT_EQ(cells.cells[0].text, L"rich");
  EXPECT_EQ(cells.cells[1].kind, Xlsx::CellKind::Number);
  EXPECT_DOUBLE_EQ(cells.cells[1].number, 2.5);
  // The formula is put together from a CDATA section, whose "&" and "<" are taken literally, and
  // the text after it, whose entity is decoded.
  EXPECT_EQ(cells.cells[2].formula, L"A1&\"<\"&B1");
  // The "&" after the 100,000 letters shows that neither the length nor an entity behind it cuts
  // the text short.
  EXPECT_EQ(cells.cells[3].text, WString(std::wstring(longText.begin(), longText.end()) + L"&"));
}

TEST_F(WorkbookFiles, BadInputIsAClearErrorNamingIt) {
  const WString good = pathOf("good.xlsx");
  Writer::excelFile(sampleFrame(), good);
  const WString text = pathOf("text.xlsx");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a case below opens it.
  std::ofstream(utf8PathOf("text.xlsx")) << "a,b\n1,2\n";
  const WString zipOnly = pathOf("zip.xlsx");
  {
    // a zip archive that is no workbook: a workbook whose package part
    // names were changed
    std::string bytes;
    std::ifstream in(utf8PathOf("good.xlsx"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A zip archive holds each part name twice, in the local header and in the central directory,
    // so all occurrences are changed. The new name has the same 11 bytes, which keeps the recorded
    // offsets valid, and it no longer matches, which ends the loop.
    for (std::size_t at = bytes.find("_rels/.rels"); at != std::string::npos;
         at = bytes.find("_rels/.rels", at))
      bytes.replace(at, 11, "_rels/.relz");
    std::ofstream(utf8PathOf("zip.xlsx"), std::ios::binary) << bytes;
    // A zip archive is found by the record at its end, so its first half no longer counts as an
    // archive.
    std::ofstream(utf8PathOf("cut.xlsx"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  // Sheet parts that declare a document type, that end before their root
  // does, and whose rows go back.
  const std::pair<const char*, std::string> badSheets[] = {
      {"doctype.xlsx", R"(<!DOCTYPE worksheet [<!ENTITY e "x">]><worksheet/>)"},
      {"ended.xlsx", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v>"},
      {"back.xlsx", R"(<worksheet><sheetData><row r="2"/><row r="1"/></sheetData></worksheet>)"},
  };
  for (const auto& [name, sheet] : badSheets) {
    // Only the sheet part is replaced in an otherwise regular package, so the failure must come
    // from that part.
    std::map<std::string, std::string> parts = kelvo::test::rawWorkbookParts({{"Sheet1", ""}});
    parts["xl/worksheets/sheet1.xml"] = sheet;
    kelvo::test::writePackage(utf8PathOf(name), parts);
  }
  // Each call is paired with words its message must hold. The range cases use the good workbook,
  // whose cells fill A1:C4: A0 has a row before the first, XFE is one column past the grid's last,
  // XFD, and E1:F9 shares no cell with the used area, unlike A1:Z100, which is cut to it.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { Reader::excelTable(text, L"", L"", true); },
       "is not a workbook: it is no zip archive"},
      {[&] { Reader::excelTable(pathOf("cut.xlsx"), L"", L"", true); },
       "cut.xlsx' is not a workbook: it is no zip archive"},
      {[&] { Reader::excelTable(zipOnly, L"", L"", true); },
       "is not a workbook: its package names no workbook part"},
      {[&] { Reader::excelTable(pathOf("none.xlsx"), L"", L"", true); }, "none.xlsx"},
      {[&] { Reader::excelTable(pathOf("doctype.xlsx"), L"", L"", true); },
       "doctype.xlsx:xl/worksheets/sheet1.xml' declares a document type, which is not accepted"},
      {[&] { Reader::excelTable(pathOf("ended.xlsx"), L"", L"", true); },
       "ended.xlsx:xl/worksheets/sheet1.xml' is no well-formed XML"},
      {[&] { Reader::excelTable(pathOf("back.xlsx"), L"", L"", true); },
       "Sheet 'Sheet1' of workbook '" + utf8PathOf("back.xlsx") +
           "' has rows out of order or off the grid"},
      {[&] { Reader::excelTable(good, L"Missing", L"", true); }, "has no sheet 'Missing'"},
      {[&] { Reader::excelTable(good, L"Sheet1", L"A0:B2", true); },
       "'A0:B2' is no cell range of sheet 'Sheet1'"},
      {[&] { Reader::excelTable(good, L"Sheet1", L"A1:XFE2", true); },
       "'A1:XFE2' is no cell range"},
      {[&] { Reader::excelTable(good, L"Sheet1", L"E1:F9", true); },
       "The range 'E1:F9' lies outside the cells of sheet 'Sheet1' of workbook"},
  };
  // The message is searched for the words rather than compared whole, as it may also hold the path
  // of the temporary directory. ADD_FAILURE records a call that did not throw and lets the other
  // cases run.
  for (const auto& [call, words] : cases) {
    try {
      call();
      ADD_FAILURE() << words;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
  }
}

TEST_F(WorkbookFiles, SheetsAreAddedToAndReplacedInAWorkbookThatExists) {
  const WString path = pathOf("book.xlsx");
  // The first call creates the file, the one for Results adds a sheet to it, and the last one
  // names "data", which matches Data in spite of its case and replaces that sheet's cells.
  Writer::excelFile(sampleFrame(), path, L"Data");
  DataFrame results;
  results.append(DataFrameColumn(L"r2", Vector{0.75}));
  Writer::excelFile(results, path, L"Results");
  DataFrame replaced;
  replaced.append(DataFrameColumn(L"only", StringVector{L"x", L"y"}));
  Writer::excelFile(replaced, path, L"data");

  const Xlsx::Workbook workbook(path);
  ASSERT_EQ(workbook.sheets().size(), 2u);
  // The replaced sheet keeps its place and the spelling it was created with, not the "data" of the
  // later call.
  EXPECT_EQ(workbook.sheets()[0].name, L"Data");
  EXPECT_EQ(workbook.sheets()[1].name, L"Results");
  EXPECT_EQ(texts(Reader::excelTable(path, L"Data", L"", true), 0),
            (std::vector<WString>{L"x", L"y"}));
  EXPECT_EQ(texts(Reader::excelTable(path, L"Results", L"", true), 0),
            std::vector<WString>{L"0.75"});

  // A peer reads the rewritten package.
  std::string listing;
  const int status =
      kelvo::test::runPeerWorkbookScript("sheets '" + utf8PathOf("book.xlsx") + "'", &listing);
  EXPECT_EQ(status, 0) << listing;
  // The whole listing is compared, so a column left over from the replaced three-column sheet
  // would show.
  EXPECT_EQ(listing, "sheet Data\n  only\n  x\n  y\nsheet Results\n  r2\n  0.75\n");
}

TEST_F(WorkbookFiles, WritingKeepsTablesAndRefusesWhatItCannotWrite) {
  const WString peer = peerWorkbook("openpyxl");
  ASSERT_FALSE(peer.empty());
  // The sheet with a table is not replaced; a new sheet keeps the table.
  EXPECT_THROW(Writer::excelFile(sampleFrame(), peer, L"Model sheet"), Exception);
  Writer::excelFile(sampleFrame(), peer, L"Out");
  const Xlsx::Workbook workbook(peer);
  // Two sheets from the peer and Out; the refused write before it added nothing.
  EXPECT_EQ(workbook.sheets().size(), 3u);
  EXPECT_EQ(workbook.readTables().size(), 1u);
  EXPECT_EQ(Reader::excelTable(peer, L"Out", L"", true).getNumRows(), 3u);
  // The first two calls fail by their sheet names, one with a slash and one empty. The third gives
  // no sheet name and fails because its directory does not exist: the writer does not create it.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { Writer::excelFile(sampleFrame(), pathOf("a.xlsx"), L"a/b"); },
       "The sheet name 'a/b' is not accepted"},
      {[&] { Writer::excelFile(sampleFrame(), pathOf("a.xlsx"), L""); },
       "The sheet name '' is not accepted"},
      {[&] { Writer::excelFile(sampleFrame(), pathOf("no/such/dir.xlsx")); }, "cannot be written"},
  };
  for (const auto& [call, words] : cases) {
    try {
      call();
      ADD_FAILURE() << words;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
  }
}

TEST_F(WorkbookFiles, WritingASheetRemovesOnlyAPartThatIsACalculationChain) {
  // A calculation chain, and a second relationship of that kind that names
  // the part of sheet Other.
  std::map<std::string, std::string> parts = kelvo::test::rawWorkbookParts(
      {{"Data", R"(<row r="1"><c r="A1"><v>1</v></c></row>)"},
       {"Other", R"(<row r="1"><c r="A1"><v>2</v></c></row>)"}});
  const std::string kind =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
  // A reference into the map, so the insertion edits the part itself; std::map keeps it valid
  // while other parts are added.
  std::string& relationships = parts["xl/_rels/workbook.xml.rels"];
  // The entries go in just before the closing tag, so they lie inside the root element. Both have
  // the same type and differ in their target: a real chain for rId8, the part of sheet Other for
  // rId9.
  relationships.insert(relationships.rfind("</Relationships>"),
                       "<Relationship Id=\"rId8\" Type=\"" + kind +
                           "\" Target=\"calcChain.xml\"/><Relationship Id=\"rId9\" Type=\"" +
                           kind + "\" Target=\"worksheets/sheet2.xml\"/>");
  std::string& types = parts["[Content_Types].xml"];
  // Only calcChain.xml is declared with the calculation chain's content type; the worksheet that
  // rId9 points to gets no such entry here.
  types.insert(types.rfind("</Types>"),
               "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
               "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>");
  parts["xl/calcChain.xml"] =
      R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)";
  kelvo::test::writePackage(utf8PathOf("chain.xlsx"), parts);

  const WString path = pathOf("chain.xlsx");
  Writer::excelFile(sampleFrame(), path, L"Out");
  const Xlsx::Workbook workbook(path);
  EXPECT_FALSE(workbook.package().has("xl/calcChain.xml"));
  const std::string rewritten = workbook.package().read("xl/_rels/workbook.xml.rels");
  EXPECT_EQ(rewritten.find("Id=\"rId8\""), std::string::npos) << rewritten;
  // This relationship must outlive the write although its type says calculation chain: removing
  // its target as one would take the cells of sheet Other with it, which the read of Other below
  // would show.
  EXPECT_NE(rewritten.find("Id=\"rId9\""), std::string::npos) << rewritten;
  ASSERT_EQ(workbook.sheets().size(), 3u);
  EXPECT_EQ(texts(Reader::excelTable(path, L"Other", L"", false), 0),
            std::vector<WString>{L"2"});
  EXPECT_EQ(Reader::excelTable(path, L"Out", L"", true).getNumRows(), 3u);
}

// Formulas stored over a range (t="array") are listed with their ranges:
// an array formula, or a dynamic-array formula where the cell's metadata
// block (its cm attribute, counted from 1) holds a record of the type
// XLDAPR with fDynamic set. Cell C1's block is such a one; E1's names a
// type of another name, H1's an XLDAPR record with fDynamic="0". A range
// that does not start at its formula's cell (F1) stands for that cell
// alone. The sheet's used range takes in the ranges, listed or not.
TEST_F(WorkbookFiles, ArrayFormulasAreListedWithTheirRangesAndKinds) {
  std::map<std::string, std::string> parts = kelvo::test::rawWorkbookParts(
      {{"S", R"(<row r="1"><c r="A1"><f>B1*2</f></c>)"
             R"(<c r="B1"><f t="array" ref="B1:B3">C1:C3*2</f><v>2</v></c>)"
             R"(<c r="C1" cm="1"><f t="array" ref="C1:D2">SEQUENCE(2,2)</f></c>)"
             R"(<c r="E1" cm="2"><f t="array" ref="E1:E2">C1:C2</f></c>)"
             R"(<c r="F1"><f t="array" ref="A5:A6">1</f></c>)"
             R"(<c r="G1"><f t="array" ref="G1:G9">G1</f></c>)"
             R"(<c r="H1" cm="3"><f t="array" ref="H1:H2">C1:C2</f></c></row>)"
             R"(<row r="2"><c r="B2"><v>4</v></c></row>)"}});
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string& links = parts["xl/_rels/workbook.xml.rels"];
  links.insert(links.rfind("</Relationships>"), "<Relationship Id=\"rId9\" Type=\"" +
                                                     relationships +
                                                     "/sheetMetadata\" Target=\"metadata.xml\"/>");
  // A cell's cm and the t of a record count from 1, but v counts from 0. So cm="1" leads to t="1",
  // v="0": type XLDAPR and its first block, with fDynamic="1". cm="2" leads to the second type,
  // XLRICHVALUE, and cm="3" to the second XLDAPR block, with fDynamic="0".
  parts["xl/metadata.xml"] =
      R"(<metadata xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
      R"(xmlns:xda="http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray">)"
      R"(<metadataTypes count="2"><metadataType name="XLDAPR"/><metadataType name="XLRICHVALUE"/>)"
      R"(</metadataTypes><futureMetadata name="XLDAPR" count="2">)"
      R"(<bk><extLst><ext><xda:dynamicArrayProperties fDynamic="1"/></ext></extLst></bk>)"
      R"(<bk><extLst><ext><xda:dynamicArrayProperties fDynamic="0"/></ext></extLst></bk>)"
      R"(</futureMetadata><cellMetadata count="3"><bk><rc t="1" v="0"/></bk>)"
      R"(<bk><rc t="2" v="0"/></bk><bk><rc t="1" v="1"/></bk></cellMetadata></metadata>)";
  kelvo::test::writePackage(utf8PathOf("arrays.xlsx"), parts);

  const Xlsx::Workbook workbook(pathOf("arrays.xlsx"));
  const Xlsx::SheetCells cells = workbook.readCells(0);
  // The result is dereferenced without a check, so the texts given here must be valid ranges.
  const auto range = [](const wchar_t* text) { return *Xlsx::parseCellRange(text); };
  // Listed in the order of the cells in the sheet. A1 is missing because its formula is a plain
  // one, and F1 stands alone in place of its stated A5:A6.
  const std::pair<Xlsx::CellRange, bool> expected[] = {
      {range(L"B1:B3"), false}, {range(L"C1:D2"), true}, {range(L"E1:E2"), false},
      {range(L"F1"), false},    {range(L"G1:G9"), false}, {range(L"H1:H2"), false}};
  // Asserted so that the loop cannot index past the end of a shorter list.
  ASSERT_EQ(cells.arrayFormulas.size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    EXPECT_EQ(cells.arrayFormulas[k].range, expected[k].first) << k;
    EXPECT_EQ(cells.arrayFormulas[k].dynamic, expected[k].second) << k;
  }
  EXPECT_EQ(cells.find({0, 1})->formula, L"C1:C3*2");
  EXPECT_EQ(cells.find({1, 1})->formula, L"");  // a cell of the block: its cached value only
  // The cells themselves reach only to H1 and B2; row 9 comes from the range G1:G9, and column H
  // from the last formula.
  EXPECT_EQ(cells.usedRange(), range(L"A1:H9"));
}
