// ambrell: serves the data-bridge line protocol on its standard handles,
// forwarding each request to the shim it loads from its own folder.

#include "bridge/server/CommandLine.h"
#include "bridge/server/RequestLoop.h"
#include "bridge/server/ServerLog.h"
#include "bridge/server/TextConversion.h"

#include "platform/os/ExecutablePath.h"
#include "platform/os/StandardInput.h"

#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <string>

using namespace Ambrell;

int main(int argc, char** argv) {
  const CommandLine commandLine = parseCommandLine(argc, argv);
  if (!commandLine.valid) return ExitBadCommandLine;
  // Freed memory stays with the process for the next request's buffers:
  // result tables come and go in large blocks, and fresh pages are costly.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  // A client that closes its end makes writes fail, not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  const std::string programPath = platform::os::executablePath();
  openLog(commandLine.logging, logPathFor(programPath));
  const bool pipeMode = !platform::os::isInteractiveTerminal(STDIN_FILENO);

  RequestInput input(STDIN_FILENO, pipeMode, commandLine.parentId);
  Server server{Shim(), std::string(), input, STDOUT_FILENO};
  const platform::os::LoadedLibrary library = LoadAmbrellDLL(programPath);
  if (!library.handle) {
    const std::string reason = "Cannot load AmbrellInterface.dll. Library or dependencies missing.";
    if (!pipeMode) {
      const std::string report =
          "-1\n\\Error: " + std::to_string(library.errorCode) + "; " + reason;
      [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, report.data(), report.size());
      return ExitNoShimInConsole;
    }
    server.lastError = reason + " Error code " + std::to_string(library.errorCode) + ".";
    appendLog(server.lastError);
  } else {
    ShimFunctions functions;
    if (!bindShim(library, functions)) return ExitShimIncomplete;
    server.shim = Shim(functions);
    std::wstring log;
    if (loggingOn() && (decodeRequestText(logPath(), log) || !server.shim.SetLogFile(log)))
      server.lastError = kCaughtFailureText;
  }
  return runRequestLoop(server);
}
