/*
 * Gives hosts a copyable handle on one heap-allocated state record, which the getters read and the
 * setters change. Copies get a record of their own, while moves hand the record over. The hooks do
 * nothing by default, so a host overrides just those it needs.
 */
#include "dagkelvo/engine/WorkflowTracker.h"

#include <utility>

namespace DAG::Kelvo {

WorkflowTracker::WorkflowTracker() : state_(std::make_unique<WorkflowTrackerState>()) {}

// The copy is detached: later progress or a stop request on one tracker does not reach the other.
WorkflowTracker::WorkflowTracker(const WorkflowTracker& other)
    : state_(std::make_unique<WorkflowTrackerState>(*other.state_)) {}

WorkflowTracker::WorkflowTracker(WorkflowTracker&& other) noexcept
    : state_(std::move(other.state_)) {}

// Copies into the existing record, so references handed out by the getters stay valid but show the
// new values.
WorkflowTracker& WorkflowTracker::operator=(const WorkflowTracker& other) {
  if (this != &other) *state_ = *other.state_;
  return *this;
}

// Drops the old record and takes over the other's, so references obtained earlier from this
// tracker dangle.
WorkflowTracker& WorkflowTracker::operator=(WorkflowTracker&& other) noexcept {
  if (this != &other) state_ = std::move(other.state_);
  return *this;
}

WorkflowTracker::~WorkflowTracker() = default;

int WorkflowTracker::getNumStages() const { return state_->numStages; }
int WorkflowTracker::getNumSolvedStages() const {
  return static_cast<int>(state_->solvedStages.size());
}
Vexaro::StringVector WorkflowTracker::getSolvedStages() const { return state_->solvedStages; }
const Vexaro::WString& WorkflowTracker::getCurrentStage() const { return state_->currentStage; }
const Vexaro::WString& WorkflowTracker::getCurrentStageType() const {
  return state_->currentStageType;
}
const Vexaro::StringVector& WorkflowTracker::getStages() const { return state_->stages; }
bool WorkflowTracker::getCompleted() const { return state_->completed; }
const ProgressInfo& WorkflowTracker::getProgressInformation() const {
  return state_->progressInformation;
}
const Vexaro::WString& WorkflowTracker::getProgressMessage() const {
  return state_->progressMessage;
}
bool WorkflowTracker::getTerminated() const { return state_->terminated; }
void WorkflowTracker::setTerminated(bool value) const { state_->terminated = value; }
bool WorkflowTracker::getTimedOut() const { return state_->timedOut; }
void WorkflowTracker::setTimedOut(bool value) { state_->timedOut = value; }

// Just notes the request. There is one path field, so a second call replaces the first path.
void WorkflowTracker::saveDatabase(const Vexaro::WString& path) const {
  state_->saveRequested = true;
  state_->saveDatabasePath = path;
}

void WorkflowTracker::onStageSolve() const {}
bool WorkflowTracker::stopCallback() const { return false; }
void WorkflowTracker::progressCallback() const {}

}  // namespace DAG::Kelvo
