/*
 * Fits a linear model on the line data and hands it to the regression reporter with varying export
 * settings. The ExportInfo paired with a record's name decides where that record goes: into the
 * returned JSON, a table of the result database, a CSV file, an ODBC table or a workbook sheet.
 * Records written outside the JSON are read back from their target and compared with the known
 * fit.
 */
#include "platform/vexarosdk/Reporter.h"

#include "VexaroTestFrames.h"
#include "platform/pellum/Reader.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "support/SqliteOdbc.h"
#include "support/TempDirectory.h"

#include <cstdio>
#include <fstream>

namespace {

using namespace Vexaro;

std::shared_ptr<Supervised::Modelable> reportedLine() {
  return std::make_shared<Regression::LinearModel::Model>(
      Regression::LinearModel::Estimator().fit(vexaro_test::lineX(), vexaro_test::lineY()));
}

// Keeps the stage name, the model and its training frames fixed, so a test varies only the
// exports. The database may be null, as it is in every test but the one that stores records.
WString reportOf(const Kelvo::ExportList& exports, Database::IDatabase* database = nullptr) {
  return Kelvo::Reporter::regression(exports, L"fit1", database, reportedLine(),
                                     vexaro_test::lineX(), vexaro_test::lineY(), false, DataFrame(),
                                     L"");
}

TEST(ReporterTest, ReportsEachRecordInItsForm) {
  EXPECT_EQ(reportOf({}), L"null");
  Kelvo::ExportInfo asFrame;
  Kelvo::ExportInfo headed;
  // With this off, a record becomes an array of rows led by a row of column names, not a dataFrame
  // object.
  headed.asDataFrame = false;
  const web::json::value report =
      vexaro_test::parsedReport(reportOf({{L"predictions", asFrame}, {L"coefficients", headed}}));
  const web::json::value& frame = report.at("predictions");
  EXPECT_EQ(frame.at("objectType").as_string(), "dataFrame");
  EXPECT_EQ(frame.at("order").as_string(), "col");
  // The scored rows come first, so that a later stage can fit on them.
  EXPECT_EQ(frame.at("colNames").serialize(), "[\"x\",\"predictions\"]");
  // The data is held by column, so entry 1 is the whole predictions column with one value for each
  // of the eight rows.
  EXPECT_EQ(frame.at("data").at(1).size(), 8u);
  EXPECT_EQ(report.at("coefficients").at(0).serialize(), "[\"term\",\"coefficient\"]");
  EXPECT_THROW(reportOf(vexaro_test::plainExports({L"accuracy"})), Exception);
}

TEST(ReporterTest, StoresRecordsInTheResultDatabase) {
  Database::IDatabase database;
  database.openMixed();
  Kelvo::ExportInfo stored;
  stored.store = true;
  reportOf({{L"r2", stored}, {L"predictions", stored}}, &database);
  // A stored table is named by the stage name, a dot and the record's name.
  EXPECT_TRUE(database.tableExists(L"fit1.r2"));
  const DataFrame predictions = database.readDataFrame(L"fit1.predictions");
  EXPECT_EQ(predictions.getNumRows(), 8u);
  EXPECT_NEAR(database.readDataFrame(L"fit1.r2")(0, 0).toDouble(), 0.99887676718714502, 1e-13);
}

TEST(ReporterTest, WritesRecordsBoundToCsvFiles) {
  Kelvo::ExportInfo bound;
  bound.dataKind = L"csv";
  const std::string path = ::testing::TempDir() + "vexarosdk-coefficients.csv";
  std::wstring widePath;
  // The connection is a wide string, while the stream and the final removal use the narrow path,
  // so both forms are kept.
  decodeUtf8(path, widePath);
  bound.connection = WString(widePath);
  reportOf({{L"coefficients", bound}});
  std::ifstream in(path);
  std::string header, intercept;
  std::getline(in, header);
  std::getline(in, intercept);
  EXPECT_EQ(header, "term,coefficient");
  // Thirteen characters reach just past the comma to the first digit of the intercept, which
  // leaves the number's further digits out of the check.
  EXPECT_EQ(intercept.substr(0, 13), "(Intercept),1");
  std::remove(path.c_str());
}

TEST(ReporterTest, WritesRecordsBoundToOdbcTablesAndRefusesAccessFiles) {
  kelvo::test::TempDirectory directory;
  Kelvo::ExportInfo unnamed;
  unnamed.dataKind = Kelvo::Keyword::DATA_TYPE_ODBC;
  unnamed.connection = WString(kelvo::test::sqliteOdbcConnection(directory.path() / "out.db"));
  // Without a selection the table takes the record's name. The copy differs only in naming its own
  // table, with a space in it, so the query below has to quote it.
  Kelvo::ExportInfo named = unnamed;
  named.selection = L"fit r2";
  reportOf({{L"coefficients", unnamed}, {L"r2", named}});
  const DataFrame coefficients = Reader::odbcDatabase(unnamed.connection, L"coefficients", L"");
  EXPECT_EQ(coefficients.getColNames(), (StringVector{L"term", L"coefficient"}));
  EXPECT_EQ(coefficients(0, 0).toString(), L"(Intercept)");
  // The reader takes either a bare table name, as above, or a whole SELECT in the same argument.
  const DataFrame r2 = Reader::odbcDatabase(unnamed.connection, L"SELECT * FROM \"fit r2\"", L"");
  EXPECT_NEAR(r2(0, 0).toDouble(), 0.99887676718714502, 1e-13);

  Kelvo::ExportInfo access;
  access.dataKind = Kelvo::Keyword::DATA_TYPE_MSACCESS;
  access.connection = WString((directory.path() / "out.mdb").wstring());
  // The message is checked as well as the refusal, hence the try block; ADD_FAILURE catches the
  // case where nothing is thrown.
  try {
    reportOf({{L"r2", access}});
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Access database targets are not supported: no library here creates Access "
                 "databases or tables.");
  }
}

