#pragma once
// The process's request that long work stop: a host sets it (also from a
// signal handler) and the loops whose length the input decides read it at
// each step (the engines' iterations, the data-mining library's fits). The
// interpreter's engines reach it as kelvo::requestStop and
// kelvo::stopRequested (kelvomod/runtime/StopRequest.h); a program that
// links the interpreter's library asks through those, so that it sets the
// flag that the library's loops read.

namespace platform::os {

// Safe to call from a signal handler.
void requestStop() noexcept;
bool stopRequested() noexcept;
void withdrawStopRequest() noexcept;

}  // namespace platform::os
