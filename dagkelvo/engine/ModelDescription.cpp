#include "dagkelvo/engine/ModelDescription.h"

#include <utility>

namespace DAG::Kelvo {

void ModelDescription::appendStage(std::shared_ptr<Stage> stage) {
  stagesByName_.emplace(stage->name, stage);
  stages.push_back(std::move(stage));
}

std::shared_ptr<Stage> ModelDescription::findStage(const std::wstring& name) const {
  const auto found = stagesByName_.find(name);
  return found == stagesByName_.end() ? nullptr : found->second;
}

std::vector<std::wstring> ModelDescription::stageNames() const {
  std::vector<std::wstring> names;
  for (const auto& stage : stages) {
    if (!stage->name.empty()) names.push_back(stage->name);
  }
  return names;
}

const std::wstring& ModelDescription::stageType(const std::wstring& name) const {
  const Stage& stage = *findStage(name);
  return stage.declaredType.empty() ? stage.sectionType : stage.declaredType;
}

void ModelDescription::clearStages() {
  stages.clear();
  stagesByName_.clear();
}

}  // namespace DAG::Kelvo
