#pragma once
// What a workflow tracker knows of a run: written by the engine, read by the
// host through the tracker's getters. The two flags the host may set from
// another thread while the run goes on are atomic.

#include "dagkelvo/engine/ProgressInfo.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

#include <atomic>
#include <cstdint>

namespace DAG::Kelvo {

struct WorkflowTrackerState {
  WorkflowTrackerState() = default;
  WorkflowTrackerState(const WorkflowTrackerState& other);
  WorkflowTrackerState& operator=(const WorkflowTrackerState& other);

  ProgressInfo progressInformation;
  Vexaro::WString progressMessage;
  // The stages of the run, in run order.
  Vexaro::StringVector stages;
  Vexaro::StringVector solvedStages;
  std::int32_t numStages = 0;
  Vexaro::WString currentStage;
  // The model type of the current stage, such as "optimization".
  Vexaro::WString currentStageType;
  std::atomic<bool> terminated{false};
  std::atomic<bool> timedOut{false};
  bool completed = false;
  bool saveRequested = false;
  Vexaro::WString saveDatabasePath;
};

}  // namespace DAG::Kelvo
