/*
 * Checks how a data source description is turned into a frame, for CSV files, workbooks, ODBC
 * databases and OData services. The fixture makes a temporary data folder, points the engine's
 * dataPath at it and supplies a CSV source that tests then alter property by property. File
 * connections are resolved inside that folder, and failures are compared by their full message.
 * Database and service tests write their own SQLite data or run a local server whose recorded
 * requests show what was actually sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/input/ReadDataSource.h"
#include "platform/pellum/Writer.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "support/FixtureServer.h"
#include "support/SourceResults.h"
#include "support/SqliteOdbc.h"
#include "support/TempDirectory.h"

namespace Vexaro::Kelvo {
namespace {

// The constructor fills the folder before each test body runs, so sales.csv is present with a
// header line and two data rows.
class ReadDataSourceTest : public ::testing::Test {
 protected:
  ReadDataSourceTest() {
    engine.settings.dataPath = data.path().wstring();
    std::ofstream(data.path() / "sales.csv") << "x,y\n1,2\n3,4\n";
  }

  // Other kinds of source start from this one too and overwrite the data type afterwards. The name
  // "sales" is what the expected messages quote.
  std::shared_ptr<DataSource> csvSource(const std::wstring& connection) {
    auto source = DataSource::create();
    source->name = L"sales";
    source->stringProperties[Keyword::DATA_TYPE] = Keyword::DATA_TYPE_CSV;
    source->stringProperties[L"connection"] = connection;
    return source;
  }

  kelvo::test::TempDirectory data;
  ModelDescription engine;
};

TEST_F(ReadDataSourceTest, ReadsACsvFileOfTheDataFolderWithOrWithoutHeader) {
  auto source = csvSource(L"sales.csv");
  const DataFrame withHeader = readDataSource(engine, source);
  EXPECT_EQ(withHeader.getColNames(), (StringVector{L"x", L"y"}));
  EXPECT_EQ(withHeader.getNumRows(), 2u);
  // With no header the line "x,y" counts as data, giving 3 rows instead of 2. The value 2 further
  // down behaves like the unset property: the header line is taken as names again.
  source->numberProperties[L"headerExists"] = 0;
  EXPECT_EQ(readDataSource(engine, source).getNumRows(), 3u);
  source->numberProperties[L"headerExists"] = 2;
  EXPECT_EQ(readDataSource(engine, source).getNumRows(), 2u);
}

TEST_F(ReadDataSourceTest, RefusesFilesOutsideTheDataFolderWithoutNamingThem) {
  // Three ways out of the folder: climbing to its parent, an absolute path and a path with a drive
  // letter. The drive form must be refused on every platform, even where a backslash is an
  // ordinary character in a file name.
  for (const wchar_t* connection : {L"../sales.csv", L"/etc/passwd", L"C:\\x\\sales.csv"}) {
    try {
      readDataSource(engine, csvSource(connection));
      ADD_FAILURE() << "not refused";
    } catch (const Vexaro::Exception& e) {
      EXPECT_STREQ(e.what(), "Data source 'sales' lies outside the data folder.");
    }
  }
}

// A reader's failure names the file as the model writes it, its source and
// the data folder it was looked for in.
TEST_F(ReadDataSourceTest, ReaderFailuresNameTheFileItsSourceAndTheDataFolder) {
  // The message shows the folder in its resolved form, so the expectation resolves it too;
  // otherwise a temporary path that contains a symbolic link would not match.
  const std::string folder = std::filesystem::weakly_canonical(data.path()).string();
  try {
    readDataSource(engine, csvSource(L"./missing.csv"));
    FAIL() << "no failure";
  } catch (const Vexaro::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read file './missing.csv' of data source 'sales' in "
                                     "the data folder '" + folder +
                                         "': No such file or directory.");
    EXPECT_EQ(e.code(), Vexaro::FileAccess);
  }
}

TEST_F(ReadDataSourceTest, SkippedSourcesGiveEmptyFramesAndFaultsTheirExceptions) {
  EXPECT_THROW(readDataSource(engine, nullptr), NoSuchDatasource);
  EXPECT_THROW(readDataSource(engine, csvSource(L"")), NoConnectionInDatasource);
  // The same empty connection that threw just above is accepted here, so the export direction must
  // be looked at before the connection is required.
  auto exported = csvSource(L"");
  exported->stringProperties[L"direction"] = L"export";
  EXPECT_TRUE(readDataSource(engine, exported).empty());
  auto model = csvSource(L"sales.csv");
  // sales.csv exists and is readable, so the empty frame comes from the content kind, which a CSV
  // source does not deliver as rows.
  model->stringProperties[L"content"] = L"json-model";
  EXPECT_TRUE(readDataSource(engine, model).empty());
  auto wrongCase = csvSource(L"sales.csv");
  // Type names are compared with their case. An unrecognised type gives an empty frame rather than
  // an exception.
  wrongCase->stringProperties[Keyword::DATA_TYPE] = L"CSV";
  EXPECT_TRUE(readDataSource(engine, wrongCase).empty());
  // Inline data wins over everything else.
  exported->frame.append(Vector{1.0});
  // This source still has its export direction and empty connection, which gave an empty frame
  // earlier. The single inline cell is now returned in spite of both.
  EXPECT_EQ(readDataSource(engine, exported).getNumRows(), 1u);
}

TEST_F(ReadDataSourceTest, ReadsOdbcDatabasesAndODataServices) {
  const std::wstring database = kelvo::test::sqliteOdbcConnection(data.path() / "sales.db");
  DataFrame sales;
  sales.append(IntVector{1, 5, 9});
  sales.setColNames({L"units"});
  Writer::odbcDatabase(sales, database, L"sales");
  auto odbc = csvSource(database);
  odbc->stringProperties[Keyword::DATA_TYPE] = Keyword::DATA_TYPE_ODBC;
  odbc->stringProperties[L"selection"] = L"SELECT units FROM sales WHERE units > ?";
  // The parameter's value is text, yet the comparison has to act on numbers: of 1, 5 and 9, the
  // rows above 1 are 5 and 9.
  odbc->parameters = {{L"low", L"1"}};
  const DataFrame rows = readDataSource(engine, odbc);
  ASSERT_EQ(rows.getNumRows(), 2u);
  EXPECT_EQ(rows(0, 0).toInt(), 5);
  // The markers take the parameters in the model's order.
  odbc->stringProperties[L"selection"] = L"SELECT units FROM sales WHERE units > ? AND units < ?";
  // Both name orders are tried so that sorting by name cannot pass unnoticed. With zz = 1 and aa =
  // 9, sorted binding would ask for units above 9 and below 1 and return nothing, whereas the
  // listed order gives the single row 5.
  for (const auto& [first, second] : {std::pair{L"zz", L"aa"}, std::pair{L"aa", L"zz"}}) {
    odbc->parameters = {{first, L"1"}, {second, L"9"}};
    const DataFrame between = readDataSource(engine, odbc);
    ASSERT_EQ(between.getNumRows(), 1u);
    EXPECT_EQ(between(0, 0).toInt(), 5);
  }

  kelvo::test::FixtureServer server;
  // The next link is relative, so it has to be resolved against the service address to reach the
  // second response. Each page holds one row, which makes the expected total 2.
  server.respond("/svc/Sales",
                 kelvo::test::FixtureServer::response(
                     "200 OK", R"({"value":[{"units":1}],"@odata.nextLink":"Sales?page=2"})"));
  server.respond("/svc/Sales?page=2",
                 kelvo::test::FixtureServer::response("200 OK", R"({"value":[{"units":5}]})"));
  engine.settings.customHeaders[L"Authorization"] = L"Bearer t";
  const std::string origin = server.origin();
  // Widening character by character is enough here because the origin is plain ASCII.
  auto odata = csvSource(std::wstring(origin.begin(), origin.end()) + L"/svc");
  odata->stringProperties[Keyword::DATA_TYPE] = Keyword::DATA_TYPE_ODATA;
  odata->stringProperties[L"selection"] = L"Sales";
  EXPECT_EQ(readDataSource(engine, odata).getNumRows(), 2u);
  // Index 1 is the request for the second page, so this shows that the custom header goes along
  // when a next link is followed, not just on the first request.
  EXPECT_NE(server.requests().at(1).find("\r\nAuthorization:Bearer t\r\n"), std::string::npos);
}

// A custom header that would become further headers (or end its own name
// early), or that no request can carry, is refused naming it before the
// service is asked anything.
TEST_F(ReadDataSourceTest, RefusesCustomHeadersThatWouldForgeOthers) {
  kelvo::test::FixtureServer server;
  // The service would answer properly, so a header that slipped through would end in a successful
  // read and a recorded request, not in a connection failure that could be mistaken for a refusal.
  server.respond("/svc/Sales",
                 kelvo::test::FixtureServer::response("200 OK", R"({"value":[{"units":1}]})"));
  const std::string origin = server.origin();
  auto odata = csvSource(std::wstring(origin.begin(), origin.end()) + L"/svc");
  odata->stringProperties[Keyword::DATA_TYPE] = Keyword::DATA_TYPE_ODATA;
  odata->stringProperties[L"selection"] = L"Sales";
  // Shared middle part of the messages about names; each case adds the code point of the first
  // character that is not allowed, such as U+003A for a colon.
  const std::string token =
      " is not an HTTP token: it may hold letters, digits and !#$%&'*+-.^_`|~ only, not ";
  const std::string control = "The value of header 'X-Trace' holds a control character (U+";
  const std::string onlyTab = "): only a tab may stand in a header's value.";
  // The value with the null character is built with an explicit length of 6, since a plain literal
  // would stop after "v". A control character inside a name is expected in escaped form, so the
  // carriage return of "X\rY" appears as \x0D in the message.
  const struct {
    std::wstring name, value;
    std::string message;
  } cases[] = {
      {L"X-Trace", L"v@Header=Host:evil.example@Header=Authorization:Bearer forged",
       "The value of header 'X-Trace' holds '@Header=', which would begin another header."},
      {L"X-Trace", L"v\r\nAuthorization: Bearer forged", control + "000D" + onlyTab},
      {L"X-Trace", L"v\nHost: evil.example", control + "000A" + onlyTab},
      {L"X-Trace", std::wstring(L"v\0Host", 6), control + "0000" + onlyTab},
      {L"Host:evil.example@Header=X", L"v",
       "The header name 'Host:evil.example@Header=X'" + token + "U+003A."},
      {L"Authorization:Bearer forged", L"",
       "The header name 'Authorization:Bearer forged'" + token + "U+003A."},
      {L"X\rY", L"v", "The header name 'X\\x0DY'" + token + "U+000D."},
  };
  for (const auto& [name, value, message] : cases) {
    // The whole map is replaced, so each case is judged with exactly one header in place.
    engine.settings.customHeaders = {{name, value}};
    EXPECT_EQ(kelvo::test::failureOf([&] { readDataSource(engine, odata); }), message);
  }
  // Checked after all the cases: refusal has to come before any request, not after the service has
  // answered.
  EXPECT_TRUE(server.requests().empty());
  // A colon inside a value is its own.
  engine.settings.customHeaders = {{L"X-Trace", L"a:b"}};
  EXPECT_EQ(readDataSource(engine, odata).getNumRows(), 1u);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests().at(0).find("\r\nX-Trace:a:b\r\n"), std::string::npos);
  // Confirms that nothing from the refused headers lingers in the engine and joins the accepted
  // request.
  EXPECT_EQ(server.requests().at(0).find("forged"), std::string::npos);
}

TEST_F(ReadDataSourceTest, RefusesParametersThatWouldInjectOthers) {
  auto source = csvSource(L"sales.csv");
  // Semicolon and equals sign separate parameters and their values, so this one value would read
  // as p = 1 followed by a second parameter q = 2.
  source->parameters = {{L"p", L"1;q=2"}};
  try {
    readDataSource(engine, source);
    FAIL() << "not refused";
  } catch (const Vexaro::Exception& e) {
    EXPECT_STREQ(e.what(), "Parameter 'p' of data source 'sales' holds ';' or '='.");
  }
  // The name is held to the same rule as the value.
  source->parameters = {{L"a=b", L"1"}};
  EXPECT_THROW(readDataSource(engine, source), Vexaro::Exception);
}

TEST_F(ReadDataSourceTest, ReadsWorkbookRangesAsTablesItemsetsAndFittedModels) {
  const WString book((data.path() / "book.xlsx").wstring());
  DataFrame sales;
  sales.append(DataFrameColumn(L"x", IntVector{1, 2, 3}));
  sales.append(DataFrameColumn(L"y", Vector{2.5, 4.5, 6.5}));
  // Later calls to the writer add sheets to the same workbook; this sheet must still be there
  // after the others are written, since it is read back below.
  Writer::excelFile(sales, book, L"Data");
  DataFrame baskets;
  baskets.append(DataFrameColumn(L"first", StringVector{L"milk", L"bread"}));
  // The flags mark missing cells, so the second basket holds bread alone and the empty string
  // beside it is not an item.
  baskets.append(DataFrameColumn(L"second", StringVector{L"bread", L""}, {false, true}));
  Writer::excelFile(baskets, book, L"Baskets");
  DataFrame model;
  // The model's text is split over two rows to check that reading joins the pieces, {"a": and 1},
  // back into one cell.
  model.append(DataFrameColumn(L"part", StringVector{L"{\"a\":", L"1}"}));
  Writer::excelFile(model, book, L"Model");

  auto source = csvSource(L"book.xlsx");
  source->stringProperties[Keyword::DATA_TYPE] = Keyword::DATA_TYPE_EXCEL;
  // Row 1 supplies the column names, so A1:B3 leaves two data rows and the third record, in sheet
  // row 4, stays out.
  source->stringProperties[L"selection"] = L"Data!A1:B3";
  const DataFrame range = readDataSource(engine, source);
  EXPECT_EQ(range.getColNames(), (StringVector{L"x", L"y"}));
  ASSERT_EQ(range.getNumRows(), 2u);
  EXPECT_EQ(range(1, 1).toDouble(), 4.5);

  // A quoted sheet name may hold "!" and, doubled, "'".
  Writer::excelFile(sales, book, L"O'Br!en");
  source->stringProperties[L"selection"] = L"'O''Br!en'!A1:B2";
  const DataFrame quoted = readDataSource(engine, source);
  EXPECT_EQ(quoted.getColNames(), (StringVector{L"x", L"y"}));
  ASSERT_EQ(quoted.getNumRows(), 1u);
  EXPECT_EQ(quoted(0, 1).toDouble(), 2.5);
  // A quoted name without a range selects the whole sheet, hence all three records.
  source->stringProperties[L"selection"] = L"'O''Br!en'";
  EXPECT_EQ(readDataSource(engine, source).getNumRows(), 3u);
  // Without quotes the first "!" ends the sheet name, so the lookup is for "O'Br" and the message
  // names that part only.
  source->stringProperties[L"selection"] = L"O'Br!en";
  EXPECT_EQ(kelvo::test::failureOf([&] { readDataSource(engine, source); }),
            "Workbook 'book.xlsx' of data source 'sales' in the data folder '" +
                std::filesystem::weakly_canonical(data.path()).string() +
                "' has no sheet 'O'Br'.");

  source->stringProperties[L"selection"] = L"Baskets";
  source->stringProperties[L"content"] = L"itemset";
  const DataFrame items = readDataSource(engine, source);
  // Each sheet row remains one row of the frame, here one per basket.
  EXPECT_EQ(items.getNumRows(), 2u);
  EXPECT_EQ(items.getNumCols(), 2u);  // one indicator column per item: bread, milk

  source->stringProperties[L"selection"] = L"Model";
  source->stringProperties[L"content"] = L"json-model";
  const DataFrame fitted = readDataSource(engine, source);
  EXPECT_EQ(fitted(0, 0).toString(), L"{\"a\":1}");

  // The content kind has to be reset, because the source still carries "json-model" from the step
  // before and this check is about an ordinary table range.
  source->stringProperties[L"content"] = L"";
  source->stringProperties[L"selection"] = L"Missing!A1:B2";
  try {
    readDataSource(engine, source);
    FAIL() << "no failure";
  } catch (const Vexaro::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Workbook 'book.xlsx' of data source 'sales' in the data "
                                     "folder '" +
                                         std::filesystem::weakly_canonical(data.path()).string() +
                                         "' has no sheet 'Missing'.");
  }
}

}  // namespace
}  // namespace Vexaro::Kelvo
