#pragma once
// The state of one stage after (or before) a run.

#include "dagkelvo/engine/KindMetrics.h"
#include "platform/pellum/StringExportable.h"

#include <cstdint>

namespace DAG::Kelvo {

// The status code of a stage that was not attempted.
inline constexpr std::int32_t kStageNotAttempted = -100;

struct StageMetrics : public virtual Vexaro::StringExportable {
  Vexaro::WString iName;
  Vexaro::WString iId;
  Vexaro::WString iType;
  Vexaro::WString iKind;
  bool attempted = false;
  bool succeeded = false;
  bool skipped = false;
  std::int64_t solveTime = 0;
  Vexaro::WString iSolveTimestamp;
  std::int32_t statusCode = kStageNotAttempted;
  Vexaro::WString iStatusText = L"Not Attempted";
  OptimizationMetrics optimization;
  SimulationMetrics simulation;
  CalculationMetrics calculation;
  DataMiningMetrics datamining;

  // Name, id, type and the three flags; the rest is not written.
  Vexaro::WString toString() const override;
};

}  // namespace DAG::Kelvo
