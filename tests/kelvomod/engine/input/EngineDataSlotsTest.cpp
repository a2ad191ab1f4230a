/*
 * Checks what an engine keeps when the sections of a model are added to it: header, data sources,
 * datasets and fitted model. Most tests call the adding methods directly and read the result back
 * by name; one sends whole model texts through Modeler to see that a refused setting also reaches
 * the caller. Datasets are added in two passes, where pass 0 creates the entry and pass 1 fills in
 * its column lists, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/Modeler.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "support/TempDirectory.h"

#include <fstream>
#include <string>

namespace Vexaro::Kelvo {
namespace {

TEST(EngineDataSlots, HeaderKeepsTheRunsModelNameWithoutAnOuterName) {
  IEngine engine;
  engine.modelName = L"run";
  engine.setModelHeader(L"title", L"using", L"about", L"", L"recent", 2);
  EXPECT_EQ(engine.modelName, L"run");
  EXPECT_EQ(engine.modelTitle, L"title");
  EXPECT_EQ(engine.usingText, L"using");
  EXPECT_EQ(engine.modelDescription, L"about");
  // An outer name replaces the run's name; the empty one in the first call left it alone.
  engine.setModelHeader(L"title", L"", L"", L"outer", L"", 2);
  EXPECT_EQ(engine.modelName, L"outer");
}

TEST(EngineDataSlots, SourcesKeepTheirParametersAndDatasetUpdatesOnlyTheLists) {
  IEngine engine;
  kelvo::DataSourceRecord sourceRecord;
  sourceRecord.name = L"s";
  // Names and values are paired by position. The name a comes twice, with x and then y, and ends
  // up once, with the later value and still ahead of b.
  engine.addDataSource(sourceRecord, {{L"connection", L"a.csv"}}, {}, {L"a", L"b", L"a"},
                       {L"x", L"true", L"y"});
  EXPECT_EQ(engine.getDataSource(L"s")->parameters,
            (std::vector<std::pair<std::wstring, std::wstring>>{{L"a", L"y"}, {L"b", L"true"}}));

  kelvo::DatasetRecord record;
  record.name = L"d";
  engine.addDataset(record, 1, {}, {}, {}, {}, {L"x"}, {}, {}, {});
  // Pass 1 does not create a dataset, so one that pass 0 has not seen stays unknown.
  EXPECT_EQ(engine.getDataset(L"d"), nullptr);
  engine.addDataset(record, 0, {{L"binding", L"s"}}, {}, {}, {L"i"}, {}, {}, {}, {});
  // Empty lists overwrite too: the index column i from pass 0 is gone afterwards. The settings are
  // not treated this way, so the binding survives an empty settings list.
  engine.addDataset(record, 1, {}, {}, {}, {}, {L"x"}, {}, {}, {});
  const auto dataset = engine.getDataset(L"d");
  EXPECT_EQ(dataset->selectedColumns, (TextColumns{L"x"}));
  EXPECT_TRUE(dataset->indexColumns.empty());
  EXPECT_EQ(dataset->stringProperty(L"binding"), L"s");
}

// A data source is read by its type, connection, selection, content,
// direction, header flag and parameters: a setting of another name, such
// as a CSV file's "delimiter", would go unread and is refused; the keys the
// reader reads for every entry pass.
TEST(EngineDataSlots, SettingsADataSourceIsNotReadByAreRefused) {
  kelvo::test::TempDirectory folder;
  std::ofstream(folder.path() / "sales.csv") << "x,y\n1,2\n2,4\n3,6.5\n";
  Modeler modeler;
  modeler.setDataPath(WString(folder.path().wstring()));
  const struct {
    // Spliced into the source's object right after its connection, hence the leading comma.
    const wchar_t* keys;
    // The setting that the error has to name, or null where the model must run to the end.
    const char* refused;
  } cases[] = {
      {L", delimiter: \";\"", "delimiter"},
      {L", sampleSize: 2", "sampleSize"},
      {L", headerExists: true, comment: \"the sales\", name: \"s\"", nullptr},
  };
  for (const auto& c : cases) {
    const std::wstring model =
        std::wstring(L"{dataSources: {s: {type: \"csv\", connection: \"sales.csv\"") + c.keys +
        L"}},\n datasets: {d1: {binding: \"s\", targetCol: \"y\"}},\n"
        L" estimator: {e1: {type: \"regression\", algorithm: \"linearRegression\"}},\n"
        L" actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"e1\","
        L" evaluations: [\"r2\"]}}}";
    SCOPED_TRACE(kelvo::toUtf8(model));
    // A failure of the model's delivery leaves the run, as the interpreter's
    // hosts expect.
    try {
      const std::string document = kelvo::toUtf8(modeler.solveToString(model));
      EXPECT_EQ(c.refused, nullptr) << document;
      EXPECT_EQ(modeler.getStatusCode(), StatusSuccess) << document;
    } catch (const Vexaro::Exception& e) {
      // Ends the test on an unexpected failure, before a null pointer could be appended to the
      // string below.
      ASSERT_NE(c.refused, nullptr) << e.what();
      EXPECT_EQ(std::string(e.what()),
                std::string("Data source 's' takes no setting '") + c.refused +
                    "'; it takes 'type', 'connection', 'selection', 'content', 'direction', "
                    "'headerExists', 'parameters'.");
      // The failure is reported twice, by the exception and by the status message, and the two
      // texts must agree.
      EXPECT_EQ(kelvo::toUtf8(modeler.getStatusMessage()), e.what());
    }
  }
}

TEST(EngineDataSlots, FittedModelFormatFromSettingOrBoundSource) {
  IEngine engine;
  kelvo::FittedModelRecord record;
  record.name = L"m";
  // The binding is looked up while the model is added, so an unknown source fails at once instead
  // of at scoring.
  EXPECT_THROW(engine.addModel(record, {{L"binding", L"none"}}, {}, L""), NoSuchDatasource);
  auto source = DataSource::create();
  source->stringProperties[L"content"] = L"json-model";
  engine.setDataSource(L"src", source);
  // The format follows from the source's content, and adding a fitted model also switches the
  // engine to scoring.
  engine.addModel(record, {{L"binding", L"src"}}, {}, L"");
  EXPECT_EQ(engine.getScoringModel()->format, Model::JSON);
  EXPECT_EQ(engine.modelType, ModelType::SCORING);
  // The engine shares this source object, so the edit is seen by the next call. A content of csv
  // names no model format and there is no default for a bound source.
  source->stringProperties[L"content"] = L"csv";
  EXPECT_THROW(engine.addModel(record, {{L"binding", L"src"}}, {}, L""),
               UnrecognizedFittedModelFormat);
  // With no binding, the text of the setting supplies both the model and its format; this one is
  // PMML markup.
  engine.settings.fittedModel = L"<PMML/>";
  engine.addModel(record, {}, {}, L"");
  EXPECT_EQ(engine.getScoringModel()->pmmlText, L"<PMML/>");
  EXPECT_EQ(engine.getScoringModel()->format, Model::PMML);
}

TEST(EngineDataSlots, StageSourcesNeedConnectionAndSelection) {
  IEngine engine;
  auto stage = DataSource::create();
  stage->stringProperties[Keyword::DATA_TYPE] = Keyword::DATA_TYPE_STAGE;
  engine.setDataSource(L"st", stage);
  DataFrame* frame = nullptr;
  // The checks run in a fixed order: connection, selection, then the parent itself. Supplying one
  // missing piece at a time brings out the next failure; at the end no parent s1 has been set on
  // this engine.
  EXPECT_THROW(engine.getDataFrame(L"st", frame), NoConnectionInDatasource);
  stage->stringProperties[L"connection"] = L"s1";
  EXPECT_THROW(engine.getDataFrame(L"st", frame), NoSelectionInDatasource);
  stage->stringProperties[L"selection"] = L"x.result";
  EXPECT_THROW(engine.getDataFrame(L"st", frame), UnableToLocateParentData);
}

}  // namespace
}  // namespace Vexaro::Kelvo
