/*
 * Checks the index columns that stand before the values in simulation and optimization result
 * tables. An IndexShape gives the number of cells, the named dimensions and the runs, and the
 * frame functions turn it into rows: cells vary fastest, then trials, then runs. Statistic columns
 * are then appended to such a frame, and their names are kept in a ResultIndex under the key of
 * the result.
 */
#include "dagkelvo/results/IndexFrames.h"

#include <gtest/gtest.h>

namespace DAG::Kelvo {
namespace {

// Reads a column as text, so that numbers and labels can be compared in the same way.
std::vector<std::wstring> column(const Vexaro::DataFrame& table, const wchar_t* name) {
  const Vexaro::DataFrameColumn& cells = table(Vexaro::Util::all, Vexaro::WString(name));
  std::vector<std::wstring> texts;
  for (std::size_t r = 0; r < cells.size(); ++r) texts.push_back(cells[r].toString());
  return texts;
}

// The size has to agree with the dimensions: 3 regions times 2 products are 6 cells.
IndexShape regionProduct() {
  IndexShape shape;
  shape.size = 6;
  shape.dimensions = {{L"Region", {L"N", L"S", L"W"}}, {L"Product", {L"p", L"q"}}};
  return shape;
}

TEST(SimulationIndexFrame, TrialsOfATwoDimensionalElement) {
  const Vexaro::DataFrame table = simulationIndexFrame(regionProduct(), IndexFrameKind_Trials, 100);
  // 100 trials of 6 cells each.
  ASSERT_EQ(table.getNumRows(), 600u);
  const Vexaro::StringVector names{L"Trial", L"Region", L"Product"};
  EXPECT_EQ(table.getColNames(), names);
  EXPECT_EQ(table.getIndexedColNames(), names);
  const auto trial = column(table, L"Trial");
  const auto region = column(table, L"Region");
  const auto product = column(table, L"Product");
  // The last dimension varies fastest: N/p, N/q, S/p, and so on.
  const std::vector<std::wstring> regions{L"N", L"N", L"S", L"S", L"W", L"W"};
  const std::vector<std::wstring> products{L"p", L"q", L"p", L"q", L"p", L"q"};
  for (std::size_t r = 0; r < 6; ++r) {
    EXPECT_EQ(trial[r], L"1");
    // The last trial starts at row 99 * 6 = 594.
    EXPECT_EQ(trial[594 + r], L"100");
    EXPECT_EQ(region[r], regions[r]);
    EXPECT_EQ(product[r], products[r]);
    // Row 300 = 50 * 6 is the first cell of trial 51, where the labels start over.
    EXPECT_EQ(region[300 + r], regions[r]);
  }
}

TEST(SimulationIndexFrame, ColumnsFollowKindCellsAndRuns) {
  // Without named dimensions, several cells share one column called Dimension, numbered from 1 and
  // repeated for each of the 3 trials.
  IndexShape fourCells;
  fourCells.size = 4;
  Vexaro::DataFrame trials = simulationIndexFrame(fourCells, IndexFrameKind_Trials, 3);
  EXPECT_EQ(trials.getColNames(), (Vexaro::StringVector{L"Trial", L"Dimension"}));
  EXPECT_EQ(column(trials, L"Dimension"),
            (std::vector<std::wstring>{L"1", L"2", L"3", L"4", L"1", L"2", L"3", L"4", L"1",
                                       L"2", L"3", L"4"}));

  // A default shape needs neither a dimension nor a run column. Its statistics frame is left
  // without columns, while percentiles keep their own number.
  IndexShape scalar;
  EXPECT_EQ(simulationIndexFrame(scalar, IndexFrameKind_Statistics, 1).getNumCols(), 0u);
  const Vexaro::DataFrame percentiles =
      simulationIndexFrame(scalar, IndexFrameKind_Percentiles, 99);
  EXPECT_EQ(percentiles.getColNames(), (Vexaro::StringVector{L"Percentile"}));
  EXPECT_EQ(column(percentiles, L"Percentile").back(), L"99");

  // More than one planned run brings in the run column, but the rows cover the executed runs: 2
  // runs of 2 trials of 2 cells make 8 rows, and run 3 does not appear.
  IndexShape runs;
  runs.size = 2;
  runs.runs = 3;
  runs.executed = 2;
  const Vexaro::DataFrame twoRuns = simulationIndexFrame(runs, IndexFrameKind_Trials, 2);
  EXPECT_EQ(twoRuns.getColNames(),
            (Vexaro::StringVector{L"simulationIndex", L"Trial", L"Dimension"}));
  EXPECT_EQ(twoRuns.getIndexedColNames(), twoRuns.getColNames());
  EXPECT_EQ(column(twoRuns, L"simulationIndex"),
            (std::vector<std::wstring>{L"1", L"1", L"1", L"1", L"2", L"2", L"2", L"2"}));
  EXPECT_EQ(column(twoRuns, L"Trial"),
            (std::vector<std::wstring>{L"1", L"1", L"2", L"2", L"1", L"1", L"2", L"2"}));

  // With no run executed the frame has no rows.
  runs.executed = 0;
  EXPECT_EQ(simulationIndexFrame(runs, IndexFrameKind_Trials, 2).getNumRows(), 0u);
}

TEST(OptimizationIndexFrame, RunColumnAndDimensions) {
  EXPECT_EQ(optimizationIndexFrame(IndexShape{}).getNumCols(), 0u);

  IndexShape shape = regionProduct();
  shape.runs = 3;
  shape.executed = 2;
  const Vexaro::DataFrame table = optimizationIndexFrame(shape);
  EXPECT_EQ(table.getColNames(),
            (Vexaro::StringVector{L"optimizationIndex", L"Region", L"Product"}));
  // Unlike simulationIndex, the optimizationIndex column is not among the indexed ones.
  EXPECT_EQ(table.getIndexedColNames(), (Vexaro::StringVector{L"Region", L"Product"}));
  const auto runs = column(table, L"optimizationIndex");
  EXPECT_EQ(std::vector<std::wstring>(runs.begin(), runs.begin() + 6),
            std::vector<std::wstring>(6, L"1"));
  EXPECT_EQ(std::vector<std::wstring>(runs.begin() + 6, runs.end()),
            std::vector<std::wstring>(6, L"2"));
  // Row 7 is the second cell of run 2, since each run takes 6 rows.
  EXPECT_EQ(column(table, L"Product")[7], L"q");

  // With one executed run the table holds that run alone, numbered from the zero-based current
  // run: 2 is shown as 3.
  shape.executed = 1;
  shape.current = 2;
  EXPECT_EQ(column(optimizationIndexFrame(shape), L"optimizationIndex"),
            std::vector<std::wstring>(6, L"3"));
}

TEST(IndexFrames, StatisticColumnsAreRecordedInTheResultIndex) {
  IndexShape shape;
  shape.size = 2;
  // A statistics frame has no Dimension column for unnamed cells, so mean becomes column 0 and
  // stdev column 1.
  Vexaro::DataFrame table = simulationIndexFrame(shape, IndexFrameKind_Statistics, 1);
  ResultIndex resultIndex;
  appendStatisticColumn(table, {1.5, 2.5}, L"mean", resultIndex, L"S.x.statistics");
  appendStatisticColumn(table, {0.5, 0.25}, L"stdev", resultIndex, L"S.x.statistics");
  EXPECT_EQ(table.getColNames(), (Vexaro::StringVector{L"mean", L"stdev"}));
  EXPECT_EQ(table(1, 1).toDouble(), 0.25);
  // Both names are filed under the same key, in the order in which they were appended.
  const ResultColumnSet& columns = resultIndex[L"S.x.statistics"];
  EXPECT_EQ(std::vector<Vexaro::WString>(columns.begin(), columns.end()),
            (std::vector<Vexaro::WString>{L"mean", L"stdev"}));
}

}  // namespace
}  // namespace DAG::Kelvo
