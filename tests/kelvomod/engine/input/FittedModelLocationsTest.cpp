/*
 * Checks where a fitted model is written to and read from. fittedModelFileName gives the export
 * target, scoringModelSource picks the file or text to score with, and loadScoringModel installs a
 * model in the engine and settles its format. They all draw on the settings and sources of one
 * ModelDescription, so the tests vary those between calls. Locations are compared as strings, and
 * the tests create no files.
 */
#include <gtest/gtest.h>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/input/FittedModelLocations.h"
#include "platform/vexarosdk/KelvoWords.h"

namespace Vexaro::Kelvo {
namespace {

struct ExportCase {
  std::wstring modelName;
  std::wstring exportKind;
  std::wstring location;
  // Expected ModelLocation value for the export: 1 for PMML and 2 for JSON, whatever the letter
  // case of the kind.
  int format;
};

TEST(FittedModelLocations, ExportTargetsBesideTheResultFileAppendTheExtension) {
  // The result file loses its extension before the parts are added: /out/run.json with the name
  // churn gives /out/run, -churn, -fitted and .xml. An empty name drops out together with its
  // dash, and a single dot in a name is kept.
  for (const ExportCase& row : {ExportCase{L"churn", L"PMML", L"/out/run-churn-fitted.xml", 1},
                                ExportCase{L"", L"json", L"/out/run-fitted.json", 2},
                                ExportCase{L"a.b", L"pmml", L"/out/run-a.b-fitted.xml", 1}}) {
    SCOPED_TRACE(::testing::PrintToString(row.location));
    ModelDescription engine;
    engine.settings.resultFile = L"/out/run.json";
    engine.modelName = row.modelName;
    Action action;
    action.stringProperties[L"export"] = row.exportKind;
    const ModelLocation target = fittedModelFileName(engine, action);
    EXPECT_EQ(target.location, row.location);
    EXPECT_EQ(target.value, row.format);
    // The call also records the target in the engine, not just in its return value.
    EXPECT_EQ(engine.fittedResultFile, row.location);
  }
}

// The model's name only extends the file name; one that would lead
// elsewhere is refused before anything is written.
TEST(FittedModelLocations, AModelNameNeverLeavesTheResultFolder) {
  // Two dots in a row are refused even inside a name, as in x..y, and so are both kinds of slash.
  for (const wchar_t* name : {L"../up", L"a/b", L"a\\b", L"..", L"x..y"}) {
    ModelDescription engine;
    engine.settings.resultFile = L"/out/run.json";
    engine.modelName = name;
    Action action;
    action.stringProperties[L"export"] = L"json";
    EXPECT_THROW(fittedModelFileName(engine, action), Vexaro::Exception);
    // The refusal has to come before the engine's target is set, or a later step could pick up the
    // bad path.
    EXPECT_TRUE(engine.fittedResultFile.empty());
  }
}

TEST(FittedModelLocations, BoundSourcesAndSettingsOfUnknownFormatAreRefused) {
  ModelDescription engine;
  engine.settings.dataPath = L"/srv/data";
  auto source = DataSource::create();
  source->name = L"m";
  // Backslashes become forward slashes, and the connection is joined to the data path with a
  // double slash, which the expected string includes.
  source->stringProperties[L"connection"] = L"models\\m.json";
  source->stringProperties[L"content"] = L"json-model";
  engine.setDataSource(L"m", source);
  Action action;
  action.stringProperties[L"binding"] = L"m";
  const ModelLocation target = fittedModelFileName(engine, action);
  EXPECT_EQ(target.location, L"/srv/data//models/m.json");
  EXPECT_EQ(target.value, 2);
  // A bound connection must not climb out of the data folder either.
  source->stringProperties[L"connection"] = L"../m.json";
  EXPECT_THROW(fittedModelFileName(engine, action), Vexaro::Exception);
  source->stringProperties[L"connection"] = L"m.csv";
  source->stringProperties[L"content"] = L"csv";
  EXPECT_THROW(fittedModelFileName(engine, action), UnrecognizedFittedModelFormat);

  auto model = std::make_shared<Model>();
  // The format is judged from the very start of the text, so a single leading blank makes
  // otherwise good JSON unrecognized.
  engine.settings.fittedModel = L" {\"a\":1}";
  EXPECT_THROW(loadScoringModel(engine, model), UnrecognizedFittedModelFormat);
  engine.settings.fittedModel = L"{\"a\":1}";
  loadScoringModel(engine, model);
  EXPECT_EQ(model->format, Model::JSON);
  EXPECT_EQ(engine.getScoringModel(), model);
  EXPECT_EQ(engine.modelType, ModelType::SCORING);
  EXPECT_TRUE(engine.scoringModelLoaded);
  // No setting and no bound source: PMML.
  engine.settings.fittedModel.clear();
  auto unbound = std::make_shared<Model>();
  // Starts as JSON so that the check below proves PMML is assigned, not merely left over.
  unbound->format = Model::JSON;
  loadScoringModel(engine, unbound);
  EXPECT_EQ(unbound->format, Model::PMML);
}

TEST(FittedModelLocations, ScoringSourcesPreferTextsOverFiles) {
  ModelDescription engine;
  engine.settings.dataPath = L"/srv/data";
  Model model;
  // Each step below adds a source that outranks the ones before it, without removing them: the
  // bare data path, the bound connection, the bound source's text, and last the model's own JSON
  // text.
  ModelLocation source = scoringModelSource(engine, model);
  EXPECT_EQ(source.location, L"/srv/data");
  EXPECT_EQ(source.value, ModelLocation::FilePath);
  auto bound = DataSource::create();
  bound->stringProperties[L"connection"] = L"m.xml";
  engine.setDataSource(L"b", bound);
  model.stringProperties[L"binding"] = L"b";
  EXPECT_EQ(scoringModelSource(engine, model).location, L"/srv/data//m.xml");
  bound->fittedModelText = L"<PMML/>";
  EXPECT_EQ(scoringModelSource(engine, model).location, L"<PMML/>");
  model.jsonText = L"{}";
  source = scoringModelSource(engine, model);
  EXPECT_EQ(source.location, L"{}");
  // Tells the reader that location now holds the document itself and must not be opened as a path.
  EXPECT_EQ(source.value, ModelLocation::DocumentText);
}

}  // namespace
}  // namespace Vexaro::Kelvo
