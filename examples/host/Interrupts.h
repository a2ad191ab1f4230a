#pragma once
// SIGINT and SIGTERM during a run ask it to stop: the first one marks the
// request, for the host and for the engines (kelvo::requestStop), which
// the run reads at its next check (between stages, at progress callbacks,
// after each block of a simulation's trials, at each iteration of a circle
// among formulas); the run then ends cleanly and the host leaves the files
// of earlier runs as they were. A run that reaches no check within three
// seconds of the signal (a formula, a model read or an engine call that
// runs long) is ended then as a second signal ends it: the second signal
// removes the run's private folders (RemovedAtForcedEnd) and ends the
// process at once, by the signal, as it would end without the host's
// handling. Either way the first signal ends the run within about three
// seconds.

#include <string>

namespace kelvo::host {

// Installs the handlers for the rest of the process, and starts the thread
// that ends a run that did not stop in its time.
void watchInterrupts();

// The signal that asked the run to stop; 0 while none did.
int interruptSignal();

// The exit status of a run that a signal stopped: 128 + its number (130
// for SIGINT, 143 for SIGTERM).
int interruptedExitStatus();

// Lists a folder that a second signal removes, with everything in it,
// before the process ends; the folder leaves the list when the object
// goes. A handful of folders can be listed at a time (a run has one or
// two); a folder beyond them is not listed.
class RemovedAtForcedEnd {
 public:
  explicit RemovedAtForcedEnd(const std::string& folder);
  ~RemovedAtForcedEnd();
  RemovedAtForcedEnd(const RemovedAtForcedEnd&) = delete;
  RemovedAtForcedEnd& operator=(const RemovedAtForcedEnd&) = delete;

 private:
  int slot_;  // -1: not listed
};

}  // namespace kelvo::host
