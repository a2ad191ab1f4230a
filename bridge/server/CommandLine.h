#pragma once
// The server's command line: "/service" (any case) first, then log
// switches ("/log" on, "/log0" off) and the client's process id.

namespace Ambrell {

struct CommandLine {
  bool valid = false;   // the first argument is "/service"
  bool logging = false;
  long parentId = 0;    // 0: no parent to watch
};

CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace Ambrell
