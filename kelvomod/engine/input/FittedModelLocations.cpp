/*
 * Decides where a fitted model is exported to, where a scoring model is read from, and which
 * format applies. The export side records its target in engine.fittedResultFile as well as
 * returning it. The scoring side fixes the model's format and marks the engine as scoring. Both
 * sides read a bound source's "content" through one format rule, and a source's connection passes
 * through confinedDataFilePath before it becomes a location. An empty location from the export
 * side means there is no target.
 */
#include "kelvomod/engine/input/FittedModelLocations.h"

#include <filesystem>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/EngineWords.h"
#include "kelvomod/engine/input/DataFilePath.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"

namespace Vexaro::Kelvo {

int fittedModelFormatOfContent(const std::wstring& content) {
  if (content == Word::PMML_MODEL || content.empty()) return ModelLocation::PMMLFormat;
  if (content == Word::JSON_MODEL) return ModelLocation::JSONFormat;
  throw UnrecognizedFittedModelFormat();
}

// The very first character decides, without skipping blanks, so " {" throws just as an empty
// setting does. Only one text is assigned and the other is left alone; loadScoringModel calls this
// only when both are empty, so the text and the format agree afterwards.
void takeFittedModelSetting(const WString& setting, Model& model) {
  if (setting.empty() || (setting[0] != L'{' && setting[0] != L'<'))
    throw UnrecognizedFittedModelFormat();
  if (setting[0] == L'{') {
    model.jsonText = setting;
    model.format = Model::JSON;
  } else {
    model.pmmlText = setting;
    model.format = Model::PMML;
  }
}

ModelLocation fittedModelFileName(ModelDescription& engine, const Action& action) {
  ModelLocation target;
  if (const auto source = engine.getDataSource(action.stringProperty(L"binding"))) {
    const std::wstring& connection = source->stringProperty(L"connection");
    // A bound source without a connection ends the search: the "export" property is consulted only
    // when the binding finds no source.
    if (connection.empty()) return target;
    target.location = confinedDataFilePath(engine.settings.dataPath, connection, source->name);
    engine.fittedResultFile = target.location;
    target.value = fittedModelFormatOfContent(source->stringProperty(L"content"));
    return target;
  }
  const std::wstring& exportKind = action.stringProperty(L"export");
  if (exportKind.empty() || engine.settings.resultFile.empty()) return target;
  const bool pmml = kelvo::equalsIgnoringAsciiCase(exportKind, L"pmml");
  if (!pmml && !kelvo::equalsIgnoringAsciiCase(exportKind, L"json"))
    throw UnrecognizedFittedModelFormat();
  const std::filesystem::path resultFile(pathBytes(engine.settings.resultFile));
  // stem() drops just the last extension, and the ending is appended as text so that dots in the
  // names survive: "out/run.1.csv" with model "tree" and "pmml" gives "out/run.1-tree-fitted.xml".
  std::string name = resultFile.stem().string();
  if (!engine.modelName.empty()) {
    // The model's name is outside input: it may only extend the file name.
    const std::wstring& model = engine.modelName;
    if (model.find_first_of(L"/\\") != std::wstring::npos ||
        model.find(L"..") != std::wstring::npos)
      throw Vexaro::Exception("The fitted model " + Vexaro::quoted(model) +
                                  " cannot be exported: its name holds \"/\", \"\\\" or \"..\".",
                              Vexaro::InvalidData);
    name += '-';
    name += toUtf8(engine.modelName);
  }
  name += pmml ? "-fitted.xml" : "-fitted.json";
  std::wstring location;
  decodeUtf8((resultFile.parent_path() / name).string(), location);
  target.location = location;
  target.value = pmml ? ModelLocation::PMMLFormat : ModelLocation::JSONFormat;
  engine.fittedResultFile = target.location;
  return target;
}

ModelLocation scoringModelSource(const ModelDescription& engine, const Model& model) {
  // The texts are tried in the same order as in loadScoringModel, JSON before PMML, so a model
  // holding both gets the format that belongs to the text returned here.
  if (!model.jsonText.empty()) return {model.jsonText, ModelLocation::DocumentText};
  if (!model.pmmlText.empty()) return {model.pmmlText, ModelLocation::DocumentText};
  const auto source = engine.getDataSource(model.stringProperty(L"binding"));
  if (source && !source->fittedModelText.empty())
    return {source->fittedModelText, ModelLocation::DocumentText};
  const std::wstring connection = source ? source->stringProperty(L"connection") : std::wstring();
  if (connection.empty()) return {engine.settings.dataPath, ModelLocation::FilePath};
  return {confinedDataFilePath(engine.settings.dataPath, connection, source->name),
          ModelLocation::FilePath};
}

void loadScoringModel(ModelDescription& engine, const std::shared_ptr<Model>& model) {
  if (!model) return;
  engine.setScoringModel(model);
  if (!model->jsonText.empty()) {
    model->format = Model::JSON;
  } else if (!model->pmmlText.empty()) {
    model->format = Model::PMML;
  } else if (engine.settings.fittedModel.empty()) {
    const auto source = engine.getDataSource(model->stringProperty(L"binding"));
    model->format =
        fittedModelFormatOfContent(source ? source->stringProperty(L"content") : std::wstring());
  } else {
    // The setting counts only for a model without a text of its own, and it then takes precedence
    // over the binding source's content.
    takeFittedModelSetting(engine.settings.fittedModel, *model);
  }
  engine.modelType = ModelType::SCORING;
  engine.scoringModelLoaded = true;
}

}  // namespace Vexaro::Kelvo
