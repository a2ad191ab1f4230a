#pragma once
// The settings and run state of one workflow engine object, in the order the
// engine declares them. All are plain values, copied member by member; the
// engine object adds the result database and the model reader, whose copies
// need care.

#include "dagkelvo/engine/DiagnosticTypes.h"
#include "dagkelvo/engine/StageMetrics.h"
#include "dagkelvo/results/ResultIndex.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

namespace DAG::Kelvo {

class WorkflowTracker;

// A time instant that was not taken.
inline constexpr std::int64_t kInstantNotTaken = std::numeric_limits<std::int64_t>::max();

struct EngineState {
  using TextMap = std::unordered_map<Vexaro::WString, Vexaro::WString>;

  bool diagnosticVerboseFormat = false;
  Diagnostic::OptimizationDiagnosticType optimizationDiagnosticType{6};
  Diagnostic::IntendedOptimizationModelType intendedOptimizationModelType{1};
  Diagnostic::IntendedUseOfUncertaintyType intendedUseOfUncertainty{1};
  Vexaro::Kelvo::ModelSourceType modelSource = Vexaro::Kelvo::ModelFile;
  // 1 result files only, 2 a result database file, 3 a mixed result database.
  Vexaro::Kelvo::DataStorageType resultDataStorage{3};
  Vexaro::WString model;
  bool calculationOnly = false;
  Vexaro::WString dataPath;
  bool keepIntermediateResults = false;
  bool simplifyFinalResults = false;
  bool includeMIPEvaluator = true;
  Vexaro::WString name;
  Vexaro::WString userID;
  Vexaro::WString resourceID;
  Vexaro::WString resultJSONFile;
  Vexaro::WString resultDBFile;
  Vexaro::WString existingResultJSONFile;
  Vexaro::WString existingResultDBFile;
  Vexaro::WString modelType;
  bool extension = false;
  bool cloudAppSource = false;
  bool container = false;
  TextMap reusableModels;
  TextMap stageResourceIDs;
  TextMap fittedModels;
  TextMap fittedResultFiles;
  TextMap sipModels;
  ResultIndex resultIndex;
  // Stage name ("" for unscoped values) to parameter name to value.
  std::map<Vexaro::WString, std::map<Vexaro::WString, Vexaro::WString>> inputParams;
  TextMap customHeaders;
  Vexaro::StringVector stagesToSkip;
  bool parsed = false;
  bool parseSucceeded = false;
  bool isWorkbook = false;
  bool isLpMps = false;
  Vexaro::StringVector orderedStages;
  Vexaro::StringVector terminalStages;
  std::unordered_map<std::wstring, StageMetrics> stageMetrics;
  // Steady-clock nanoseconds; kInstantNotTaken until taken.
  std::int64_t startTime = kInstantNotTaken;
  std::int64_t endTime = kInstantNotTaken;
  Vexaro::WString solveTimestamp;
  // The caller's tracker; not owned.
  WorkflowTracker* tracker = nullptr;
  // Status of the last run: 0 success, -3 unreadable model, -1 or -4 a
  // failed stage, 1 stopped by the tracker.
  Vexaro::Kelvo::StatusCodeType statusCode = Vexaro::Kelvo::StatusSuccess;
  Vexaro::WString statusMessage = L"Success";
  bool success = false;
};

}  // namespace DAG::Kelvo
