/*
 * Runs SQL queries over data frames that act as tables, and checks both the rows returned and the
 * exact messages for refused queries. A frame's name is its table name, so frames must be named
 * before transform is called. The query is set first and judged when transform runs.
 */
#include "platform/vexarosdk/SQLTransformer.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

DataFrame trainingTable() {
  DataFrame frame = vexaro_test::lineX();
  // Picks all rows of the first column of lineY, which joins x as a second column.
  frame.append(vexaro_test::lineY()(Util::all, std::size_t{0}));
  frame.setName(L"train");
  return frame;
}

TEST(SQLTransformerTest, SelectsFromFramesNamedAsTables) {
  SQLTransformer transformer;
  // The condition keeps the rows with x from 5 to 8. ORDER BY is needed because SQL promises no
  // row order without it, and the loop below compares row by row.
  transformer.fromKelvoString(L"{\"query\": \"SELECT x, y FROM train WHERE y > 10 ORDER BY x\"}");
  const DataFrame result = transformer.transform(trainingTable());
  ASSERT_EQ(result.getNumRows(), 4u);
  ASSERT_EQ(result.getNumCols(), 2u);
  const double expected[][2] = {{5, 11.1}, {6, 13}, {7, 14.8}, {8, 17.2}};
  for (std::size_t row = 0; row < 4; ++row) {
    EXPECT_EQ(result(row, 0).toDouble(), expected[row][0]);
    EXPECT_EQ(result(row, 1).toDouble(), expected[row][1]);
  }
  const web::json::value report = vexaro_test::parsedReport(Kelvo::Reporter::sqlTransformation(
      vexaro_test::plainExports({L"transformedData"}), L"sql1", nullptr, transformer,
      DataFrameVector{trainingTable()}));
  EXPECT_EQ(report.at("transformedData").size(), 4u);
}

// A query runs only as one statement that reads: anything else is refused
// saying what is wrong with it, an unknown table with the tables there are
// (the frames' names, in their order).
TEST(SQLTransformerTest, RunsOnlyOneReadingSelect) {
  DataFrame other = trainingTable();
  other.setName(L"other");
  // The order matters: the messages about unknown tables list 'train' before 'other'.
  const DataFrameVector frames{trainingTable(), other};
  // Pairs each query with its full message. The load_extension query has the form of a SELECT, so
  // it passes the statement check and fails only when run. An unknown table is reported in the
  // query's own spelling, as 'Missing' shows.
  const struct {
    const wchar_t* query;
    const char* message;
  } refused[] = {
      {L"ATTACH DATABASE 'a.db' AS a", "The query must be one read-only SELECT statement."},
      {L"PRAGMA table_info(train)", "The query must be one read-only SELECT statement."},
      {L"DELETE FROM train", "The query must be one read-only SELECT statement."},
      {L"SELECT 1; DELETE FROM train", "The query must be one read-only SELECT statement."},
      {L"SELECT load_extension('x')",
       "The database failed running the SQL transformation: not authorized."},
      {L"", "The query must be one read-only SELECT statement."},
      {L"SELECT * FROM missing",
       "The query reads the unknown table 'missing'; the tables are 'train', 'other'."},
      {L"SELECT * FROM train JOIN Missing USING (x)",
       "The query reads the unknown table 'Missing'; the tables are 'train', 'other'."},
      {L"SELECT z FROM train", "SQLite refuses the query: no such column: z."},
      {L"SELEC x FROM train", "SQLite refuses the query: near \"SELEC\": syntax error."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(toUtf8(c.query));
    SQLTransformer transformer;
    // This stands outside the try block, so the setter has to accept even a query that transform
    // will refuse.
    transformer.setQuery(c.query);
    try {
      transformer.transform(frames);
      ADD_FAILURE() << "not refused";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
