#pragma once
// Where fitted models go to and come from: the export target of a fitting
// action, the source of the model an action scores with, and the set-up of
// the engine's scoring model. Connections of data sources are confined to
// the data folder (DataFilePath.h); the result file is used as given.

#include <memory>

#include "kelvomod/engine/ModelDescription.h"

namespace Vexaro::Kelvo {

struct ModelLocation {
  enum Format : int { PMMLFormat = 1, JSONFormat = 2 };  // export targets
  enum Kind : int { FilePath = 1, DocumentText = 2 };    // scoring sources
  WString location;
  int value = 1;  // a Format for export targets, a Kind for scoring sources
};

// The export target of an action that fits a model: the file its "binding"
// source names, else one beside the result file when the action has an
// "export" ("pmml" or "json", any case): the result file's stem, "-" and
// the model name when there is one, "-fitted", and ".xml" or ".json"
// appended. Sets the fitted result file to a target found. Throws
// UnrecognizedFittedModelFormat for another content or export.
ModelLocation fittedModelFileName(ModelDescription& engine, const Action& action);

// The model's own JSON or PMML text, else its binding source's inline model
// text (DocumentText), else the file its binding source's connection names
// (FilePath; the data path itself without a connection).
ModelLocation scoringModelSource(const ModelDescription& engine, const Model& model);

// Makes model the engine's scoring model, fixing its format from its texts,
// the fitted-model setting or its binding source's content (PMML when no
// source is bound). Throws UnrecognizedFittedModelFormat.
void loadScoringModel(ModelDescription& engine, const std::shared_ptr<Model>& model);

// The format a fitted-model content names: "pmml-model" or empty PMML,
// "json-model" JSON; UnrecognizedFittedModelFormat for any other.
int fittedModelFormatOfContent(const std::wstring& content);

// Takes the fitted-model setting as the model's text: "{" JSON, "<" PMML;
// UnrecognizedFittedModelFormat for any other first character.
void takeFittedModelSetting(const WString& setting, Model& model);

}  // namespace Vexaro::Kelvo
