/*
 * Routes each workflow hook to its own connected function, or to the base tracker while that
 * pointer is null, so the three can be connected independently.
 */
#include "bindings/csharp/WorkflowTrackerDirector.h"

void SwigDirector_DAG_Kelvo_WorkflowTracker::onStageSolve() const {
  const OnStageSolve callback = onStageSolve_;
  if (callback == nullptr) {
    DAG::Kelvo::WorkflowTracker::onStageSolve();
    return;
  }
  callback();
}

bool SwigDirector_DAG_Kelvo_WorkflowTracker::stopCallback() const {
  const StopCallback callback = stopCallback_;
  if (callback == nullptr) return DAG::Kelvo::WorkflowTracker::stopCallback();
  // Any nonzero value counts as true, so 2 or 256 stops like 1.
  return callback() != 0;
}

void SwigDirector_DAG_Kelvo_WorkflowTracker::progressCallback() const {
  const ProgressCallback callback = progressCallback_;
  if (callback == nullptr) {
    DAG::Kelvo::WorkflowTracker::progressCallback();
    return;
  }
  callback();
}
