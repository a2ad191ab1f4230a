#pragma once
// The observer through which a host follows and steers a workflow run. The
// engine writes the state record directly (state()) and calls only the
// three hooks onStageSolve, stopCallback and progressCallback virtually; it
// reads the terminated and timed-out flags and the current stage type
// through this class's own getters, never through an override. The const
// operations change the state record. A moved-from tracker holds no state:
// it may only be destroyed or assigned by move.

#include "dagkelvo/engine/ProgressInfo.h"
#include "dagkelvo/engine/WorkflowTrackerState.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

#include <memory>

namespace DAG::Kelvo {

class WorkflowTracker {
 public:
  WorkflowTracker();
  WorkflowTracker(const WorkflowTracker& other);
  WorkflowTracker(WorkflowTracker&& other) noexcept;
  WorkflowTracker& operator=(const WorkflowTracker& other);
  WorkflowTracker& operator=(WorkflowTracker&& other) noexcept;

  virtual ~WorkflowTracker();
  virtual int getNumStages() const;
  virtual int getNumSolvedStages() const;
  virtual Vexaro::StringVector getSolvedStages() const;
  virtual const Vexaro::WString& getCurrentStage() const;
  virtual const Vexaro::WString& getCurrentStageType() const;
  virtual const Vexaro::StringVector& getStages() const;
  virtual bool getCompleted() const;
  virtual const ProgressInfo& getProgressInformation() const;
  virtual const Vexaro::WString& getProgressMessage() const;
  virtual bool getTerminated() const;
  virtual void setTerminated(bool value) const;
  virtual bool getTimedOut() const;
  virtual void setTimedOut(bool value);
  // Asks the engine to save the result database to path after the stage
  // that runs now.
  virtual void saveDatabase(const Vexaro::WString& path) const;
  // Hooks: after each stage; between stages and at progress callbacks
  // (true stops the run); whenever progress changed.
  virtual void onStageSolve() const;
  virtual bool stopCallback() const;
  virtual void progressCallback() const;

  // The state record, for the engine's writes.
  WorkflowTrackerState& state() const { return *state_; }

 private:
  std::unique_ptr<WorkflowTrackerState> state_;
};

}  // namespace DAG::Kelvo
