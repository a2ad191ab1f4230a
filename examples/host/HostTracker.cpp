/*
 * Turns the calls of a running workflow or model into text for the progress line and answers its
 * questions about stopping from the interrupt signal. HostTracker sends its stage events through
 * one text builder and records a stop in its base class; HostActionTracker combines the signal
 * with its base's own answer. Both hold a reference to the line, which must outlive them.
 */
#include "examples/host/HostTracker.h"

#include "examples/host/Interrupts.h"
#include "kelvomod/runtime/Utf8Text.h"

#include <algorithm>
#include <string>

namespace kelvo::host {

void HostTracker::onStageSolve() const { progressCallback(); }

bool HostTracker::stopCallback() const {
  if (interruptSignal() == 0) return false;
  setTerminated(true);
  return true;
}

void HostTracker::progressCallback() const {
  if (!line_.shown()) return;
  const int stages = getNumStages();
  // The running stage is the one after those solved: with 2 of 5 solved this gives 3, and the
  // clamp keeps a finished run at 5 of 5.
  const int stage = std::min(getNumSolvedStages() + 1, stages);
  std::string text = "stage " + std::to_string(stage) + " of " + std::to_string(stages);
  if (!getCurrentStage().empty()) text += ": " + kelvo::toUtf8(getCurrentStage());
  if (!getCurrentStageType().empty()) text += " (" + kelvo::toUtf8(getCurrentStageType()) + ")";
  line_.show(text);
}

bool HostActionTracker::getTerminated() const {
  return interruptSignal() != 0 || ProgressTracker::getTerminated();
}

void HostActionTracker::onFitProgress(const Vexaro::WString& step, std::size_t done,
                                      std::size_t total) const {
  std::string text = "action " + std::to_string(getNumSolvedActions() + 1) + " of " +
                     std::to_string(getNumActions()) + ": " + kelvo::toUtf8(step) + " " +
                     std::to_string(done);
  // With a total of 0 the text ends at the count done.
  if (total > 0) text += " of " + std::to_string(total);
  line_.show(text);
}

void HostActionTracker::onActionSolve() const {
  line_.show("action " + std::to_string(getNumSolvedActions()) + " of " +
             std::to_string(getNumActions()) + " done");
}

}  // namespace kelvo::host
