/*
 * Lets a long fit end early: the stop check comes before the progress report, so a stopped fit
 * throws FitStopped without reporting that step.
 */
#include "platform/vexarosdk/FitSteps.h"

#include "platform/os/ProgressWatch.h"
#include "platform/os/StopRequest.h"

namespace Vexaro {

FitStopped::FitStopped() : std::runtime_error("The fit was stopped at the user's request.") {}

void stopFitIfRequested() {
  if (platform::os::stopRequested()) throw FitStopped();
}

void fitStep(const char* step, std::size_t done, std::size_t total) {
  stopFitIfRequested();
  platform::os::tellProgress(step, done, total);
}

}  // namespace Vexaro
