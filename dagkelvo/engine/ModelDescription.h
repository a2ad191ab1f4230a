#pragma once
// What the model reader told the engine about the model: the flow name, the
// response format, the stages in registration order, and its error report.

#include "dagkelvo/engine/Stage.h"
#include "kelvomod/engine/ModelerEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace DAG::Kelvo {

class ModelDescription {
 public:
  // Appends a stage; the first stage of a name stays the one found by name.
  void appendStage(std::shared_ptr<Stage> stage);
  // The first stage registered under exactly that name; null when none.
  std::shared_ptr<Stage> findStage(const std::wstring& name) const;
  // The names of the named stages, in registration order.
  std::vector<std::wstring> stageNames() const;
  bool hasNamedStage() const;
  // declaredType when not empty, else sectionType; the stage must exist.
  const std::wstring& stageType(const std::wstring& name) const;
  std::size_t stageCount() const { return stages.size(); }
  // The named stages, in registration order, whose first record of their
  // name lists name as a parent. Indexed on first use after the stages
  // last changed (the parent lists of registered stages do not change).
  const std::vector<std::wstring>& successorsOf(const std::wstring& name);
  // Forgets every stage (a parse that failed half-way).
  void clearStages();

  std::wstring flowName;
  Vexaro::Kelvo::ResponseFormatType responseFormat = Vexaro::Kelvo::ResponseWithoutResults;
  // Append through appendStage, which keeps the name index.
  std::vector<std::shared_ptr<Stage>> stages;
  std::int32_t errorCount = 0;
  std::int32_t errorCode = 0;
  std::int32_t firstDiagnosticType = 0;
  std::wstring errorLocation;
  std::wstring errorMessage;

 private:
  std::unordered_map<std::wstring, std::shared_ptr<Stage>> stagesByName_;
  std::unordered_map<std::wstring, std::vector<std::wstring>> successorsByName_;
  bool successorsIndexed_ = false;
};

}  // namespace DAG::Kelvo
