#include "examples/host/Interrupts.h"

#include <csignal>

namespace kelvo::host {
namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void markInterrupt(int signal) {
  gSignal = signal;
  // The next one takes its default action.
  std::signal(signal, SIG_DFL);
}

}  // namespace

void watchInterrupts() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    action.sa_handler = markInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

int interruptSignal() { return gSignal; }

int interruptedExitStatus() { return 128 + gSignal; }

}  // namespace kelvo::host
