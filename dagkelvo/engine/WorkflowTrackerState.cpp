/*
 * Copies a tracker's record field by field. The copies are written by hand because std::atomic
 * cannot be copied, which would otherwise delete both operations for the whole struct.
 */
#include "dagkelvo/engine/WorkflowTrackerState.h"

namespace DAG::Kelvo {

// A field added to the struct must be added here and in the assignment below; the compiler does
// not report one left out, and the copy would keep its default value.
WorkflowTrackerState::WorkflowTrackerState(const WorkflowTrackerState& other)
    : progressInformation(other.progressInformation),
      progressMessage(other.progressMessage),
      stages(other.stages),
      solvedStages(other.solvedStages),
      numStages(other.numStages),
      currentStage(other.currentStage),
      currentStageType(other.currentStageType),
      terminated(other.terminated.load()),
      timedOut(other.timedOut.load()),
      completed(other.completed),
      saveRequested(other.saveRequested),
      saveDatabasePath(other.saveDatabasePath) {}

WorkflowTrackerState& WorkflowTrackerState::operator=(const WorkflowTrackerState& other) {
  if (this == &other) return *this;
  progressInformation = other.progressInformation;
  progressMessage = other.progressMessage;
  stages = other.stages;
  solvedStages = other.solvedStages;
  numStages = other.numStages;
  currentStage = other.currentStage;
  currentStageType = other.currentStageType;
  // The flag's value is loaded and then stored, since one atomic cannot be assigned from another.
  terminated = other.terminated.load();
  timedOut = other.timedOut.load();
  completed = other.completed;
  saveRequested = other.saveRequested;
  saveDatabasePath = other.saveDatabasePath;
  return *this;
}

}  // namespace DAG::Kelvo
