#include <gtest/gtest.h>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "platform/vexarosdk/KelvoWords.h"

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
  engine.setModelHeader(L"title", L"", L"", L"outer", L"", 2);
  EXPECT_EQ(engine.modelName, L"outer");
}

TEST(EngineDataSlots, SourcesKeepTheirParametersAndDatasetUpdatesOnlyTheLists) {
  IEngine engine;
  kelvo::DataSourceRecord sourceRecord;
  sourceRecord.name = L"s";
  engine.addDataSource(sourceRecord, {{L"connection", L"a.csv"}}, {}, {L"a", L"b", L"a"},
                       {L"x", L"true", L"y"});
  EXPECT_EQ(engine.getDataSource(L"s")->parameters,
            (std::vector<std::pair<std::wstring, std::wstring>>{{L"a", L"y"}, {L"b", L"true"}}));

  kelvo::DatasetRecord record;
  record.name = L"d";
  engine.addDataset(record, 1, {}, {}, {}, {}, {L"x"}, {}, {}, {});
  EXPECT_EQ(engine.getDataset(L"d"), nullptr);
  engine.addDataset(record, 0, {{L"binding", L"s"}}, {}, {}, {L"i"}, {}, {}, {}, {});
  engine.addDataset(record, 1, {}, {}, {}, {}, {L"x"}, {}, {}, {});
  const auto dataset = engine.getDataset(L"d");
  EXPECT_EQ(dataset->selectedColumns, (TextColumns{L"x"}));
  EXPECT_TRUE(dataset->indexColumns.empty());
  EXPECT_EQ(dataset->stringProperty(L"binding"), L"s");
}

TEST(EngineDataSlots, FittedModelFormatFromSettingOrBoundSource) {
  IEngine engine;
  kelvo::FittedModelRecord record;
  record.name = L"m";
  EXPECT_THROW(engine.addModel(record, {{L"binding", L"none"}}, {}, L""), NoSuchDatasource);
  auto source = DataSource::create();
  source->stringProperties[L"content"] = L"json-model";
  engine.setDataSource(L"src", source);
  engine.addModel(record, {{L"binding", L"src"}}, {}, L"");
  EXPECT_EQ(engine.getScoringModel()->format, Model::JSON);
  EXPECT_EQ(engine.modelType, ModelType::SCORING);
  source->stringProperties[L"content"] = L"csv";
  EXPECT_THROW(engine.addModel(record, {{L"binding", L"src"}}, {}, L""),
               UnrecognizedFittedModelFormat);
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
  EXPECT_THROW(engine.getDataFrame(L"st", frame), NoConnectionInDatasource);
  stage->stringProperties[L"connection"] = L"s1";
  EXPECT_THROW(engine.getDataFrame(L"st", frame), NoSelectionInDatasource);
  stage->stringProperties[L"selection"] = L"x.result";
  EXPECT_THROW(engine.getDataFrame(L"st", frame), UnableToLocateParentData);
}

}  // namespace
}  // namespace Vexaro::Kelvo
