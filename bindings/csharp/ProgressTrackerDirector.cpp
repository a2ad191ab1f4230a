/*
 * Calls the connected function, or the base tracker's hook when none is connected.
 */
#include "bindings/csharp/ProgressTrackerDirector.h"

void SwigDirector_Vexaro_Kelvo_ProgressTracker::onActionSolve() const {
  const OnActionSolve callback = onActionSolve_;
  if (callback == nullptr) {
    // The qualified name bypasses virtual dispatch; a plain call would recurse.
    Vexaro::Kelvo::ProgressTracker::onActionSolve();
    return;
  }
  callback();
}
