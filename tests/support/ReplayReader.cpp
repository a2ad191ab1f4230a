/*
 * Keeps a script in two forms: closures in calls_, which parseModel runs against the engine's api
 * in the order they were added, and stage copies in stages_, which the pipeline and model lookups
 * search. The builder methods return the reader for chaining and must run before the parse that is
 * to replay them.
 */
#include "support/ReplayReader.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace kelvo::test {

namespace {

bool replayNamesMatch(const std::wstring& left, const std::wstring& right) {
  // The sizes are compared first because std::equal reads as many characters of right as left has.
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(), [](wchar_t a, wchar_t b) {
           return std::towupper(static_cast<wint_t>(a)) == std::towupper(static_cast<wint_t>(b));
         });
}

}  // namespace

ReplayReader& ReplayReader::stage(StageScript script, std::wstring invokeModel) {
  // This copy must come before the capture below moves script away.
  stages_.push_back(script);
  calls_.push_back(
      [script = std::move(script), invokeModel = std::move(invokeModel)](IDAGApi& api) {
        api.addStage(script.name, script.declaredType, script.sectionType, script.parents, {},
                     script.dataSources, script.datasetBindings, script.resultsForBindings,
                     script.allResults, 0, 0, 0);
        api.setStageModelInfo(script.name, invokeModel, L"", L"", L"", L"", 0.0);
      });
  return *this;
}

ReplayReader& ReplayReader::call(std::function<void(IDAGApi&)> registration) {
  calls_.push_back(std::move(registration));
  return *this;
}

ReplayReader& ReplayReader::flow(std::wstring flowName, std::wstring responseFormatText) {
  return call([flowName = std::move(flowName), responseFormatText = std::move(responseFormatText)](
                  IDAGApi& api) { api.setFlowName(flowName, responseFormatText, L"", L""); });
}

ReplayReader& ReplayReader::rejectWith(std::wstring location, std::wstring message) {
  rejects_ = true;
  rejectLocation_ = std::move(location);
  rejectMessage_ = std::move(message);
  return *this;
}

bool ReplayReader::parseModel(const char* path, const wchar_t* text) {
  ++parses_;
  lastPath_ = path ? path : "";
  lastText_ = text ? text : L"";
  // A rejected parse replays none of the script, but it has already been counted and its input
  // kept.
  if (rejects_) {
    api_.reportModelError(1, 0, 7, 0, rejectLocation_.c_str(), rejectMessage_.c_str());
    return false;
  }
  for (const auto& registration : calls_) registration(api_);
  return true;
}

const ReplayReader::StageScript* ReplayReader::scriptedStage(const std::wstring& name) const {
  for (const auto& stage : stages_) {
    if (replayNamesMatch(stage.name, name)) return &stage;
  }
  return nullptr;
}

// Walks depth first: names holds the finished stages, visiting the chain still open. If C has
// parents A and B, and B has parent A, names becomes A, B, C. A parent found in visiting closes a
// cycle and fails the walk; one without a script is skipped.
bool ReplayReader::appendPipeline(const StageScript& stage, std::vector<std::wstring>& names,
                                  std::vector<std::wstring>& visiting) {
  visiting.push_back(stage.name);
  for (const auto& parentName : stage.parents) {
    const StageScript* parent = scriptedStage(parentName);
    if (!parent || std::find(names.begin(), names.end(), parent->name) != names.end()) continue;
    if (std::find(visiting.begin(), visiting.end(), parent->name) != visiting.end()) return false;
    if (!appendPipeline(*parent, names, visiting)) return false;
  }
  visiting.pop_back();
  names.push_back(stage.name);
  return true;
}

bool ReplayReader::getPipeline(const std::wstring& stageName, std::vector<std::wstring>& names) {
  names.clear();
  const StageScript* stage = scriptedStage(stageName);
  if (!stage) return false;
  std::vector<std::wstring> visiting;
  return appendPipeline(*stage, names, visiting);
}

// Matches the name exactly, unlike getPipeline. The pointer leads into stages_, so adding a stage
// may invalidate it.
const wchar_t* ReplayReader::getStageModel(const std::wstring& stageName) {
  for (const auto& stage : stages_) {
    if (stage.name == stageName) return stage.modelText.c_str();
  }
  return nullptr;
}

}  // namespace kelvo::test
