/*
 * Holds the stages in model order, with a name index beside the list and a successor index built
 * on demand. Adding or clearing stages discards the successor index, and the next successorsOf
 * call rebuilds it from the parents lists.
 */
#include "dagkelvo/engine/ModelDescription.h"

#include <algorithm>
#include <utility>

namespace DAG::Kelvo {

void ModelDescription::appendStage(std::shared_ptr<Stage> stage) {
  successorsByName_.clear();
  successorsIndexed_ = false;
  // emplace keeps the first stage of a repeated name, while the list receives both. It must run
  // before the move below, which empties the pointer.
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

bool ModelDescription::hasNamedStage() const {
  return std::any_of(stages.begin(), stages.end(),
                     [](const auto& stage) { return !stage->name.empty(); });
}

// The name must belong to an appended stage. A declared type wins over the section type.
const std::wstring& ModelDescription::stageType(const std::wstring& name) const {
  const Stage& stage = *findStage(name);
  return stage.declaredType.empty() ? stage.sectionType : stage.declaredType;
}

// If b lists parents a, a and c lists a, the result for a is b, c. The reference holds until
// stages are added or cleared.
const std::vector<std::wstring>& ModelDescription::successorsOf(const std::wstring& name) {
  if (!successorsIndexed_) {
    for (const auto& stage : stages) {
      if (stage->name.empty()) continue;
      const auto& parents = findStage(stage->name)->parents;
      for (std::size_t i = 0; i < parents.size(); ++i) {
        // A parent listed twice makes the stage its successor once.
        if (std::find(parents.begin(), parents.begin() + i, parents[i]) != parents.begin() + i)
          continue;
        successorsByName_[parents[i]].push_back(stage->name);
      }
    }
    successorsIndexed_ = true;
  }
  static const std::vector<std::wstring> kNoSuccessors;
  const auto found = successorsByName_.find(name);
  return found == successorsByName_.end() ? kNoSuccessors : found->second;
}

void ModelDescription::clearStages() {
  successorsByName_.clear();
  successorsIndexed_ = false;
  stages.clear();
  stagesByName_.clear();
}

}  // namespace DAG::Kelvo
