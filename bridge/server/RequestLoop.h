#pragma once
// Serves requests one by one until "exit" or "quit" (then returns 0); the
// input's watch ends the program when the client is gone or idle, and so
// does the end of input.

#include "bridge/server/Server.h"

namespace Ambrell {

constexpr const char* kCaughtFailureText = "Call to Net libraries caused SEH exception.";

int runRequestLoop(Server& server, int outputFd);

}  // namespace Ambrell
