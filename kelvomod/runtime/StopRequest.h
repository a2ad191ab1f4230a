#pragma once
// A request from outside a run that it stop: a host sets it (also from a
// signal handler), and the engines' loops whose length the model decides
// (the iteration of a circle among formulas) read it at each step and end
// with kErrorStoppedOnRequest, "stopped at the user's request"; the
// data-mining library's fits read the same flag (platform/os/StopRequest.h,
// which these forward to). The request holds for the rest of the process,
// unless the host withdraws it before its next run.

#include "kelvomod/runtime/ErrorCode.h"

namespace kelvo {

// Safe to call from a signal handler.
void requestStop() noexcept;
bool stopRequested() noexcept;
void withdrawStopRequest() noexcept;

}  // namespace kelvo
