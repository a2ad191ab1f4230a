/*
 * Exercises how an engine turns bound data into frames, from CSV sources, stage outputs and inline
 * rows. The fixture writes a small CSV file and registers a source over it; a test binds a dataset
 * to that source by name, sets its properties, and calls prepareDatasets before it reads frame or
 * targetFrame. Sources and datasets are held by shared pointer, so a change made after
 * registration still counts at the next preparation. The last two tests take the addInlineData
 * route instead, where a parameter's value comes from rows or from a parent stage's output file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "support/TempDirectory.h"

namespace Vexaro::Kelvo {
namespace {

class DatasetSetUpTest : public ::testing::Test {
 protected:
  DatasetSetUpTest() {
    engine.settings.dataPath = data.path().wstring();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test can read the file.
    std::ofstream(data.path() / "sales.csv") << "Date,Region,Sales,Units\n"
                                                "d1,n,1.5,1\nd2,s,2.5,2\nd3,n,3.5,3\n";
    source = DataSource::create();
    source->name = L"src";
    source->stringProperties[Keyword::DATA_TYPE] = Keyword::DATA_TYPE_CSV;
    source->stringProperties[L"connection"] = L"sales.csv";
    engine.setDataSource(L"src", source);
  }

  std::shared_ptr<Dataset> boundDataset() {
    auto dataset = Dataset::create();
    dataset->name = L"ds";
    dataset->stringProperties[L"binding"] = L"src";
    // The qualified name picks the base-class overload that takes a ready Dataset; the engine's
    // other addDataset takes a record, a pass number and property lists.
    engine.ModelDescription::addDataset(L"ds", dataset);
    return dataset;
  }

  // Declared ahead of the engine, so it is built before the constructor body needs its path and is
  // destroyed after the engine.
  kelvo::test::TempDirectory data;
  IEngine engine;
  std::shared_ptr<DataSource> source;
};

TEST_F(DatasetSetUpTest, TimeSeriesContentTakesTheSecondSelectedColumnWithFirstColumnLabels) {
  source->stringProperties[L"content"] = L"time-series";
  auto dataset = boundDataset();
  // Region is selected but does not survive: of the two selected columns the second gives the
  // values, while the labels come from Date, the file's first column, which is not selected at
  // all.
  dataset->selectedColumns = {L"Region", L"Sales"};
  engine.prepareDatasets();
  EXPECT_EQ(dataset->frame.getColNames(), (StringVector{L"Sales"}));
  EXPECT_EQ(dataset->frame.getRowNames(), (StringVector{L"d1", L"d2", L"d3"}));
  EXPECT_EQ(dataset->frame.getName(), L"ds");
}

TEST_F(DatasetSetUpTest, TimeVariableNamingNoColumnNumbersTheRows) {
  auto dataset = boundDataset();
  // No column is called When, so there is nothing to label the rows with and they are counted from
  // 1 instead of failing.
  dataset->stringProperties[L"timeVariable"] = L"When";
  dataset->selectedColumns = {L"Sales"};
  engine.prepareDatasets();
  EXPECT_EQ(dataset->frame.getColNames(), (StringVector{L"Sales"}));
  EXPECT_EQ(dataset->frame.getRowNames(), (StringVector{L"1", L"2", L"3"}));

  auto labelled = Dataset::create();
  labelled->name = L"labelled";
  labelled->stringProperties[L"binding"] = L"src";
  labelled->stringProperties[L"timeVariable"] = L"Date";
  engine.ModelDescription::addDataset(L"labelled", labelled);
  // The first dataset is still registered, so this second call has to cope with one that is
  // already prepared. Without a selection, Date goes to the row labels and Region, the next
  // column, is the one value column kept; Sales and Units are left out.
  engine.prepareDatasets();
  EXPECT_EQ(labelled->frame.getColNames(), (StringVector{L"Region"}));
  EXPECT_EQ(labelled->frame.getRowNames(), (StringVector{L"d1", L"d2", L"d3"}));
}

TEST_F(DatasetSetUpTest, TargetSplitSelectionNamesAndIndexColumns) {
  auto dataset = boundDataset();
  dataset->stringProperties[L"targetCol"] = L"Sales";
  dataset->stringProperties[L"strataCol"] = L"Region";
  // The file has Date, Region, Sales and Units. Excluding Units and moving the target Sales to
  // targetFrame leaves Date and Region; being the strata or an index column does not take a column
  // out of the frame.
  dataset->excludedColumns = {L"Units"};
  dataset->indexColumns = {L"Date"};
  dataset->columnNames = {L"a", L"b", L"c"};  // one short: ignored
  dataset->rowNames = {L"r1", L"r2", L"r3"};
  engine.prepareDatasets();
  EXPECT_EQ(dataset->targetFrame.getColNames(), (StringVector{L"Sales"}));
  EXPECT_EQ(dataset->frame.getColNames(), (StringVector{L"Date", L"Region"}));
  EXPECT_EQ(dataset->frame.getRowNames(), (StringVector{L"r1", L"r2", L"r3"}));
  EXPECT_EQ(dataset->frame.getIndexedColNames(), (StringVector{L"Date"}));
  EXPECT_EQ(dataset->targetFrame.getName(), L"ds");
}

TEST_F(DatasetSetUpTest, UnboundDatasetAndParentFittedModel) {
  auto lost = Dataset::create();
  lost->stringProperties[L"binding"] = L"none";
  engine.ModelDescription::addDataset(L"lost", lost);
  // The binding is resolved during preparation, not when the dataset is added, so the unknown name
  // surfaces here. The rest of the test needs a second engine, since this one keeps the dataset
  // that cannot be bound.
  EXPECT_THROW(engine.prepareDatasets(), NoSuchDatasource);

  IEngine staged;
  auto stage = DataSource::create();
  stage->stringProperties[L"connection"] = L"s1";
  // The connection names the parent and the selection names an entry in it. Here that entry is
  // among the parent's fitted models, not its frames.
  stage->stringProperties[L"selection"] = L"model";
  staged.setDataSource(L"st", stage);
  auto parent = std::make_shared<Parent>();
  parent->fittedModels[L"model"] = L"{\"objectType\":\"fittedModel\"}";
  staged.setParent(L"s1", parent);
  auto scored = Dataset::create();
  scored->name = L"scored";
  scored->stringProperties[L"binding"] = L"st";
  scored->stringProperties[L"targetCol"] = L"nothing";  // skipped, so no failure
  staged.ModelDescription::addDataset(L"scored", scored);
  staged.prepareDatasets();
  // A binding that leads to a fitted model makes a scoring model named after the dataset, and the
  // dataset's own frame stays empty.
  ASSERT_NE(staged.getScoringModel(), nullptr);
  EXPECT_EQ(staged.getScoringModel()->name, L"scored");
  EXPECT_EQ(staged.getScoringModel()->format, Model::JSON);
  EXPECT_TRUE(scored->frame.empty());
}

TEST(EngineInputParameters, StageReferenceMakesASourceAndALoadedDataset) {
  kelvo::test::TempDirectory directory;
  std::ofstream(directory.path() / "s1.json")
      << R"({"s1":{"out":{"objectType":"dataFrame","data":[[4,5]]}}})";
  IEngine engine;
  engine.settings.parentOutputFiles[L"s1"] = (directory.path() / "s1.json").wstring();
  auto parameter = std::make_shared<DAG::Kelvo::IInputParameter>();
  parameter->stringProperties[L"name"] = L"p";
  // The value is read as parent and selection around the dot: s1 is looked up in parentOutputFiles
  // and out is the entry within that file.
  parameter->stringProperties[L"value"] = L"s1.out";
  engine.settings.dagInputParams.push_back(parameter);
  // Without rows the engine looks for an input parameter of the same name. It then makes a source
  // called src__ plus that name, binds a new dataset to it and loads the parent.
  engine.addInlineData(L"p", L"dataset", {}, {});
  const auto source = engine.getDataSource(L"src__p");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->stringProperty(Keyword::DATA_TYPE), Keyword::DATA_TYPE_STAGE);
  EXPECT_EQ(source->stringProperty(L"connection"), L"s1");
  EXPECT_EQ(source->stringProperty(L"selection"), L"out");
  EXPECT_EQ(engine.getDataset(L"p")->stringProperty(L"binding"), L"src__p");
  ASSERT_NE(engine.getParent(L"s1"), nullptr);
  // Inner arrays are columns, so [[4,5]] is one column of two rows.
  EXPECT_EQ(engine.getParent(L"s1")->frames.at(L"out").getNumRows(), 2u);
  DataFrame* frame = nullptr;
  engine.getParentData(L"p", frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getNumRows(), 2u);
}

TEST(EngineInputParameters, NoValueAnywhereIsRefusedNamingTheParameter) {
  IEngine engine;
  try {
    // Neither rows nor a matching input parameter exist, so there is no value to fall back on.
    engine.addInlineData(L"p", L"dataset", {}, {});
    FAIL() << "no failure";
  } catch (const UnableToRetrieveParamValue& e) {
    EXPECT_STREQ(e.what(), "Unable to retrieve input parameter value 'p'.");
  }
  const std::wstring text = L"t";
  // One row of two cells. The text cell holds a pointer, so the string is declared first and has
  // to outlive the table.
  kelvo::CellTable rows{{{kelvo::VariantCell::Type::number, 2.5, nullptr},
                         {kelvo::VariantCell::Type::text, 0, &text}}};
  engine.addInlineData(L"q", L"dataset", rows, {{L"k", L"v"}});
  DataFrame* frame = nullptr;
  engine.getParentData(L"q", frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getNumCols(), 2u);
  EXPECT_EQ((*frame)(0, 1).toString(), L"t");
  EXPECT_EQ(engine.getDataset(L"q")->stringProperty(L"k"), L"v");
}

}  // namespace
}  // namespace Vexaro::Kelvo
