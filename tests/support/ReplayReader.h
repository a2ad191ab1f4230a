#pragma once
// A scripted stand-in for the workflow model reader: its parse replays the
// registration calls of a script into the engine, or reports one error,
// as the reader would. Pipelines follow the scripted parent lists the way
// the reader walks them (parents first, names matched without regard to
// case, false on a cycle).

#include "dagkelvo/engine/IDAGApi.h"
#include "dagkelvo/engine/StageReader.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo::test {

class ReplayReader : public DAG::Kelvo::StageReader {
 public:
  struct StageScript {
    std::wstring name;
    std::wstring declaredType;
    std::wstring sectionType = L"calculation";
    IDAGApi::TextList parents;
    IDAGApi::TextList resultsForBindings;
    IDAGApi::TextRows dataSources;
    std::vector<IDAGApi::StringProperties> datasetBindings;
    IDAGApi::TextList allResults;
    // What getStageModel gives for the stage.
    std::wstring modelText;
  };

  explicit ReplayReader(IDAGApi& api) : api_(api) {}

  // Registers the stage (addStage, then setStageModelInfo with invokeModel).
  ReplayReader& stage(StageScript script, std::wstring invokeModel = L"");
  // Any further call replayed in script order (input parameters, details).
  ReplayReader& call(std::function<void(IDAGApi&)> registration);
  // Ends a successful script with setFlowName.
  ReplayReader& flow(std::wstring flowName, std::wstring responseFormatText);
  // Makes the parse fail with this one report instead.
  ReplayReader& rejectWith(std::wstring location, std::wstring message);

  bool parseModel(const char* path, const wchar_t* text) override;
  bool getPipeline(const std::wstring& stageName, std::vector<std::wstring>& names) override;
  const wchar_t* getStageModel(const std::wstring& stageName) override;

  int parses() const { return parses_; }
  // What the last parse was given: the path, or the text.
  const std::string& lastPath() const { return lastPath_; }
  const std::wstring& lastText() const { return lastText_; }

 private:
  const StageScript* scriptedStage(const std::wstring& name) const;
  bool appendPipeline(const StageScript& stage, std::vector<std::wstring>& names,
                      std::vector<std::wstring>& visiting);

  IDAGApi& api_;
  std::vector<StageScript> stages_;
  std::vector<std::function<void(IDAGApi&)>> calls_;
  bool rejects_ = false;
  std::wstring rejectLocation_;
  std::wstring rejectMessage_;
  int parses_ = 0;
  std::string lastPath_;
  std::wstring lastText_;
};

}  // namespace kelvo::test
