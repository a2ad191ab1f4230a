#pragma once
// The server's standard input, read in lines. In pipe mode every wait for
// bytes (a new request, a continuation line, the lines of a table update)
// watches the client: the wait ends the server with -5 when the parent
// process is gone and with -4 after more than 60 seconds without input.

#include <optional>
#include <string>

namespace Ambrell {

enum ExitCode : int {
  ExitAnswered = 0,
  ExitBadCommandLine = -1,
  ExitNoShimInConsole = -2,
  ExitShimIncomplete = -3,
  ExitIdle = -4,
  ExitParentGone = -5
};

// Thrown by a wait for input that ends the server; the request loop
// returns its code.
struct ServerExit {
  ExitCode code;
};

// True when the process of that id runs; id 0 (no parent) counts as alive.
bool isParentAlive(long parentId);

class RequestInput {
 public:
  // watch: pipe mode, with the parent and idle checks.
  RequestInput(int fd, bool watch, long parentId) : fd_(fd), watch_(watch), parentId_(parentId) {}

  // One line without its line feed, carriage returns dropped. A line cut
  // short by the end of input is returned as it is; nothing (no value) when
  // the input had ended before the line began. Throws ServerExit when the
  // watch ends the server.
  std::optional<std::string> readLine();

  bool watching() const { return watch_; }
  long parentId() const { return parentId_; }

 private:
  // Waits for and reads more bytes; false when the input has ended.
  bool refill();
  void waitForBytes();

  int fd_;
  bool watch_;
  long parentId_;
  bool ended_ = false;
  char buffer_[65536];
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace Ambrell
