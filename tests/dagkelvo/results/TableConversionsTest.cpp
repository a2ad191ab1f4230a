/*
 * Checks how in-memory frames become data frames and how data frames become JSON. The first three
 * tests fill a CMemoryDataFrame column by column, pass it to memoryFrameToDataFrame and look at
 * the table that comes back, partly as cell texts through texts(). The last two build their tables
 * directly, through tableOf(), and compare serialized JSON. One test switches the time zone of the
 * whole process and puts it back at its end, so that later tests meet the zone they would have had
 * without it.
 */
#include "dagkelvo/results/TableConversions.h"

#include "platform/pellum/Exception.h"

// The test framework first: the JSON library defines a macro U.
#include <gtest/gtest.h>
#include <cpprest/json.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace DAG::Kelvo {
namespace {

using namespace Corvane::Data;

// Or-ed into a type code. The sweep over type codes below expects a column in the result only
// where this flag is set.
constexpr std::int32_t kValues = DFDataType_HasValues;

std::vector<std::wstring> texts(const Vexaro::DataFrame& table, std::size_t col) {
  std::vector<std::wstring> cells;
  for (std::size_t r = 0; r < table.getNumRows(); ++r) cells.push_back(table(r, col).toString());
  return cells;
}

TEST(MemoryFrameToDataFrame, EachKindBecomesItsColumn) {
  CMemoryDataFrame frame(L"S.x", 3);
  frame.AddColumn(L"flag", kValues | 1, std::vector<std::uint8_t>{1, 0, 2});
  frame.AddColumn(L"count", kValues | 4, std::vector<std::int32_t>{-1, 0, 7});
  // Without kValues the column is dropped, so "value", added fourth, becomes column 2 of the
  // table.
  frame.AddColumn(L"skipped", 11, std::vector<double>{});
  frame.AddColumn(L"value", kValues | 11,
                  std::vector<double>{1.5, -std::numeric_limits<double>::signaling_NaN(), 3});
  // The lone byte 0xE9 is not valid UTF-8; it must still arrive as the character U+00E9.
  frame.AddColumn(L"narrow", kValues | 13,
                  std::vector<std::optional<std::string>>{"ab", std::nullopt, "\xe9"});
  // A missing text reads back as nan, while an empty one stays empty.
  frame.AddColumn(L"wide", kValues | 14,
                  std::vector<std::optional<std::wstring>>{L"x", std::nullopt, L""});
  // Kind 16 keeps its column and its row count, but each of its cells reads nan although the block
  // holds 1, 2, 3.
  frame.AddColumn(L"other", kValues | 16, std::vector<double>{1, 2, 3});

  const Vexaro::DataFrame table = memoryFrameToDataFrame(frame);
  EXPECT_EQ(table.getName(), L"S.x");
  EXPECT_EQ(table.getColNames(),
            (Vexaro::StringVector{L"flag", L"count", L"value", L"narrow", L"wide", L"other"}));
  // Only the byte 1 counts as true: the 2 in the last row gives false.
  EXPECT_EQ(texts(table, 0), (std::vector<std::wstring>{L"true", L"false", L"false"}));
  EXPECT_EQ(table.getTypeCode(1), 1);
  EXPECT_EQ(table(2, 1).toInt(), 7);
  EXPECT_EQ(table.getTypeCode(2), 2);
  // The input was a negative signaling NaN, and the table must hold the positive quiet one with no
  // payload. The bits are compared because a NaN is unequal even to itself.
  const double nan = table(1, 2).toDouble();
  std::uint64_t bits;
  std::memcpy(&bits, &nan, sizeof bits);
  EXPECT_EQ(bits, 0x7FF8000000000000u);
  EXPECT_EQ(texts(table, 3), (std::vector<std::wstring>{L"ab", L"nan", L"\u00e9"}));
  EXPECT_EQ(texts(table, 4), (std::vector<std::wstring>{L"x", L"nan", L""}));
  EXPECT_EQ(texts(table, 5), (std::vector<std::wstring>{L"nan", L"nan", L"nan"}));
}

TEST(MemoryFrameToDataFrame, TimeValuesAreLocalTextsOrNan) {
  // The value is copied into kept because setenv may invalidate the pointer from getenv;
  // afterwards saved only tells whether TZ was set.
  const char* saved = std::getenv("TZ");
  const std::string kept = saved ? saved : "";
  setenv("TZ", "UTC", 1);
  tzset();
  CMemoryDataFrame frame(L"t", 3);
  // Seconds since 1970. The largest 64-bit count lies in a year too big for the int year of struct
  // tm, so it has no calendar text and reads nan.
  frame.AddColumn(
      L"when", kValues | 17,
      std::vector<std::int64_t>{0, 1700000000, std::numeric_limits<std::int64_t>::max()});
  const Vexaro::DataFrame table = memoryFrameToDataFrame(frame);
  EXPECT_EQ(texts(table, 0), (std::vector<std::wstring>{L"01.01.1970 00:00:00",
                                                         L"14.11.2023 22:13:20", L"nan"}));
  if (saved) setenv("TZ", kept.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(MemoryFrameToDataFrame, AnyTypeByteConvertsOrFailsAsConversionFailure) {
  // Each type byte is tried on the same two doubles. Converting and throwing ConversionFailure are
  // both accepted outcomes, each with its own condition; an exception of another type is not
  // caught here and fails the test.
  for (std::int32_t type = 0; type < 256; ++type) {
    CMemoryDataFrame frame(L"f", 2);
    frame.AddColumn(L"v", type, std::vector<double>{1, 2});
    try {
      const Vexaro::DataFrame table = memoryFrameToDataFrame(frame);
      EXPECT_EQ(table.getNumCols(), (type & kValues) ? 1u : 0u) << type;
    } catch (const Vexaro::ConversionFailure&) {
      const std::int32_t kind = type & 0x1F;
      // Only kinds whose values are no doubles can fail on a block of doubles.
      const bool otherForm = (kind >= 1 && kind <= 9) || kind == 13 || kind == 14 || kind == 17;
      EXPECT_TRUE((type & kValues) && otherForm) << type;
    }
  }
  EXPECT_EQ(memoryFrameToDataFrame(CMemoryDataFrame()).getNumCols(), 0u);
  CMemoryDataFrame empty(L"e", 0);
  // A column of no rows still counts as a column, because its type has the values flag.
  empty.AddColumn(L"w", kValues | 14, std::vector<std::optional<std::wstring>>{});
  EXPECT_EQ(memoryFrameToDataFrame(empty).getNumCols(), 1u);
}

// Takes the columns by value so that it can move them into the table. The names in index mark
// index columns, which the compact JSON leaves out.
Vexaro::DataFrame tableOf(std::vector<Vexaro::DataFrameColumn> columns,
                          const Vexaro::StringVector& index = {}) {
  Vexaro::DataFrame table;
  for (auto& column : columns) table.append(std::move(column));
  if (!index.empty()) table.setIndexedColNames(index);
  return table;
}

TEST(FrameToCompactJson, ShapeFollowsTheTable) {
  using Vexaro::DataFrameColumn;
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    Vexaro::DataFrame table;
    const char* json;
  };
  // One cell gives a bare value, one column a flat list, several columns a list of rows. An index
  // column disappears but the rows stay nested: Trial with v gives [[0.5],[1.5]], not [0.5,1.5].
  // Infinity and the text nan become null.
  const Case cases[] = {
      {Vexaro::DataFrame(), "null"},
      {tableOf({DataFrameColumn(L"v", Vexaro::Vector{3.5})}), "3.5"},
      {tableOf({DataFrameColumn(L"v", Vexaro::StringVector{L"nan"})}), "null"},
      {tableOf({DataFrameColumn(L"v", Vexaro::IntVector{7})}), "7"},
      {tableOf({DataFrameColumn(L"v", Vexaro::IntVector{1, 2, 3})}), "[1,2,3]"},
      {tableOf({DataFrameColumn(L"v", Vexaro::Vector{inf, 2})}), "[null,2]"},
      {tableOf({DataFrameColumn(L"Trial", Vexaro::IntVector{1, 2}),
                DataFrameColumn(L"v", Vexaro::Vector{0.5, 1.5})},
               {L"Trial"}),
       "[[0.5],[1.5]]"},
      {tableOf({DataFrameColumn(L"a", Vexaro::StringVector{L"x", L"nan"}),
                DataFrameColumn(L"b", Vexaro::IntVector{1, 2})}),
       R"([["x",1],[null,2]])"},
      {tableOf({DataFrameColumn(L"a", Vexaro::IntVector{1}),
                DataFrameColumn(L"b", Vexaro::IntVector{2})},
               {L"a", L"b"}),
       "[]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frameToCompactJson(c.table).serialize(), c.json) << c.json;
}

TEST(DocumentsWithoutRowNames, TablesAndTableListsLoseOnlyTheirRowNames) {
  using Vexaro::DataFrameColumn;
  EXPECT_TRUE(dataFrameToJsonWithoutRowNames(Vexaro::DataFrame()).is_null());

  Vexaro::DataFrame table = tableOf({DataFrameColumn(L"v", Vexaro::Vector{1.5, 2.5})});
  table.setName(L"t");
  const web::json::value document = dataFrameToJsonWithoutRowNames(table);
  EXPECT_FALSE(document.has_field(U("rowNames")));
  EXPECT_EQ(document.at(U("colNames")).serialize(), R"(["v"])");
  // Here data is listed column by column, unlike the rows of the compact form.
  EXPECT_EQ(document.at(U("data")).serialize(), "[[1.5,2.5]]");

  Vexaro::DataFrameVector tables;
  tables.push_back(table);
  // Both tables are named t, and the list must still have a member for each.
  tables.push_back(table);
  const web::json::value list = dataFrameVectorToJsonWithoutRowNames(tables);
  const web::json::object& members = list.at(U("data")).as_object();
  ASSERT_EQ(members.size(), 2u);
  for (const auto& member : members) {
    EXPECT_FALSE(member.second.has_field(U("rowNames"))) << member.first;
    EXPECT_EQ(member.second.at(U("data")).serialize(), "[[1.5,2.5]]");
  }
}

}  // namespace
}  // namespace DAG::Kelvo
