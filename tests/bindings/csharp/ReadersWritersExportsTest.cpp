/*
 * Checks the reader and writer exports of the C# binding against real files, a SQLite database
 * reached through ODBC, and workbooks. Each test creates its inputs in the fixture's directory,
 * passes pointers to strings and frames, and takes ownership of the frames returned. Writers
 * return nothing, so their success is seen by reading the output back and their failure by the
 * recorded reports. Readers also signal failure with a null result.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ReadersWritersExports.h"
#include "support/SqliteOdbc.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace Vexaro;

class ReadersWritersExports : public RecordingCallbacks {
 protected:
  WString pathOf(const char* name) const { return WString((directory_.path() / name).wstring()); }
  // Binary mode keeps the newlines as given on every platform. The stream is a temporary, so it is
  // flushed and closed at the end of its statement, before the path is returned to a reader.
  WString write(const char* name, const char* bytes) const {
    std::ofstream(directory_.path() / name, std::ios::binary) << bytes;
    return pathOf(name);
  }

 private:
  // GoogleTest constructs a new fixture object for each test, so files with the same name in two
  // tests do not meet.
  kelvo::test::TempDirectory directory_;
};

TEST_F(ReadersWritersExports, NullTextsAreReportedAndNothingIsCalled) {
  const WString text(L"x");
  const WString password(L"secret");
  // Six arguments are valid and the last is null, so the check has to reach the end of the list.
  EXPECT_EQ(CSharp_Vexaro_Reader_msSQLDatabase(&text, &text, 1, &text, &password, &text, nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  EXPECT_TRUE(reports().exceptions.empty());  // the refusing member never ran
  forgetReports();
  // Both arguments are null, yet one message is expected: checking stops at the first.
  CSharp_Vexaro_Writer_excelFile__SWIG_0(nullptr, nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ReadersWritersExports, FailuresKeepPasswordsOutOfTheReport) {
  // The test's own driver list has no SQL Server or Oracle driver.
  kelvo::test::sqliteOdbcConnection(std::wstring(pathOf("unused.db")));
  const WString text(L"x");
  const WString password(L"secret");
  DataFrame frame;
  frame.append(IntVector{1});
  EXPECT_EQ(CSharp_Vexaro_Reader_msSQLDatabase(&text, &text, 0, &text, &password, &text, &text),
            nullptr);
  CSharp_Vexaro_Writer_oracleDatabase__SWIG_1(&frame, &text, &text, &text, &password, &text);
  // Requiring both reports first keeps the loop below from passing on an empty list.
  ASSERT_EQ(reports().exceptions.size(), 2u);
  for (const std::string& report : reports().exceptions)
    EXPECT_EQ(report.find("secret"), std::string::npos) << report;
}

TEST_F(ReadersWritersExports, FlagsAndNewFramesOfEachRead) {
  const WString path = write("t.csv", "a,b\n1,2\n");
  // A nonzero flag counts as true, so 2 turns the header on just as 1 would. With 0 the names line
  // becomes data, giving two rows.
  std::unique_ptr<DataFrame> headed(CSharp_Vexaro_Reader_textFile__SWIG_1(&path, 2));
  ASSERT_NE(headed, nullptr);
  EXPECT_EQ(headed->getColNames(), (StringVector{L"a", L"b"}));
  std::unique_ptr<DataFrame> plain(CSharp_Vexaro_Reader_textFile__SWIG_1(&path, 0));
  EXPECT_EQ(plain->getNumRows(), 2u);
  std::unique_ptr<DataFrame> again(CSharp_Vexaro_Reader_textFile__SWIG_0(&path));
  // The headed frame is still alive here, so a different address proves that a new frame was made.
  EXPECT_NE(again.get(), headed.get());
  const WString out = pathOf("out.json");
  CSharp_Vexaro_Writer_jsonFile(headed.get(), &out);
  std::unique_ptr<DataFrame> read(CSharp_Vexaro_Reader_jsonFile__SWIG_0(&out));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getColNames(), headed->getColNames());
  std::unique_ptr<WString> text(CSharp_Vexaro_Reader_iTextToString(&path));
  EXPECT_EQ(*text, L"a,b\n1,2\n");
  const WString missing = pathOf("missing.xml");
  EXPECT_EQ(CSharp_Vexaro_Reader_xmlFile(&missing), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(ReadersWritersExports, DatabasesAreReadAndWrittenThroughTheExports) {
  const WString connection(kelvo::test::sqliteOdbcConnection(std::wstring(pathOf("t.db"))));
  DataFrame frame;
  // The column is appended without a name and is stored as Col1, which the query below relies on.
  frame.append(IntVector{1, 2, 3});
  const WString table(L"numbers");
  CSharp_Vexaro_Writer_odbcDatabase__SWIG_1(&frame, &connection, &table);
  // The parameter text supplies 1 for the placeholder, so of 1, 2 and 3 the rows 2 and 3 remain.
  const WString query(L"SELECT Col1 FROM numbers WHERE Col1 > ?"), parameters(L"min=1;");
  std::unique_ptr<DataFrame> read(
      CSharp_Vexaro_Reader_odbcDatabase(&connection, &query, &parameters));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getNumRows(), 2u);
  const WString writing(L"DELETE FROM numbers"), none;
  EXPECT_EQ(CSharp_Vexaro_Reader_odbcDatabase(&connection, &writing, &none), nullptr);
  const WString access = pathOf("t.mdb");
  CSharp_Vexaro_Writer_msAccessDatabase__SWIG_1(&frame, &access, &table);
  EXPECT_EQ(reports().exceptions,
            (std::vector<std::string>{"A query may only read.",
                                      "Access database targets are not supported: no library "
                                      "here creates Access databases or tables."}));
}

TEST_F(ReadersWritersExports, WorkbooksAreWrittenAndReadThroughTheExports) {
  const WString csv = write("t.csv", "a,b\n1,x\n2,y\n");
  std::unique_ptr<DataFrame> frame(CSharp_Vexaro_Reader_textFile__SWIG_0(&csv));
  const WString book = pathOf("t.xlsx");
  const WString sheet(L"Data");
  CSharp_Vexaro_Writer_excelFile__SWIG_0(frame.get(), &book);
  // Writing a second sheet to the same path must add to the workbook; Sheet1 from the line above
  // is read again further down.
  CSharp_Vexaro_Writer_excelFile__SWIG_1(frame.get(), &book, &sheet);
  const WString range(L"A1:B2");
  const WString selection(L"Data!A1:B2");
  const WString none;
  // A1:B2 spans the names row and one record. With the header flag on, the names come from row 1
  // and cell (0, 1) is the x of the first record.
  std::unique_ptr<DataFrame> read(
      CSharp_Vexaro_Reader_excelTableQuery(&book, &sheet, &range, 1, &selection, &none));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getColNames(), (StringVector{L"a", L"b"}));
  EXPECT_EQ((*read)(0, 1).toString(), L"x");
  std::unique_ptr<DataFrame> first(CSharp_Vexaro_Reader_excelTable(&book, &none, &none, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getNumRows(), 3u);  // Sheet1, kept beside Data, without a header
  const WString missing(L"Missing");
  EXPECT_EQ(CSharp_Vexaro_Reader_excelTable(&book, &missing, &none, 1), nullptr);
  ASSERT_EQ(reports().exceptions.size(), 1u);
  EXPECT_NE(reports().exceptions[0].find("has no sheet 'Missing'"), std::string::npos);
}
