#pragma once
// The data-science model read from the Kelvo text: its header texts and its
// section records in model order. The run driver creates it, the model
// reader fills it and the engine receives it; the context owns it.

#include "kelvomod/runtime/BoundRange.h"
#include "kelvomod/runtime/ModelSection.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class Context;

class ModelDocument {
 public:
  explicit ModelDocument(Context* context) : context(context) {}
  ModelDocument(const ModelDocument&) = delete;
  ModelDocument& operator=(const ModelDocument&) = delete;

  // Empties the header texts and the name list and deletes every section
  // record.
  void destroy();
  // Appends the name to the parent stages unless an equal name (letter
  // case counts) is there.
  void addParentStage(const std::wstring& name);

  Context* context;
  std::wstring modelName;
  std::wstring usingText;
  std::wstring modelType;
  std::wstring modelDescription;
  std::wstring modelRecency;
  std::wstring outerName;
  double displayPrecision = -1;
  std::vector<std::wstring> parentStages;
  // Section records in model order; estimators, transformers and weak
  // learners share the estimator list.
  std::vector<std::unique_ptr<ModelSection>> dataSources;
  std::vector<std::unique_ptr<ModelSection>> datasets;
  std::vector<std::unique_ptr<ModelSection>> fittedModels;
  std::vector<std::unique_ptr<ModelSection>> estimators;
  std::vector<std::unique_ptr<ModelSection>> actions;
  // Entries bound with "get", in model order.
  std::vector<std::unique_ptr<BoundRange>> boundRanges;
};

}  // namespace kelvo
