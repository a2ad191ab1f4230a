#pragma once
// One registered stage of a workflow model, shared by the engine objects
// that copy the registry.

#include "dagkelvo/engine/DataSource.h"
#include "dagkelvo/engine/FittedModel.h"
#include "kelvomod/engine/IInputParameter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DAG::Kelvo {

struct Stage {
  std::vector<std::wstring> parents;
  // Results of this stage that other stages bind; empty for a terminal stage.
  std::vector<std::wstring> resultsForBindings;
  std::vector<std::wstring> allResults;
  std::wstring recency;
  std::wstring modelName;
  // Reference to a reusable earlier result (see ReusableModelInfo).
  std::wstring invokeModel;
  // The result document holding the stage's results, once it ran.
  std::wstring resultFile;
  std::int32_t solutionIndex = 0;
  // Empty for the single model of a model without stages.
  std::wstring name;
  std::wstring declaredType;
  // "datamining", "optimization", "simulation" or "calculation".
  std::wstring sectionType;
  std::vector<std::shared_ptr<DataSource>> dataSources;
  std::vector<std::shared_ptr<IInputParameter>> inputParameters;
  std::shared_ptr<FittedModel> fittedModel;
};

}  // namespace DAG::Kelvo
