#pragma once
// Serves requests one by one until "exit" or "quit" (then returns 0). The
// input's watch ends the loop when the client is gone or silent (-5, -4),
// and so does the end of input (-5); the result is the program's exit code.
// While a request is handled the client is watched as ClientWatch.h says.

#include "bridge/server/Server.h"

namespace Ambrell {

constexpr const char* kCaughtFailureText = "Call to Net libraries caused SEH exception.";

int runRequestLoop(Server& server);

}  // namespace Ambrell