TEST(ReporterTest, WritesRecordsBoundToWorkbooksSheetBySheet) {
  const std::string path = ::testing::TempDir() + "vexarosdk-report.xlsx";
  std::wstring widePath;
  decodeUtf8(path, widePath);
  Kelvo::ExportInfo named;
  named.dataKind = L"excel";
  named.connection = WString(widePath);
  // The "!" ends the sheet name, and with no range after it the whole sheet is meant.
  named.selection = L"Terms!";
  Kelvo::ExportInfo unnamed = named;
  unnamed.selection = L"";
  // Without a header row the value itself stands in the first row, so it is read back below with
  // the header flag off.
  unnamed.withHeader = false;
  // Both records go to the same file, so writing the second sheet must leave the first in place.
  reportOf({{L"coefficients", named}, {L"r2", unnamed}});
  const DataFrame terms = Reader::excelTable(named.connection, L"Terms", L"", true);
  EXPECT_EQ(terms.getColNames(), (StringVector{L"term", L"coefficient"}));
  EXPECT_EQ(terms(0, 0).toString(), L"(Intercept)");
  EXPECT_NEAR(Reader::excelTable(named.connection, L"r2", L"", false)(0, 0).toDouble(),
              0.99887676718714502, 1e-13);
  Kelvo::ExportInfo ranged = named;
  // The sheet name alone is accepted as a target, but not with a cell range after it.
  ranged.selection = L"Terms!A1:B3";
  EXPECT_THROW(reportOf({{L"coefficients", ranged}}), Exception);
  // A quoted sheet name may hold "!" and, doubled, "'".
  Kelvo::ExportInfo quoted = named;
  // Unquoted, this is the sheet O'Br!en: the outer quotes go, the doubled quote becomes one, and
  // only the "!" after the closing quote ends the name.
  quoted.selection = L"'O''Br!en'!";
  reportOf({{L"coefficients", quoted}});
  EXPECT_EQ(Reader::excelTable(named.connection, L"O'Br!en", L"", true).getColNames(),
            (StringVector{L"term", L"coefficient"}));
  quoted.selection = L"'O''Br!en'!A1";
  EXPECT_THROW(reportOf({{L"coefficients", quoted}}), Exception);
  std::remove(path.c_str());
}

}  // namespace
