#pragma once
// SIGINT and SIGTERM during a run ask it to stop: the first one only marks
// the request, which the run reads at its next check (between stages, at
// progress callbacks, between simulations); the run then ends cleanly and
// the host leaves the files of earlier runs as they were. A second signal
// ends the process at once, as it would without the host's handling.

namespace kelvo::host {

// Installs the handlers for the rest of the process.
void watchInterrupts();

// The signal that asked the run to stop; 0 while none did.
int interruptSignal();

// The exit status of a run that a signal stopped: 128 + its number (130
// for SIGINT, 143 for SIGTERM).
int interruptedExitStatus();

}  // namespace kelvo::host
