#include "platform/vexarosdk/SQLTransformer.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

DataFrame trainingTable() {
  DataFrame frame = vexaro_test::lineX();
  frame.append(vexaro_test::lineY()(Util::all, std::size_t{0}));
  frame.setName(L"train");
  return frame;
}

TEST(SQLTransformerTest, SelectsFromFramesNamedAsTables) {
  SQLTransformer transformer;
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

TEST(SQLTransformerTest, RunsOnlyOneReadingSelect) {
  const wchar_t* refused[] = {
      L"ATTACH DATABASE 'a.db' AS a",
      L"PRAGMA table_info(train)",
      L"DELETE FROM train",
      L"SELECT 1; DELETE FROM train",
      L"SELECT load_extension('x')",
      L"SELECT * FROM missing",
      L"",
  };
  for (const wchar_t* query : refused) {
    SCOPED_TRACE(toUtf8(query));
    SQLTransformer transformer;
    transformer.setQuery(query);
    EXPECT_THROW(transformer.transform(trainingTable()), Exception);
  }
}

}  // namespace
