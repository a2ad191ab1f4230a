#pragma once
// The standard handles of a process: whether input comes from an
// interactive terminal, and a wait for input that never reads.

namespace platform::os {

// True when the descriptor is an interactive terminal.
bool isInteractiveTerminal(int fd);

enum class InputState {
  Ready,    // a read will not block: bytes wait, or the writer closed its end
  Empty,    // nothing arrived within the wait
  Failed    // the descriptor cannot be watched
};

// Waits up to timeoutMilliseconds (0: just looks) for input on fd.
InputState waitForInput(int fd, int timeoutMilliseconds);

}  // namespace platform::os
