/*
 * Runs SQL queries over data frames and splits frames into training, validation and test parts,
 * all through the flat C exports used from C#. The SQL tests build two small tables, pass them
 * with a query to a short-lived transformer and compare the resulting frame with known rows. The
 * partitioner tests set shares on one object, try some bad values, and then check the size and
 * content of the parts. Exceptions and null arguments are recorded in separate lists, and a test
 * that counts failures one by one clears them before the call it examines.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/PartitionersSqlExports.h"
#include "platform/pellum/DataFrameVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace partitioners_sql_exports {

using namespace Vexaro;

// A deleter type rather than a function pointer, so an SqlPtr can be built from the raw pointer
// alone and takes no extra space for the deleter in usual implementations.
struct SqlDelete {
  void operator()(SQLTransformer* transformer) const {
    CSharp_delete_Vexaro_SQLTransformer(transformer);
  }
};
using SqlPtr = std::unique_ptr<SQLTransformer, SqlDelete>;

// Takes the frame by value, so the rename applies to a copy and the caller's frame keeps its name.
DataFrame named(const wchar_t* name, DataFrame frame) {
  frame.setName(name);
  return frame;
}

// a (id 1 2 3, x 1.5 2.5 3.5) and b (id 1 3, name p q).
DataFrameVector joinTables() {
  DataFrame a;
  a.append(DataFrameColumn(L"id", IntVector{1, 2, 3}));
  a.append(DataFrameColumn(L"x", Vector{1.5, 2.5, 3.5}));
  DataFrame b;
  // The id 2 is absent here on purpose of the joins: an inner join with a gives 2 rows, while a
  // left join gives 3 with one name empty.
  b.append(DataFrameColumn(L"id", IntVector{1, 3}));
  b.append(DataFrameColumn(L"name", StringVector{L"p", L"q"}));
  DataFrameVector frames;
  frames.push_back(named(L"a", a));
  frames.push_back(named(L"b", b));
  return frames;
}

// The local text ends with this function while the query runs later, so the transformer has to
// keep its own copy of the string.
SqlPtr transformerWith(const wchar_t* query) {
  SqlPtr transformer(CSharp_new_Vexaro_SQLTransformer__SWIG_0());
  const WString text(query);
  CSharp_Vexaro_SQLTransformer_setQuery(transformer.get(), &text);
  return transformer;
}

// The temporary transformer lives until the end of the full expression, which covers the transform
// call. The returned frame has its own owner and outlives it; a refused query gives an empty
// pointer.
std::unique_ptr<DataFrame> run(const wchar_t* query, const DataFrameVector& frames) {
  return std::unique_ptr<DataFrame>(
      CSharp_Vexaro_SQLTransformer_transform__SWIG_1(transformerWith(query).get(), &frames));
}

// Turns every cell into text, so string and integer columns can be compared or collected in the
// same way.
StringVector texts(const DataFrame& frame, const wchar_t* name) {
  StringVector values;
  const DataFrameColumn column = frame(Util::all, name);
  for (std::size_t row = 0; row < column.size(); ++row) values.push_back(column[row].toString());
  return values;
}

class PartitionersSqlExports : public RecordingCallbacks {};

// The expected rows come from tests/bindings/csharp/reference/sql-reference.py
// (SQLite's Python module on the same tables).
TEST_F(PartitionersSqlExports, QueriesOverNamedFramesAgreeWithSqlite) {
  const DataFrameVector frames = joinTables();
  const auto joined =
      run(L"SELECT a.id, x, name FROM a JOIN b ON a.id = b.id ORDER BY a.id", frames);
  ASSERT_NE(joined, nullptr);
  // The column selected as a.id comes back as plain id, without its table prefix.
  EXPECT_EQ(joined->getColNames(), StringVector({L"id", L"x", L"name"}));
  expectNumbersNear(frameColumn(*joined, L"id"), {1, 3}, 0);
  expectNumbersNear(frameColumn(*joined, L"x"), {1.5, 3.5}, 0);
  EXPECT_EQ(texts(*joined, L"name"), StringVector({L"p", L"q"}));

  const auto outer =
      run(L"SELECT a.id, name FROM a LEFT JOIN b ON a.id = b.id ORDER BY a.id DESC", frames);
  ASSERT_NE(outer, nullptr);
  expectNumbersNear(frameColumn(*outer, L"id"), {3, 2, 1}, 0);
  // Rows are in descending id order, so row 1 is id 2, which has no partner in b. The SQL NULL
  // becomes an empty cell, not an empty string; row 2 is id 1 with name p.
  EXPECT_EQ((*outer)(1, 1).getTypeCode(), EmptyType);
  EXPECT_EQ((*outer)(2, 1).toString(), L"p");

  const auto summary =
      run(L"SELECT count(*) AS n, avg(x) AS mean, sum(x * x) AS squares FROM a", frames);
  ASSERT_NE(summary, nullptr);
  expectNumbersNear(frameColumn(*summary, L"n"), {3}, 0);
  expectNumbersNear(frameColumn(*summary, L"mean"), {2.5}, 1e-15);
  // 1.5, 2.5 and 3.5 squared are 2.25, 6.25 and 12.25, which add up to 20.75.
  expectNumbersNear(frameColumn(*summary, L"squares"), {20.75}, 1e-15);

  // The one-frame form names an unnamed frame "data".
  const SqlPtr single = transformerWith(L"SELECT sum(x) AS total FROM data");
  // The copy gets the empty name; the frame in the vector is still called a.
  const DataFrame unnamed = named(L"", frames[0]);
  const std::unique_ptr<DataFrame> total(
      CSharp_Vexaro_SQLTransformer_transform__SWIG_0(single.get(), &unnamed));
  ASSERT_NE(total, nullptr);
  expectNumbersNear(frameColumn(*total, L"total"), {7.5}, 1e-15);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(PartitionersSqlExports, QueriesThatWriteAttachOrChainAndBadFrameNamesAreRefused) {
  const std::filesystem::path attached =
      std::filesystem::temp_directory_path() / "sql-transform-attached.db";
  // The file must be absent at the start, or its absence at the end would say nothing about the
  // refused queries.
  std::filesystem::remove(attached);
  const std::wstring attach = L"ATTACH DATABASE '" + attached.wstring() + L"' AS other";
  // SQLite creates a new database file when something is first written to it, so the attach alone
  // could leave no trace. The added CREATE TABLE would make the file appear if the statements ran.
  const std::wstring attachAndCreate = attach + L"; CREATE TABLE other.t (z)";
  const DataFrameVector frames = joinTables();
  for (const wchar_t* query :
       {L"DELETE FROM a", L"INSERT INTO a VALUES (9, 9.5)", L"UPDATE a SET x = 0",
        L"CREATE TABLE c (z)", L"DROP TABLE a", attach.c_str(), attachAndCreate.c_str(),
        L"SELECT 1; DELETE FROM a", L"PRAGMA writable_schema = 1", L"SELECT * FROM missing",
        L"SELECT load_extension('libm.so')"}) {
    // Clearing inside the loop ties the count of exactly one exception to the current query, also
    // where the text holds two statements.
    forgetReports();
    EXPECT_EQ(run(query, frames), nullptr) << query;
    EXPECT_EQ(reports().exceptions.size(), 1u) << query;
  }
  EXPECT_FALSE(std::filesystem::exists(attached));
  // Counting rows through the same frames shows that none of the refused statements changed them:
  // a still has its 3 rows.
  const auto unchanged = run(L"SELECT count(*) AS n FROM a", frames);
  ASSERT_NE(unchanged, nullptr);
  expectNumbersNear(frameColumn(*unchanged, L"n"), {3}, 0);

  // Both vectors are copies with one name changed: in the first, two frames are called a; in the
  // second, the first frame has no name. With several frames an empty name is an error, unlike in
  // the one-frame form.
  DataFrameVector repeated = frames;
  repeated[1].setName(L"a");
  DataFrameVector unnamed = frames;
  unnamed[0].setName(L"");
  for (const DataFrameVector* bad : {&repeated, &unnamed}) {
    forgetReports();
    // The query reads no table, so the failure can come just from the frame names.
    EXPECT_EQ(run(L"SELECT 1 AS one", *bad), nullptr);
    EXPECT_EQ(reports().exceptions.size(), 1u);
  }
  // A table name with quotes stays one identifier.
  DataFrameVector quoted = frames;
  // The name contains a double quote, which SQL writes doubled inside a quoted identifier, as the
  // query below does. If the name were put into a statement without that doubling, it would end at
  // the quote and the rest would run as SQL.
  quoted[0].setName(L"a\"; DROP TABLE b; --");
  const auto odd =
      run(L"SELECT count(*) AS n FROM \"a\"\"; DROP TABLE b; --\" JOIN b USING (id)", quoted);
  ASSERT_NE(odd, nullptr);
  // The ids 1 and 3 match, giving 2 rows, so table b still exists beside the oddly named one.
  expectNumbersNear(frameColumn(*odd, L"n"), {2}, 0);
}

// Null arguments go to their own list, with a message naming the parameter type, and the call
// returns null or 0.0. The list is compared as a whole, so the messages must stand in the order of
// the calls above it.
TEST_F(PartitionersSqlExports, NullArgumentsAreReportedByTheirTypes) {
  const SqlPtr transformer = transformerWith(L"SELECT 1 AS one");
  EXPECT_EQ(CSharp_Vexaro_SQLTransformer_transform__SWIG_1(transformer.get(), nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_SQLTransformer_setQuery(transformer.get(), nullptr), nullptr);
  EXPECT_EQ(CSharp_new_Vexaro_SQLTransformer__SWIG_1(nullptr), nullptr);
  const WString yes(L"yes");
  EXPECT_EQ(CSharp_Vexaro_Oversampling_Partitioner_getInputDataSuccessRate(nullptr, &yes), 0.0);
  const DataFrameColumn target(L"t", StringVector{L"yes", L"no", L"no", L"yes", L"no"});
  EXPECT_EQ(CSharp_Vexaro_Oversampling_Partitioner_getInputDataSuccessRate(&target, nullptr), 0.0);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::DataFrameVector const & type is null",
                                      "Vexaro::WString const & type is null",
                                      "Vexaro::SQLTransformer const & type is null",
                                      "Vexaro::DataFrameColumn const & type is null",
                                      "Vexaro::WString const & type is null"}));
  // The refused null did not disturb the query set at the start.
  EXPECT_EQ(*CSharp_Vexaro_SQLTransformer_getQuery(transformer.get()), L"SELECT 1 AS one");
  // Two of the five labels are yes, so the rate is 2 / 5 = 0.4.
  EXPECT_DOUBLE_EQ(CSharp_Vexaro_Oversampling_Partitioner_getInputDataSuccessRate(&target, &yes),
                   0.4);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(PartitionersSqlExports, PartitionerSettingsAndBadRatios) {
  Partitioner* partitioner = CSharp_new_Vexaro_Partitioner__SWIG_0();
  const WString training(L"training"), validation(L"validation"), test(L"test");
  // A setter returns the partitioner it was given when the value is accepted, and null when it is
  // refused.
  EXPECT_EQ(CSharp_Vexaro_Partitioner_setPartitionRatio(partitioner, &training, 0.5), partitioner);
  CSharp_Vexaro_Partitioner_setPartitionRatio(partitioner, &validation, 0.25);
  CSharp_Vexaro_Partitioner_setPartitionRatio(partitioner, &test, 0.25);
  EXPECT_EQ(CSharp_Vexaro_Partitioner_getPartitionRatio(partitioner, &test), 0.25);
  EXPECT_EQ(CSharp_Vexaro_Partitioner_setPartitionRatio(partitioner, &test, -0.1), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Partitioner_setPartitionMethod(partitioner, 7), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  // Refused values leave the earlier state alone: the test share stays 0.25 and the method stays
  // 0, which was never changed.
  EXPECT_EQ(CSharp_Vexaro_Partitioner_getPartitionRatio(partitioner, &test), 0.25);
  EXPECT_EQ(CSharp_Vexaro_Partitioner_getPartitionMethod(partitioner), 0);

  // A stratified partition splits each group of the partition variable by
  // the shares: 8 rows of group g1 and 4 of g2.
  DataFrame data;
  data.append(DataFrameColumn(L"id", IntVector{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  data.append(DataFrameColumn(L"g", StringVector{L"g1", L"g1", L"g2", L"g1", L"g1", L"g2", L"g1",
                                                 L"g1", L"g2", L"g1", L"g2", L"g1"}));
  const StringVector variables{L"g"};
  CSharp_Vexaro_Partitioner_setPartitionVariable(partitioner, &variables);
  EXPECT_EQ(*CSharp_Vexaro_Partitioner_getPartitionVariable(partitioner), variables);
  CSharp_Vexaro_Partitioner_setPartitionMethod(partitioner, 1);
  CSharp_Vexaro_Partitioner_setSeed(partitioner, 7);
  const std::unique_ptr<DataFrameVector> parts(
      CSharp_Vexaro_Partitioner_partition(partitioner, &data));
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(parts->size(), 3u);
  // Pairs of g1 and g2 rows for each part. With shares 0.5, 0.25 and 0.25, the 8 rows of g1 split
  // into 4, 2 and 2, and the 4 rows of g2 into 2, 1 and 1.
  const std::vector<std::pair<std::size_t, std::size_t>> groupCounts{{4, 2}, {2, 1}, {2, 1}};
  // The parts hold 6 + 3 + 3 = 12 rows, so 12 different ids mean that no row was lost or placed in
  // two parts.
  std::set<WString> ids;
  for (std::size_t part = 0; part < 3; ++part) {
    const StringVector groups = texts((*parts)[part], L"g");
    EXPECT_EQ(std::count(groups.begin(), groups.end(), L"g1"), groupCounts[part].first) << part;
    EXPECT_EQ(std::count(groups.begin(), groups.end(), L"g2"), groupCounts[part].second) << part;
    for (const WString& id : texts((*parts)[part], L"id")) ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 12u);

  // Shares above a sum of 1 fail when partitioning.
  CSharp_Vexaro_Partitioner_setPartitionRatio(partitioner, &training, 0.9);
  // The shares now add up to 0.9 + 0.25 + 0.25 = 1.4. Clearing here, after the setter, makes the
  // single report below belong to the partition call.
  forgetReports();
  EXPECT_EQ(CSharp_Vexaro_Partitioner_partition(partitioner, &data), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Partitioner(partitioner);
}

TEST_F(PartitionersSqlExports, OversamplingKeepsItsOwnTargetAndMovesATestShare) {
  Oversampling::Partitioner* partitioner = CSharp_new_Vexaro_Oversampling_Partitioner__SWIG_0();
  StringVector labels;
  // Every fourth label from 0 on is yes: rows 0, 4, 8, 12 and 16, so 5 yes and 15 no.
  for (int i = 0; i < 20; ++i) labels.push_back(i % 4 == 0 ? L"yes" : L"no");
  auto target = std::make_unique<DataFrameColumn>(L"t", labels);
  CSharp_Vexaro_Oversampling_Partitioner_setTarget(partitioner, target.get());
  target.reset();  // the partitioner holds its own copy
  const WString yes(L"yes");
  CSharp_Vexaro_Oversampling_Partitioner_setSuccessClass(partitioner, &yes);
  CSharp_Vexaro_Oversampling_Partitioner_setSuccessRatioInTraining(partitioner, 0.5);
  CSharp_Vexaro_Oversampling_Partitioner_setTestRatioFromValidation(partitioner, 0.5);
  EXPECT_EQ(CSharp_Vexaro_Oversampling_Partitioner_getTestRatioFromValidation(partitioner), 0.5);
  // 1.5 lies above a valid share, and a success ratio of exactly 0 is refused as well. Both
  // earlier settings of 0.5 have to survive, since the partition below depends on them.
  EXPECT_EQ(CSharp_Vexaro_Oversampling_Partitioner_setTestRatioFromValidation(partitioner, 1.5),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Oversampling_Partitioner_setSuccessRatioInTraining(partitioner, 0.0),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  EXPECT_EQ(CSharp_Vexaro_Oversampling_Partitioner_getSuccessRatioInTraining(partitioner), 0.5);

  // The frame holds ids alone; the labels come from the target column set earlier. The two are
  // matched by row position, so both have 20 rows.
  DataFrame data;
  IntVector ids;
  for (int i = 0; i < 20; ++i) ids.push_back(i);
  data.append(DataFrameColumn(L"id", ids));
  const std::unique_ptr<DataFrameVector> parts(
      CSharp_Vexaro_Oversampling_Partitioner_partition(partitioner, &data));
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(parts->size(), 3u);
  // Training: half of the five "yes" rows rounded (3) and as many others;
  // the other 14 rows split half and half between validation and test.
  EXPECT_EQ((*parts)[0].getNumRows(), 6u);
  // 20 rows less the 6 for training leave 14, and a test share of 0.5 takes 7 of them from
  // validation.
  EXPECT_EQ((*parts)[1].getNumRows(), 7u);
  EXPECT_EQ((*parts)[2].getNumRows(), 7u);
  EXPECT_EQ((*parts)[2].getName(), L"test");
  CSharp_delete_Vexaro_Oversampling_Partitioner(partitioner);
}

}  // namespace partitioners_sql_exports
