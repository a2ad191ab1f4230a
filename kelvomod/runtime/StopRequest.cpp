/*
 * Hands each call straight to the platform function of the same name and keeps no state.
 */
#include "kelvomod/runtime/StopRequest.h"

#include "platform/os/StopRequest.h"

namespace kelvo {

void requestStop() noexcept { platform::os::requestStop(); }

bool stopRequested() noexcept { return platform::os::stopRequested(); }

void withdrawStopRequest() noexcept { platform::os::withdrawStopRequest(); }

}  // namespace kelvo
