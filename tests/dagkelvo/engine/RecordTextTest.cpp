/*
 * Pins, character by character, the text that each record's toString produces, first for default
 * records and then for filled ones. Records are built in memory and compared with literal layouts,
 * so a changed tab, line break or number format fails here. Larger records embed the texts of
 * smaller ones, which is why a change to a nested layout also shows in StageInfo and in the
 * collections.
 */
#include "dagkelvo/engine/DataSourceCollection.h"
#include "dagkelvo/engine/InputParameterCollection.h"
#include "dagkelvo/engine/ProgressInfo.h"
#include "dagkelvo/engine/StageInfo.h"
#include "dagkelvo/engine/StageMetrics.h"

#include <gtest/gtest.h>

using namespace DAG::Kelvo;

namespace {

// Used for the record on its own and again inside a collection. The leading ": " is the heading of
// a record whose name is empty.
const wchar_t* const kDefaultDataSourceText =
    L": \n\tType: \n\tConnection: \n\tSelection: \n\tContent: \n\tDirection: \n"
    L"\tIs Used? No\n\tStage Binding? No\n\tFitted Model? No\n";

TEST(RecordText, DefaultRecordsHaveTheirFixedLayouts) {
  const struct {
    const char* record;
    Vexaro::WString text;
    const wchar_t* expected;
  } cases[] = {
      {"StageMetrics", StageMetrics{}.toString(),
       L": \n\tid: \n\tType: \n\tattempted? No\n\tsucceeded? No\n\tskipped? No\n"},
      {"DataSourceCollection", DataSourceCollection{}.toString(), L"Data Sources: [\n\n]"},
      {"InputParameterCollection", InputParameterCollection{}.toString(),
       L"Input Parameters: [\n\n]"},
      {"ProgressInfo", ProgressInfo{}.toString(),
       L"\t Millis: 0\n\t Iterations: 0\n\t Subproblems: 0\n\t Local Solutions: 0\n"
       L"\t Objective: 0.000000\n\t Integer Gap: nan\n"},
      {"DataSource", DataSource{}.toString(), kDefaultDataSourceText},
      {"FittedModel", FittedModel{}.toString(), L": \n\tModel Name: \n"},
      {"ReusableModelInfo", ReusableModelInfo{}.toString(),
       L"Name: \n\tWorkbook: \n\tWorksheet: \n"},
      {"InputParameter", InputParameter{}.toString(),
       L"\tSelected Columns: []\n\tExcluded Columns: []\n\tIndex Columns: []\n"
       L"\tColumn Names: []\n\tRow Names: []\n\tIs Used? No\n"},
      {"StageInfo", StageInfo{}.toString(),
       L": \n\tType: \n\tReusable Model: \n\tReusable Model Info: Name: \n\tWorkbook: \n"
       L"\tWorksheet: \n\n\tTerminal? No\n\t[]\n\t[]\n\t[]\n\t[]\n\t[]\n"
       L"\tData Sources: [\n\n]\n\tInput Parameters: [\n\n]\n\t: \n\tModel Name: \n\n"},
  };
  // The record name is added to the failure output, since the loop reports the same source line
  // for every row.
  for (const auto& c : cases) EXPECT_EQ(c.text, Vexaro::WString(c.expected)) << c.record;
}

TEST(RecordText, FilledRecordsPlaceTheirValues) {
  StageMetrics metrics;
  metrics.iName = L"Fit";
  metrics.iId = L"u-Fit";
  metrics.iType = L"datamining";
  // The flags print as stored, with no link between them: succeeded says Yes while attempted still
  // says No. The status code does not appear in the text.
  metrics.succeeded = true;
  metrics.statusCode = 0;
  EXPECT_EQ(metrics.toString(),
            L"Fit: \n\tid: u-Fit\n\tType: datamining\n\tattempted? No\n\tsucceeded? Yes\n"
            L"\tskipped? No\n");

  ProgressInfo progress;
  progress.elapsedMilliseconds = -12;
  progress.iterations = 2147483647;
  progress.objective = -1.5;
  // Progress numbers have six fixed decimals, so 0.0625 prints as 0.062500 and -1.5 as -1.500000.
  // Negative times print as they are.
  progress.integerGap = 0.0625;
  EXPECT_EQ(progress.toString(),
            L"\t Millis: -12\n\t Iterations: 2147483647\n\t Subproblems: 0\n"
            L"\t Local Solutions: 0\n\t Objective: -1.500000\n\t Integer Gap: 0.062500\n");

  DataSourceCollection sources;
  DataSource source;
  source.iName = L"d";
  source.iType = L"csv";
  source.isUsed = true;
  sources.add(source);
  // Items follow one another without a separator, as each ends with its own line break; a further
  // break precedes the closing bracket. That is also why an empty collection shows a blank line
  // between its brackets.
  sources.add(DataSource{});
  EXPECT_EQ(sources.toString(),
            L"Data Sources: [\nd: \n\tType: csv\n\tConnection: \n\tSelection: \n\tContent: \n"
            L"\tDirection: \n\tIs Used? Yes\n\tStage Binding? No\n\tFitted Model? No\n" +
                std::wstring(kDefaultDataSourceText) + L"\n]");

  IInputParameter p;
  // Parameter numbers use a short form, 0.1 here and not 0.100000 as in ProgressInfo. In this text
  // the number property comes before the string property and the column lists.
  p.numberProperties[L"lower"] = 0.1;
  p.stringProperties[L"name"] = L"rate";
  p.columnNames = {L"x", L"y"};
  p.used = true;
  EXPECT_EQ(InputParameter(p).toString(),
            L"\tlower: 0.1\n\tname: rate\n\tSelected Columns: []\n\tExcluded Columns: []\n"
            L"\tIndex Columns: []\n\tColumn Names: [x, y]\n\tRow Names: []\n\tIs Used? Yes\n");

  // These two metrics give an empty text even with values set.
  OptimizationMetrics optimization;
  optimization.numVariables = 4;
  optimization.iType = L"LP";
  DataMiningMetrics datamining;
  datamining.iAlgorithm = L"tree";
  EXPECT_EQ(optimization.toString(), L"");
  EXPECT_EQ(datamining.toString(), L"");
}

// A tab goes in front of the nested text as a whole, so its later lines keep only the tab they
// already had. A nested text that ends in a line break gets another one, which makes the blank
// line before "Terminal?".
TEST(RecordText, StageInfoIndentsOnlyTheFirstLineOfNestedTexts) {
  StageInfo info;
  info.iName = L"Opt";
  info.iType = L"optimization";
  info.iReusableModel = L"s:m!i";
  // The text splits at the colon and the exclamation mark: "s:m!i" gives name s, workbook m and
  // worksheet i.
  info.reusableModelInfo = ReusableModelInfo(L"s:m!i");
  info.isTerminal = true;
  // Set only to show that the recency is left out of the text.
  info.iRecency = L"never written";
  info.iSuccessors = {L"Next"};
  // A named list prints its name as a label, "Predecessors: []", while an unnamed one shows just
  // the brackets, as in "[Next]".
  info.iPredecessors.setName(L"Predecessors");
  info.iAllResults = {L"x", L"y"};
  info.iAllResults.setName(L"Results");
  info.fittedModel.iName = L"fm";
  info.fittedModel.iModelName = L"tree1";
  EXPECT_EQ(info.toString(),
            L"Opt: \n\tType: optimization\n\tReusable Model: s:m!i\n"
            L"\tReusable Model Info: Name: s\n\tWorkbook: m\n\tWorksheet: i\n\n"
            L"\tTerminal? Yes\n\t[Next]\n\tPredecessors: []\n\t[]\n\t[]\n\tResults: [x, y]\n"
            L"\tData Sources: [\n\n]\n\tInput Parameters: [\n\n]\n\tfm: \n\tModel Name: tree1\n\n");
}

}  // namespace
