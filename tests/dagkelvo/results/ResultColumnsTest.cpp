/*
 * Checks the helpers that append columns to a data frame, flatten a matrix and add warnings to a
 * JSON document.
 */
#include "dagkelvo/results/ResultColumns.h"

// The test framework first: the JSON library defines a macro U.
#include <gtest/gtest.h>
#include <cpprest/json.h>

namespace DAG::Kelvo {
namespace {

TEST(ResultColumns, ValueColumnsNameTheTableAndRows) {
  Vexaro::DataFrame table;
  table.append(Vexaro::DataFrameColumn(L"Trial", Vexaro::IntVector{1, 2, 3}));
  appendNamedColumn(table, Vexaro::Vector{0.5, 1.5, 2.5}, L"mean");
  // Besides adding the column, this names the table and numbers its rows from 1 with the given
  // prefix.
  appendValueColumn(table, L"S.x.trials", Vexaro::Vector{7, 8, 9}, L"value", L"Row");
  EXPECT_EQ(table.getName(), L"S.x.trials");
  EXPECT_EQ(table.getColNames(), (Vexaro::StringVector{L"Trial", L"mean", L"value"}));
  EXPECT_EQ(table.getRowNames(), (Vexaro::StringVector{L"Row1", L"Row2", L"Row3"}));
  EXPECT_EQ(table(2, 2).toDouble(), 9);
  // One value for a table of three rows is refused.
  EXPECT_THROW(appendNamedColumn(table, Vexaro::Vector{1}, L"short"), Vexaro::Exception);

  const double data[] = {1, 2, 3, 4, 5, 6};
  const Corvane::CDoubleMatrix byColumn(Corvane::Array_Order_ByColumn, 2, 3, data);
  // Stored by column, the rows are 1,3,5 and 2,4,6; the vector runs row by row.
  EXPECT_EQ(matrixToVector(byColumn), (Vexaro::Vector{1, 3, 5, 2, 4, 6}));
}

TEST(ResultColumns, WarningsOnlyWhenThereAreAny) {
  auto document = web::json::value::object();
  addWarnings(document, {});
  // No warnings means no member, not an empty array.
  EXPECT_FALSE(document.has_field("warnings"));
  addWarnings(document, {L"first", L"second"});
  EXPECT_EQ(document.serialize(), R"({"warnings":["first","second"]})");
}

}  // namespace
}  // namespace DAG::Kelvo
