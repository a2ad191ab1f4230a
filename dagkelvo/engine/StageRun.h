#pragma once
// The working values of one stage run: what the stage runner decided about
// the stage and hands to the steps of its kind, and the document it builds.

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"
#include "dagkelvo/engine/Stage.h"
#include "dagkelvo/results/DocumentMembers.h"
#include "platform/pellum/WString.h"

#include <cpprest/json.h>

#include <cstdint>
#include <memory>

namespace DAG::Kelvo {

struct ProblemWiring;

// The run modes of a stage.
enum StageRunMode : std::int32_t { RunSolve = 1, RunDiagnose = 2, RunCalculationOnly = 3 };

struct StageRun {
  StageRun(DocumentMembers& document, const Vexaro::WString& stageArgument)
      : result(document), stage(stageArgument) {}

  // The stage's document; always an object.
  DocumentMembers& result;
  // The stage name, or for a workbook or LP/MPS model its file path.
  Vexaro::WString stage;
  // The key of the stage in the engine's maps ("" for a workbook model).
  Vexaro::WString stageKey;
  Vexaro::WString resourceId;
  // Null for a workbook or LP/MPS model.
  std::shared_ptr<Stage> stageRecord;
  // What the kind's engine loads: model text, or a file path.
  Vexaro::WString modelRef;
  Vexaro::WString stageType;
  bool workbookMode = false;
  bool standalone = false;
  bool terminal = false;
  StageRunMode runMode = RunSolve;
  // Steady-clock nanoseconds at the start of the run.
  std::int64_t startInstant = 0;
  // The optimisation engine's objects of the stage, when its steps made them.
  std::unique_ptr<Corvane::DAG::CDAGProblem> problem;
  std::unique_ptr<Corvane::DAG::CJSONCalculator> calculator;
  // The loader and callbacks wired into them; released before them.
  std::shared_ptr<ProblemWiring> wiring;
};

}  // namespace DAG::Kelvo
